#pragma once
// The player bike's sensor for the level: every zone and pickup is a trigger whose tag names its
// effect, applied when the bike body enters it. Registered in `instance` when created.
//
// Handled so far: the finish line ("Finish": the race is over, the camera turns to the finish) and
// ground zones ("isGround"). The other zones, boosts, missiles, the emoji bubble and the rest of the
// finish sequence (fireworks, results, opponents' standings) are completed by the race-rules work.
//
// Every collider on the body's rigid body reports its own overlaps to this component, so a zone that
// several of them overlap counts as entered once, when the first of them enters it.

#include <map>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Sprite.h"
#include "platform/Statics.h"

namespace engine {
class Collider2D;
}  // namespace engine

class Bike_Body_script final : public engine::Behaviour {
public:
    /// Clears `LevelManager::instance->boostApplied` (scheduled 0.2 s after the first frame).
    void AfterStart();
    /// Silences the boost banners' voices ("Unstoppable", "YourOnFire", "NoFreakingWay").
    void StopSound();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    /// The live component, set when it is created.
    static inline engine::Static<engine::Ref<Bike_Body_script>> instance;
    /// Only ever cleared (by braking and by ground contact).
    static inline engine::Static<bool> isBoost{false};

    /// The race is over for the player.
    bool islevelComplete = false;
    /// Zone flags consumed by the push-zone props.
    bool adforcebool = false;
    bool adforceArrowBool = false;
    bool movetransform = false;
    bool moveup = false;
    /// The bike's transform: the camera, the opponents and the level props follow it.
    engine::Ref<engine::GameObject> bikeTransform;
    /// Headlight, switched by light zones.
    engine::Ref<engine::GameObject> bikeLight;
    /// On for the duration of a boost.
    engine::Ref<engine::GameObject> collector;
    /// Normal exhaust trail, off during a boost.
    engine::Ref<engine::GameObject> OldTrail;
    /// The missile last taken from the pool.
    engine::Ref<engine::GameObject> missileObj;
    /// The player's emoji bubble (shown and hidden) and its 8 pictures.
    engine::Ref<engine::GameObject> P_Emoji;
    std::vector<engine::Sprite> PEmojisList;
    // Declared, with no behaviour.
    bool islevelFailed = false;
    bool isBikebodyfail = false;
    bool isburnbodyon = false;
    engine::Ref<engine::GameObject> bike_Parent;
    engine::Ref<engine::GameObject> bike_body_burn;
    engine::Ref<engine::GameObject> obj;

private:
    /// The finish line was crossed: the race is over, the camera turns to the finish.
    void Finish(engine::Collider2D& finishTrigger);

    /// Own colliders overlapping each zone collider, by the zone's id.
    std::map<uint64_t, int> overlaps_;
};
