#pragma once
// Lays out the shown children of a tray in reading order, in a grid of equal cells that fills the
// tray's width; when more are shown than the tray holds, every cell shrinks so they still fit. A
// tray entry that shows or hides moves the others the same frame.

#include "core/Component.h"
#include "core/Math.h"

class TrayLayout final : public engine::Behaviour {
public:
    void LateUpdate() override;

    /// One entry's cell (canvas units) at full size.
    engine::Vector2 cell{100.0f, 40.0f};
};
