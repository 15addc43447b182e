#pragma once
// Building blocks of the object trees the content code assembles (bikes, rigs, levels, props).

#include <string>

#include "core/GameObject.h"
#include "core/Math.h"

namespace content {

/// A new child of `parent` at `at` in the parent's local frame (a 2D point lies at z 0), active
/// unless `active` is false.
inline engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vector3 at = {},
                                 bool active = true) {
    engine::GameObject& child = engine::GameObject::Create(std::move(name), &parent.transform());
    child.transform().SetLocalPosition(at);
    if (!active) child.SetActive(false);
    return child;
}

}  // namespace content
