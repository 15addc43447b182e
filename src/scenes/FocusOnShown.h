#pragma once
// Keeps a menu's default focus on the first of its choices whose marker shows (the next level's play
// badge, the next event's play button), so keys start on what the player will most likely press.
// With no marker showing the menu keeps the default it had.

#include <vector>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Button;
class FocusScope;
class GameObject;
}  // namespace engine

class FocusOnShown final : public engine::Behaviour {
public:
    struct Choice {
        engine::Ref<engine::GameObject> marker;
        engine::Ref<engine::Button> button;
    };

    void Update() override;

    engine::Ref<engine::FocusScope> scope;
    std::vector<Choice> choices;
};
