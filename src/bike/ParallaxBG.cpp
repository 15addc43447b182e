/*
 * Scrolls two background layers by shifting their texture offsets according to the bike's
 * horizontal speed. A routine samples the speed once per frame while the race runs and passes it
 * to Scroll, which picks a step by speed band and remembers where each layer ended up.
 */
#include "bike/ParallaxBG.h"

#include "bike/Bike_Controller.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "physics/Rigidbody2D.h"
#include "race/GameplayManager.h"

namespace {

// Speed bands (units/s) and how fast the layers follow in each.
constexpr float kFastSpeed = 5.0f;
constexpr float kSlowSpeed = 2.0f;
constexpr float kReverseSpeed = -2.0f;
constexpr float kFastFactor = 0.25f;
constexpr float kSlowDivisor = 20.0f;
constexpr float kReverseDivisor = 10.0f;

void Move(const engine::MaterialRef& layer, engine::Vector2 delta) {
    if (layer) layer->mainTextureOffset += delta;
}

void Place(const engine::MaterialRef& layer, engine::Vector2 at) {
    if (layer) layer->mainTextureOffset = at;
}

// The fallback keeps the remembered position when a layer has no material.
float OffsetX(const engine::MaterialRef& layer, float fallback) {
    return layer ? layer->mainTextureOffset.x : fallback;
}

}  // namespace

void ParallaxBG::Awake() {
    Instance = engine::Ref<ParallaxBG>(this);
}

void ParallaxBG::StartBackgroundMotion() {
    StartCoroutine(kMoveParallax, MoveParallax());
}

// Start this only once raceHasStarted is set, or it ends at its first check. A missing bike or
// body just skips the frame.
engine::Routine ParallaxBG::MoveParallax() {
    for (;;) {
        const GameplayManager* race = GameplayManager::Instance.ptr();
        if (!race || !race->raceHasStarted) co_return;
        if (const Bike_Controller* bike = Bike_Controller::instance.ptr()) {
            if (const auto* body = bike->GetComponent<engine::Rigidbody2D>()) {
                Scroll(body->velocity().x, engine::Time::deltaTime());
            }
        }
        co_await engine::NextFrame();
    }
}

// Speed selects the band; it does not scale the step. With L1Velocity 1 and a 0.02 s frame, the
// first layer moves 0.005 above 5 units/s, 0.001 from 2 to 5, and -0.002 below -2.
void ParallaxBG::Scroll(float v, float t) {
    offset = {L1Velocity, y};
    offset1 = {L2Velocity, y};
    if (v >= kReverseSpeed && v < kSlowSpeed) {
        // Rolling slowly: the layers stand still where they are.
        offset = {A1Velocity, y};
        offset1 = {A2Velocity, y};
        Place(material[0], offset);
        Place(material[1], offset1);
        return;
    }
    if (v > kFastSpeed) {
        Move(material[0], offset * t * kFastFactor);
        Move(material[1], offset1 * t * kFastFactor);
    } else if (v < kReverseSpeed) {
        Move(material[0], -(offset * t / kReverseDivisor));
        Move(material[1], -(offset1 * t / kReverseDivisor));
    } else {
        Move(material[0], offset * t / kSlowDivisor);
        Move(material[1], offset1 * t / kSlowDivisor);
    }
    // Despite their names, these hold the last x offsets, which the slow band writes back to keep
    // the layers in place.
    A1Velocity = OffsetX(material[0], A1Velocity);
    A2Velocity = OffsetX(material[1], A2Velocity);
}
