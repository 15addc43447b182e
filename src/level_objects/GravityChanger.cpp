/*
 * PlayerPresence reduces the contacts of the bike's parts to one entry and one exit. The exit puts
 * back fixed constants, not the values found on entry.
 */
#include "level_objects/GravityChanger.h"

#include "bike/Bike_Body_script.h"
#include "core/Time.h"
#include "physics/Collider2D.h"
#include "physics/Physics2D.h"

void GravityChanger::StartSlowMotion() {
    engine::Time::SetTimeScale(slowMoAmount);
    // The step shrinks with the time scale, so physics keeps its rate in real time: at 0.5 both
    // are halved.
    engine::Time::SetFixedDeltaTime(slowMoAmount * Bike_Body_script::kFixedStep);
}

void GravityChanger::StopSlowMotion() {
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(Bike_Body_script::kFixedStep);
}

void GravityChanger::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!player_.Enter(other)) return;
    engine::Physics2D::SetGravity(valueForGravity);
    if (slowMotion) StartSlowMotion();
}

void GravityChanger::OnTriggerExit2D(engine::Collider2D& other) {
    if (!player_.Leave(other)) return;
    engine::Physics2D::SetGravity(Bike_Body_script::kGravity);
    if (slowMotion) StopSlowMotion();
}
