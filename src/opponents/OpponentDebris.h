#pragma once
// Marks a piece an opponent leaves when it is destroyed: a loose wheel or the bare frame. It carries
// the opponent's look, so the renderer draws the piece in it from the piece alone, whether or not it
// ever saw the opponent alive.

#include "core/Component.h"

class OpponentDebris final : public engine::Component {
public:
    enum class Piece { Wheel, Frame };

    OpponentDebris(Piece what, int bikeLook) : piece(what), look(bikeLook) {}

    const Piece piece;
    /// Index of the opponent's bike look.
    const int look;
};
