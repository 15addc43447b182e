#pragma once
// A level zone that sets the gameplay camera's offset and zoom by hand while the player's bike is in
// it. Leaving the zone keeps the manual mode and its values until another zone or event changes them.

#include "core/Component.h"
#include "core/Math.h"

namespace engine {
class Collider2D;
}

class CameraZoomAndOffset final : public engine::Behaviour {
public:
    /// Every physics step while a collider tagged "Player" is inside: the camera takes `offSet` and
    /// `zoomAmount` and the manual mode.
    void OnTriggerStay2D(engine::Collider2D& other) override;

    /// Camera offset from the bike (units).
    engine::Vector2 offSet;
    /// Orthographic size (half the view height, units).
    int zoomAmount = 0;
};
