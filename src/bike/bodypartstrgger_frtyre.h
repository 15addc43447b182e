#pragma once
// Ground contact of the player bike's front tyre: touching "Ground" or "GroundProp" marks the front
// grounded (`Bike_Controller::isgrounded_fr`) and ends the boost flag; only leaving "Ground" clears
// the mark, so a tyre that rolled off a ground prop stays grounded until it touches and leaves the
// ground. Crashing the rider on obstacles is completed by the race-rules work.

#include "core/Component.h"
#include "core/Statics.h"

class bodypartstrgger_frtyre final : public engine::Behaviour {
public:
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

    static inline engine::Static<engine::Ref<bodypartstrgger_frtyre>> instance;
};
