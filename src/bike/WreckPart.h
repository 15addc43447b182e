#pragma once
// Marks a piece of the player's bike or rider that can lie loose in the level after a crash: the
// thrown rider's head, chest, arms and legs, and the wheels once they come off. The renderer draws a
// marked piece as that part of the rider or bike (its part renderers when the skin applier dressed
// it), never as level debris.

#include "core/Component.h"

/// The pieces, in the order they are drawn (back to front).
enum class WreckPiece { ArmBack, Legs, Chest, Head, ArmFront, Wheel };

class WreckPart final : public engine::Component {
public:
    explicit WreckPart(WreckPiece what) : piece(what) {}

    const WreckPiece piece;
};
