#pragma once
// Ground contact of a part of the player bike (the rear wheel): touching an object tagged "Ground"
// marks the bike grounded (`Bike_Controller::isGrounded`) and ends the boost flag; leaving it clears
// the mark. An obstacle ("playerCollide") touching it crashes the rider unless Rider::isHeadFail.

#include "core/Component.h"

class BodyPartstrigger_script final : public engine::Behaviour {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
};
