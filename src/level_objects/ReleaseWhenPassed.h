#pragma once
// Holds a level object's rigid body still (kinematic) until the player's bike passes a line, then
// lets it fall: a roller waiting on its shelf drops just behind the bike instead of at level load.

#include "core/Component.h"

class ReleaseWhenPassed final : public engine::Behaviour {
public:
    /// Makes the body kinematic.
    void Awake() override;
    /// Once the bike body's x reaches `releaseX`: the body turns dynamic and this component switches
    /// itself off.
    void FixedUpdate() override;

    /// World x the bike must reach (units).
    float releaseX = 0.0f;
};
