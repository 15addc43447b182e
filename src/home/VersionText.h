#pragma once
// The version caption of the start-up screens: "VERSION " and the application's version.

#include "core/Component.h"

namespace engine {
class Text;
}

class VersionText final : public engine::Behaviour {
public:
    /// Writes the caption.
    void Start() override;

    engine::Ref<engine::Text> versionText;
};
