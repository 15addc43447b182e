#pragma once
// The animated loading caption: "LOADING ." to "LOADING ...." and round again, one step every
// `delay` seconds, for as long as its object lives.

#include <string_view>

#include "core/Component.h"
#include "core/Routine.h"

namespace engine {
class Text;
}

class TextChanger final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kCycle = "Cycle";

    /// Starts the caption routine.
    void Start() override;
    engine::Routine Cycle();

    engine::Ref<engine::Text> Txt;
    /// Seconds (scaled) between two captions.
    float delay = 0.1f;
};
