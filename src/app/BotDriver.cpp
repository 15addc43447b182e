#include "app/BotDriver.h"

#include <algorithm>
#include <cmath>

#include "app/Input.h"
#include "bike/Bike_Controller.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GameplayManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/Tags.h"

namespace app {

namespace {

// Steepest slope the bot tries to match (degrees): beyond it the bike would rather stay level.
constexpr float kMaxTargetAngle = 35.0f;
// Allowed error before it rotates (degrees): wider on the ground, where the wheels hold the body.
constexpr float kGroundBand = 25.0f;
constexpr float kAirBand = 20.0f;
// With only the front wheel down the bot lifts the nose until the rear touches, up to this far
// above the slope (degrees); with only the rear down it allows a wheelie this high.
constexpr float kPlantBand = 8.0f;
constexpr float kWheelieBand = 15.0f;
// Airborne nose this far below the target (degrees): off the throttle.
constexpr float kNoseDownEaseOff = 20.0f;
// A descent this steep (degrees) at this speed (units/s): coast instead of driving.
constexpr float kSteepDescent = -25.0f;
constexpr float kDescentSpeed = 20.0f;
// How far ahead the bot looks for the ground it will meet: this many seconds of travel, at most
// kMaxLookAhead units.
constexpr float kLookAheadSeconds = 0.25f;
constexpr float kMaxLookAhead = 8.0f;
constexpr float kRayLength = 60.0f;

}  // namespace

BotDriver::Buttons BotDriver::Decide(const View& view) {
    Buttons buttons;
    buttons.forward = true;
    const bool grounded = view.rearGrounded || view.frontGrounded;
    const float target =
        view.groundBelow ? std::clamp(view.groundAngle, -kMaxTargetAngle, kMaxTargetAngle) : 0.0f;
    const float error = engine::Mathf::DeltaAngle(target, view.bodyAngle);  // positive: nose too high
    if (view.frontGrounded && !view.rearGrounded) {
        // Riding on the front (brake) wheel: bring the driven wheel down.
        buttons.back = error < kPlantBand;
        buttons.front = error > kGroundBand;
    } else if (view.rearGrounded && !view.frontGrounded) {
        // A wheelie: let it be while it is small.
        buttons.front = error > kWheelieBand;
    } else {
        const float band = grounded ? kGroundBand : kAirBand;
        buttons.front = error > band;
        buttons.back = error < -band;
    }
    if (!grounded && error < -kNoseDownEaseOff) buttons.forward = false;
    if (grounded && view.groundAngle < kSteepDescent && view.speedX > kDescentSpeed) buttons.forward = false;
    return buttons;
}

bool BotDriver::Fire(const Aim& aim) {
    if (aim.missiles <= 0 || !aim.nearestAhead || aim.sinceShot < kShotInterval) return false;
    const engine::Vector2 offset = *aim.nearestAhead;
    return offset.x >= kFireMinReach && offset.x <= kFireReach && std::fabs(offset.y) <= kFireHeight;
}

void BotDriver::Shoot(const engine::Vector2& bikeAt) {
    GamePlay* hud = GamePlay::ins.ptr();
    if (!hud || !missileAttack_) return;
    Aim aim;
    aim.missiles = GamePlay::MissileCount;
    const double now = engine::Time::time();
    if (lastShot_) aim.sinceShot = static_cast<float>(now - *lastShot_);
    const GameplayManager* race = GameplayManager::Instance.ptr();
    if (!race) return;
    // The race's own list of live opponents (the spawners add theirs to it).
    for (const engine::Ref<engine::GameObject>& opponent : race->enemyBike) {
        if (!opponent || !opponent->activeInHierarchy()) continue;
        const engine::Vector3 at = opponent->transform().position();
        const engine::Vector2 offset{at.x - bikeAt.x, at.y - bikeAt.y};
        if (offset.x > 0.0f && (!aim.nearestAhead || offset.x < aim.nearestAhead->x))
            aim.nearestAhead = offset;
    }
    if (!Fire(aim)) return;
    ApplyHudOp(HudOp::Missile, true);
    lastShot_ = now;
}

void BotDriver::Start() {
    missileAttack_ = PrefKeys::Mode.Get() == GameModes::kMissileAttack;
}

Bike_Controller* BotDriver::DrivenBike() {
    Bike_Controller* bike = Bike_Controller::instance.ptr();
    const bool finished = LevelManager::instance && LevelManager::instance->Comp;
    return bike && bike->rb && !finished ? bike : nullptr;
}

void BotDriver::Update() {
    Bike_Controller* bike = DrivenBike();
    if (!bike) {
        Apply({});
        return;
    }
    const engine::Rigidbody2D& body = *bike->rb;
    View view;
    view.bodyAngle = engine::Mathf::DeltaAngle(0.0f, body.rotation());
    view.rearGrounded = bike->isGrounded;
    view.frontGrounded = bike->isgrounded_fr;
    view.speedX = body.velocity().x;
    const float ahead = std::clamp(view.speedX * kLookAheadSeconds, 0.0f, kMaxLookAhead);
    const engine::Vector2 origin = body.position() + engine::Vector2{ahead, 0.0f};
    if (const auto hit = engine::Physics2D::Raycast(origin, {0.0f, -1.0f}, kRayLength, Tags::Ground)) {
        view.groundBelow = true;
        view.groundAngle = std::atan2(-hit.normal.x, hit.normal.y) * engine::Mathf::Rad2Deg;
        view.heightAboveGround = hit.distance;
    }
    Apply(Decide(view));
    Shoot(body.position());
}

void BotDriver::OnDisable() {
    Apply({});
}

void BotDriver::Apply(const Buttons& wanted) {
    GamePlay* hud = GamePlay::ins.ptr();
    if (!hud) return;
    // Compared with the HUD's own flags: the race may have released a button behind the bot's back.
    // Through the player's entry points, so a recording keeps what the bot did.
    if (wanted.forward != hud->isForward) ApplyHudOp(HudOp::Accelerate, wanted.forward);
    if (wanted.back != hud->isLeft) ApplyHudOp(HudOp::RotateBack, wanted.back);
    if (wanted.front != hud->isRight) ApplyHudOp(HudOp::RotateForward, wanted.front);
}

void BotSeat::Fill() {
    // The driver is an object of the gameplay scene, so it goes with the scene.
    if (!GameplayManager::Instance || driver_) return;
    driver_ = engine::GameObject::Create("BotDriver").AddComponent<BotDriver>();
}

}  // namespace app
