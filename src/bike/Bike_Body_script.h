#pragma once
// The player bike's sensor for the level: every zone and pickup is a trigger whose tag names its
// effect, applied when the bike body enters it. Also owns the player's boost (button and zones), slow
// motion, missile firing and the missile hint, the emoji bubble and the finish sequence. Registered in
// `instance` when created.
//
// Every collider on the body's rigid body reports its own overlaps to this component, so a zone that
// several of them overlap counts as entered once, when the first of them enters it.
//
// Delayed calls by name (scaled time): "AfterStart", "AutoOff", "unDoSlomo", "ShakeScript_off",
// "MissileArrow", "Pl_emojiOff", "CompleteBOOL". Destroying the component cancels the pending ones;
// slow motion still in force ends there and then, so a bike replaced mid-zone leaves normal time.

#include <map>
#include <span>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Sprite.h"
#include "core/Statics.h"

namespace engine {
class Collider2D;
}  // namespace engine
class Bike_Controller;

class Bike_Body_script final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kAfterStart = "AfterStart";
    static constexpr std::string_view kAutoOff = "AutoOff";
    static constexpr std::string_view kUnDoSlomo = "unDoSlomo";
    static constexpr std::string_view kShakeScript_off = "ShakeScript_off";
    static constexpr std::string_view kMissileArrow = "MissileArrow";
    static constexpr std::string_view kPl_emojiOff = "Pl_emojiOff";
    static constexpr std::string_view kCompleteBOOL = "CompleteBOOL";

    /// Scaled seconds a boost lasts before AutoOff ends it.
    static constexpr float kBoostSeconds = 2.0f;
    /// Motor speeds (degrees per second): button boost, zone boost (4000 in modes 6 and 7), and the
    /// cruise speed after a boost (3200 in modes 6 and 7).
    static constexpr float kButtonBoostSpeed = 4500.0f;
    static constexpr float kZoneBoostSpeed = 4500.0f;
    static constexpr float kZoneBoostSpeedSlow = 4000.0f;
    static constexpr float kCruiseSpeed = 3500.0f;
    static constexpr float kCruiseSpeedSlow = 3200.0f;
    /// Slow motion: time scale, fixed step per unit of time scale (s), scaled seconds it lasts
    /// (0.2 scaled = 2 real seconds).
    static constexpr float kSlomoScale = 0.1f;
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kSlomoSeconds = 0.2f;
    /// Scaled seconds a "shake" zone's shake component stays enabled; the bike's acceleration above
    /// which the zone shakes at all.
    static constexpr float kShakeOffSeconds = 2.0f;
    static constexpr float kShakeAcceleration = 150.0f;
    /// Missile hint: scaled seconds after a pickup, the count that triggers it, the last level with it.
    static constexpr float kMissileArrowDelay = 7.0f;
    static constexpr int kMissileArrowCount = 5;
    static constexpr int kMissileArrowLastLevel = 35;
    /// Scaled seconds from the finish line to the results, and the emoji bubble's lifetime.
    static constexpr float kCompleteDelay = 3.0f;
    static constexpr float kEmojiSeconds = 2.0f;
    /// Gravity of the level and of the low-gravity zones (units/s²).
    static constexpr engine::Vector2 kGravity{0.0f, -20.0f};
    static constexpr engine::Vector2 kLowGravity{0.0f, -1.0f};
    static constexpr engine::Vector2 kSemiLowGravity{0.0f, -5.0f};

    /// Boost from the HUD's boost button (LevelManager::ApplyBoost checks the charge first): maybe a
    /// banner (not in Missile Attack), boostApplied, then a boost at kButtonBoostSpeed.
    void BoostByUser();
    /// Fires one missile from the missile pool at the body's position and rotation; with every
    /// missile in flight (or no pool) nothing is fired. A pending missile hint is cancelled once the
    /// count is down to kMissileArrowCount.
    void MissileShoot();
    /// Pulses the missile button as a hint, unless controls are mirrored, the race is complete or
    /// the rider has isHeadFail.
    void MissileArrow();
    /// Hides the emoji bubble kEmojiSeconds later.
    void ShowEmoji();
    void Pl_emojiOff();
    /// End of a boost: flags, shake, glow, speed lines and boost sound off, cruise speed, trail on.
    void AutoOff();
    /// Cruise speed after a boost.
    void SpeedSlowAfterBoost();
    /// Time scale 1 and the normal fixed step again.
    void unDoSlomo();
    /// Disables the camera shake component.
    void ShakeScript_off();
    /// 3 s after the finish: islevelComplete, the opponents released (modes 2, 4, 5, 7), then the
    /// race manager's RaceHasEnded (results).
    void CompleteBOOL();
    /// Clears `LevelManager::instance->boostApplied` (scheduled 0.2 s after the first frame).
    void AfterStart();
    /// Silences the boost banners' voices ("Unstoppable", "YourOnFire", "NoFreakingWay").
    void StopSound();
    /// Modes 1, 3, 6 only: the boost visuals without any change of speed. Nothing calls it.
    void BostOn();

    /// What entering a zone does to the bike, for the zone's tag.
    struct ZoneEffect {
        std::string_view tag;
        void (*enter)(Bike_Body_script& body, engine::Collider2D& zone, Bike_Controller* bike);
    };
    /// The zones the bike body reacts to on entering, one entry per tag.
    static std::span<const ZoneEffect> ZoneEffects();

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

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
    /// The one of PEmojisList the bubble shows now (the renderer draws the bubble with it).
    engine::Sprite P_EmojiShown;
    // Declared, with no behaviour.
    bool islevelFailed = false;
    bool isBikebodyfail = false;
    bool isburnbodyon = false;
    engine::Ref<engine::GameObject> bike_Parent;
    engine::Ref<engine::GameObject> bike_body_burn;
    engine::Ref<engine::GameObject> obj;

private:
    /// Auto-accelerate at `speed` with the boost visuals, ended by AutoOff kBoostSeconds later.
    void BoostStart(float speed);
    /// Glow, boost flame, speed lines and the boost shake on.
    void BoostVisualsOn();
    /// Ends a boost at once ("AutoAccelrate_false"); a pending AutoOff still runs.
    void BoostEnd();
    /// A boost zone: a boost with a chance of a banner in modes 1, 3, 6, a boost charge elsewhere.
    /// `bannerRoll` is the top of the banner draw (3 or 4); `unstoppableText` the unstoppable text.
    void BoostZone(int bannerRoll, std::string_view unstoppableText, float speed);
    /// The banner for a draw: 4 or 3 no-way (whichever is `noWay`), 2 on-fire, 1 unstoppable.
    void BannerForRoll(int roll, int noWay, std::string_view unstoppableText);
    void SetCameraShake(bool on);
    void SetWheelMass(bool front, float kilograms);
    void MissilePickup();
    /// The finish line was crossed.
    void Finish(engine::Collider2D& finishTrigger);
    /// Finish sounds and result per mode (steps 5 and 6 of the finish).
    void FinishResult();

    /// Own colliders overlapping each zone collider, by the zone's id.
    std::map<uint64_t, int> overlaps_;
    /// A slow-motion zone slowed the game and its restore has not run yet.
    bool slowMotion_ = false;
};
