#pragma once
// Turns a piece of scenery towards preset angles while the player's bike body is in the "LerpLeft",
// "LerpRight" or "LerpReset" zones (the flags below). Each frame with a flag set schedules its clear
// 3 s later, so the first of those ends the turn 3 s after the zone was entered.

#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Statics.h"

class LerpMe final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kUndoLeft = "UndoLeft";
    static constexpr std::string_view kUndoRight = "UndoRight";
    static constexpr std::string_view kUndoReset = "UndoReset";

    /// Clear LerpLeft / LerpRight; UndoReset clears all three flags.
    void UndoLeft();
    void UndoRight();
    void UndoReset();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static inline engine::Static<engine::Ref<LerpMe>> instance;
    /// Set by the bike body's zones.
    static inline engine::Static<bool> LerpLeft{false};
    static inline engine::Static<bool> LerpRight{false};
    static inline engine::Static<bool> LerpReset{false};

    /// Angles about z in degrees, picked by the progress component's `i` (left) and `n` (right).
    std::vector<float> LeftRotations;
    std::vector<float> RightRotations;

private:
    /// Turns towards `degrees` by this frame's share (factor = frame time).
    void TurnTowards(float degrees);
};
