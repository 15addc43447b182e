#pragma once
// The race count-down display: from the moment it is shown, its caption counts "3", "2", "1" over
// the start routine's 2.2 s wait (scaled time, like the routine) and reads "GO!" once the race is
// released, until the routine hides it.

#include <string_view>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Text;
}

class CountDownDisplay final : public engine::Behaviour {
public:
    /// What the caption reads `seconds` after the display was shown.
    static std::string_view CaptionAt(float seconds);

    void OnEnable() override;
    void Update() override;

    /// The caption the count runs on.
    engine::Ref<engine::Text> caption;

private:
    float shownAt_ = 0.0f;
};
