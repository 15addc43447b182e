/*
 * Turns what the bike's body touches into race events. A trigger enter looks the zone's tag up in
 * a table whose entries change gravity, time scale, camera, wheel masses, boost or missiles, and
 * the finish entry closes the race. Effects that end later are scheduled by name with Invoke, and
 * Awake binds those names, so it must run first. Much of the state changed here is shared through
 * singletons and statics, which are tested for null where they are pointers; gravity, time scale
 * and camera mode stay as set until something sets them again.
 */
#include "bike/Bike_Body_script.h"

#include <algorithm>
#include <span>
#include <string>

#include "animation/Animation.h"
#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/Camera_Shake.h"
#include "bike/GamePlay.h"
#include "bike/LerpMe.h"
#include "bike/LevelManager.h"
#include "bike/Rider.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "home/Progress.h"
#include "level_objects/MissilePooler.h"
#include "level_objects/PooledCopies.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/Collider2D.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "race/Checkpoint.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "services/Log.h"
#include "services/Random.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "state/Tags.h"
#include "ui/Text.h"

namespace {

constexpr float kAfterStartDelay = 0.2f;
// Camera offset from the finish line while the finish is shown (units).
constexpr float kFinishCameraX = 5.0f;
constexpr float kFinishCameraY = -3.0f;
// Seconds the finish fireworks live.
constexpr float kFireworksSeconds = 2.0f;
// Wheel masses of the mass zones (kg): heavy, and the template's own.
constexpr float kHeavyWheelMass = 6.0f;
// The massdef and massdefBk zones put these back after a heavy zone: the front wheel goes from 6
// to 1.5, the rear from 6 to 1.
constexpr float kFrontWheelMass = 1.5f;
constexpr float kRearWheelMass = 1.0f;

// Packs an object's id into one map key, index in the upper 32 bits and generation in the lower:
// index 5, generation 2 gives 0x0000000500000002. The cast comes before the shift because shifting
// a 32-bit value by 32 is undefined.
uint64_t Key(const engine::Object& o) {
    return (static_cast<uint64_t>(o.id().index) << 32) | o.id().generation;
}

int Mode() {
    return PrefKeys::Mode.Get();
}

// Reads the saved mode once, so the whole list is compared with the same value.
bool ModeIn(std::initializer_list<int> modes) {
    const int mode = Mode();
    for (int m : modes)
        if (m == mode) return true;
    return false;
}

/// Modes where boost zones only charge the boost button.
bool ChargesBoost() {
    return ModeIn({GameModes::kPvp, GameModes::kSkyHigh, GameModes::kMissileAttack, GameModes::kMultiplayer});
}

// Modes that use the slower cruise speed after a boost, and the slower zone boost where the zone
// boosts at all.
bool SlowMode() {
    return ModeIn({GameModes::kChallenge, GameModes::kMultiplayer});
}

int Roll(int a, int b) {
    return engine::Services::Get<engine::Random>().RandomInt(a, b);
}

// `element` indexes the HUD's animations: 1 is the one MissileArrow plays, and Finish stops 1 and
// 2.
void StopHudPulse(int element) {
    if (!GamePlay::ins) return;
    if (auto& anim = GamePlay::ins->hudAnimation[static_cast<size_t>(element)]) anim->Stop("PulseAnimation");
}

bool RaceComplete() {
    return LevelManager::instance && LevelManager::instance->Comp;
}

bool RiderHeadFail() {
    return Rider::instance && Rider::instance->isHeadFail;
}

struct Banner {
    std::string_view sound;
    engine::Color colour;
};

// Maps 0-255 channels to the engine's 0-1 range with full alpha: 255 becomes 1, 51 becomes 0.2.
constexpr engine::Color Rgb(float r, float g, float b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

const Banner kNoWay{RaceSounds::NoFreakingWay, Rgb(123, 131, 185)};
const Banner kOnFire{RaceSounds::YourOnFire, Rgb(255, 24, 68)};
const Banner kUnstoppable{RaceSounds::Unstoppable, Rgb(255, 41, 167)};
constexpr std::string_view kNoWayText = "<size=40>No <size=20>FreakingWay";
constexpr std::string_view kOnFireText = "<size=20>Your On  <size=40>Fire";
constexpr std::string_view kUnstoppableRich = "<size=25.2>Unstoppable";
constexpr std::string_view kUnstoppablePlain = "Unstoppable";

/// A voice-over banner: text and colour, its voice, then the notice board animates it.
void ShowBanner(const Banner& banner, std::string_view text) {
    LevelManager* board = LevelManager::instance.ptr();
    // The text and colour are set before the notice pops up below, so it appears with the new
    // words. Without a board the voice is still played.
    if (board && board->VoiceOverText) {
        board->VoiceOverText->text = std::string(text);
        board->VoiceOverText->color = banner.colour;
    }
    GamePlayAudioManager::PlayInScene(banner.sound);
    if (board) board->MainNotificationPopUP();
}

/// The line-up streaks that tune the opponents' difficulty.
void UpdateStreaks(bool playerFirst) {
    // One result extends its own streak and resets the other: two wins followed by a loss leave
    // constantWins at 0 and constantLosses at 1.
    if (playerFirst) {
        Bike_Controller_enemy::constantWins = Bike_Controller_enemy::constantWins + 1;
        Bike_Controller_enemy::constantLosses = 0;
    } else {
        Bike_Controller_enemy::constantWins = 0;
        Bike_Controller_enemy::constantLosses = Bike_Controller_enemy::constantLosses + 1;
    }
}

/// The registered opponent has not crossed the finish: the player came first.
void DecideAgainstOpponent() {
    Bike_Controller_enemy* enemy = Bike_Controller_enemy::instance.ptr();
    // Writes nothing but a win. With no opponent registered, or one already over the line,
    // RaceResult keeps its value and the caller compares that.
    if (enemy && !enemy->RaceEnd) Bike_Controller_enemy::RaceResult = Bike_Controller_enemy::kPlayerWon;
}

}  // namespace

void Bike_Body_script::Awake() {
    instance = engine::Ref<Bike_Body_script>(this);
    // Every name this code passes to Invoke is bound here, in Awake, because Start already
    // schedules kAfterStart. A new delayed call needs its binding added to this list.
    RegisterInvokable(kAfterStart, [this] { AfterStart(); });
    RegisterInvokable(kAutoOff, [this] { AutoOff(); });
    RegisterInvokable(kUnDoSlomo, [this] { unDoSlomo(); });
    RegisterInvokable(kShakeScript_off, [this] { ShakeScript_off(); });
    RegisterInvokable(kMissileArrow, [this] { MissileArrow(); });
    RegisterInvokable(kPl_emojiOff, [this] { Pl_emojiOff(); });
    RegisterInvokable(kCompleteBOOL, [this] { CompleteBOOL(); });
}

void Bike_Body_script::Start() {
    adforcebool = false;
    adforceArrowBool = false;
    movetransform = false;
    // Gravity is global and the low-gravity zones leave it changed, so a new bike starts by
    // putting the normal value back.
    engine::Physics2D::SetGravity(kGravity);
    Invoke(kAfterStart, kAfterStartDelay);
}

void Bike_Body_script::OnDisable() {
    // Exits for zones entered before the disable may never be counted; a leftover count would make
    // the next enter of such a zone look like a repeat and skip its effect.
    overlaps_.clear();
}

void Bike_Body_script::OnDestroy() {
    // A bike wrecked and replaced in slow motion would leave the whole game slowed for good: its
    // pending restore runs now instead of being dropped with the other calls.
    for (std::string_view name : {kCompleteBOOL, kShakeScript_off, kAutoOff, kUnDoSlomo, kMissileArrow})
        CancelInvoke(name);
    // The flag limits the restore to slow motion this bike started, so a time scale set by other
    // code is left alone.
    if (slowMotion_) unDoSlomo();
}

void Bike_Body_script::AfterStart() {
    if (LevelManager::instance) LevelManager::instance->boostApplied = false;
}

void Bike_Body_script::StopSound() {
    GamePlayAudioManager* audio = GamePlayAudioManager::instance.ptr();
    if (!audio) return;
    // Mutes just the three banner voices, so the finish sounds that Finish plays after this call
    // are not affected.
    for (std::string_view name : {RaceSounds::Unstoppable, RaceSounds::YourOnFire, RaceSounds::NoFreakingWay})
        audio->SetVolume(name, 0.0f);
}

// --- Boost ---

void Bike_Body_script::SetCameraShake(bool on) {
    CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    if (!rig || !rig->Maincam) return;
    if (auto* shake = rig->Maincam->gameObject().GetComponent<Camera_Shake>()) shake->SetEnabled(on);
}

void Bike_Body_script::BoostVisualsOn() {
    SetActive(collector, true);
    if (Bike_Controller::instance) Bike_Controller::instance->SetAnimationForBoost();
    if (LevelManager::instance) SetActive(LevelManager::instance->SpeedEffectPannel, true);
    SetCameraShake(true);
    if (Camera_Shake::instance) Camera_Shake::instance->shake_value_level_dum();
}

// Shared start of the button and zone boosts: the bike accelerates by itself at `speed`, the
// effects and sound come on and the old trail is hidden. The end is scheduled here, so callers
// need no timer; AutoOff runs after kBoostSeconds and undoes this through BoostEnd.
void Bike_Body_script::BoostStart(float speed) {
    if (Bike_Controller::instance) Bike_Controller::instance->isAutoAccelrate = true;
    BoostVisualsOn();
    if (Bike_Controller::instance) Bike_Controller::instance->movement = speed;
    if (CameraFollow2D::instance) SetActive(CameraFollow2D::instance->boostSound, true);
    SetActive(OldTrail, false);
    Invoke(kAutoOff, kBoostSeconds);
}

// Reverses BoostStart and BoostVisualsOn, and is reached from the timer or from an
// AutoAccelrate_false zone. It leaves boostApplied alone; AutoOff clears that flag itself.
void Bike_Body_script::BoostEnd() {
    if (Bike_Controller::instance) Bike_Controller::instance->isAutoAccelrate = false;
    SetCameraShake(false);
    SetActive(collector, false);
    if (LevelManager::instance) SetActive(LevelManager::instance->SpeedEffectPannel, false);
    if (CameraFollow2D::instance) SetActive(CameraFollow2D::instance->boostSound, false);
    SpeedSlowAfterBoost();
    SetActive(OldTrail, true);
}

void Bike_Body_script::AutoOff() {
    if (LevelManager::instance) LevelManager::instance->boostApplied = false;
    BoostEnd();
}

void Bike_Body_script::SpeedSlowAfterBoost() {
    // The speed before the boost is not remembered; the bike returns to the fixed cruise speed of
    // its mode.
    if (Bike_Controller::instance)
        Bike_Controller::instance->movement = SlowMode() ? kCruiseSpeedSlow : kCruiseSpeed;
}

// `noWay` is the roll that picks the first banner, 2 and 1 pick the others, and any other roll
// shows none. With noWay 4, rolls 0 and 3 stay silent; with noWay 3, of the rolls 0 to 3 only 0
// does.
void Bike_Body_script::BannerForRoll(int roll, int noWay, std::string_view unstoppableText) {
    if (roll == noWay)
        ShowBanner(kNoWay, kNoWayText);
    else if (roll == 2)
        ShowBanner(kOnFire, kOnFireText);
    else if (roll == 1)
        ShowBanner(kUnstoppable, unstoppableText);
}

void Bike_Body_script::BoostByUser() {
    const int roll = Roll(0, 4);
    if (Mode() != GameModes::kMissileAttack) BannerForRoll(roll, 4, kUnstoppableRich);
    // Marks a boost from the button as running; AutoOff clears the mark when the boost time is
    // over.
    if (LevelManager::instance) LevelManager::instance->boostApplied = true;
    BoostStart(kButtonBoostSpeed);
}

void Bike_Body_script::BostOn() {
    // Shows the effects without changing the speed or scheduling kAutoOff, so this call sets no
    // end for them; BoostEnd is what takes them down.
    if (ModeIn({GameModes::kCampaign, GameModes::kFun, GameModes::kChallenge})) BoostVisualsOn();
}

void Bike_Body_script::BoostZone(int bannerRoll, std::string_view unstoppableText, float speed) {
    // In the charging modes the zone ends here: no banner, no speed change, just the call to
    // BoostText. The player's boost then comes through BoostByUser.
    if (ChargesBoost()) {
        if (LevelManager::instance) LevelManager::instance->BoostText();
        return;
    }
    BannerForRoll(Roll(0, bannerRoll), bannerRoll, unstoppableText);
    BoostStart(speed);
}

// --- Slow motion, shake, masses ---

void Bike_Body_script::unDoSlomo() {
    slowMotion_ = false;
    engine::Time::SetTimeScale(1.0f);
    engine::Time::SetFixedDeltaTime(kFixedStep);
}

void Bike_Body_script::ShakeScript_off() {
    SetCameraShake(false);
}

void Bike_Body_script::SetWheelMass(bool front, float kilograms) {
    Bike_Controller* bike = Bike_Controller::instance.ptr();
    if (!bike) return;
    engine::Rigidbody2D* rb = front ? bike->frontWheelRB2D.get() : bike->rearWheelRB2D.get();
    if (rb) rb->SetMass(kilograms);
}

// --- Missiles and emoji ---

void Bike_Body_script::MissileShoot() {
    MissilePooler* pool = MissilePooler::instance.ptr();
    engine::GameObject* missile = pool ? pool->GetPooledObject() : nullptr;
    // Every rocket in flight: no shot.
    if (!missile) return;
    missileObj = missile;
    pooled_copies::Launch(*missile, transform());
    // A shot taken with the count at or below the threshold drops a pending arrow hint, so the
    // missile button does not start pulsing afterwards.
    if (GamePlay::MissileCount <= kMissileArrowCount) CancelInvoke(kMissileArrow);
}

void Bike_Body_script::MissileArrow() {
    // The conditions are tested again here because the race can end or the rider fall between the
    // pickup and this delayed call.
    if (PrefKeys::flipControls.Get() != 0 || RaceComplete() || RiderHeadFail()) return;
    if (GamePlay::MissileCount <= kMissileArrowCount) CancelInvoke(kMissileArrow);
    if (!GamePlay::ins) return;
    if (auto& anim = GamePlay::ins->hudAnimation[1]) anim->Play("PulseAnimation");
}

void Bike_Body_script::MissilePickup() {
    // The count goes up before the hint test below, so the pickup that raises it from
    // kMissileArrowCount - 1 to kMissileArrowCount already qualifies.
    GamePlay::MissileCount = GamePlay::MissileCount + 1;
    if (GamePlay* hud = GamePlay::ins.ptr()) {
        hud->ShowMissileCount();
        for (const auto* button : {&hud->MissileBtn, &hud->MissileBtn2}) {
            if (!*button) continue;
            engine::Transform& t = (*button)->transform();
            // The child count guards the lookup: a button with a single child gets child 0 turned
            // on and child 1 is skipped.
            for (int child : {1, 0})
                if (child < t.childCount()) t.GetChild(child).gameObject().SetActive(true);
        }
    }
    if (MainManager::CurrentLevel <= kMissileArrowLastLevel && GamePlay::MissileCount >= kMissileArrowCount &&
        !RaceComplete() && !RiderHeadFail())
        Invoke(kMissileArrow, kMissileArrowDelay);
}

void Bike_Body_script::ShowEmoji() {
    Invoke(kPl_emojiOff, kEmojiSeconds);
}

void Bike_Body_script::Pl_emojiOff() {
    SetActive(P_Emoji, false);
}

// --- Zones ---

std::span<const Bike_Body_script::ZoneEffect> Bike_Body_script::ZoneEffects() {
    using Body = Bike_Body_script;
    using Zone = engine::Collider2D;
    // These helpers are static so that the table's lambdas can use them without capturing
    // anything.
    static constexpr auto kCamera = [](CameraMode mode) { CameraFollow2D::CamType = mode; };
    static constexpr auto kLerp = [](bool left, bool right, bool reset) {
        LerpMe::LerpLeft = left;
        LerpMe::LerpRight = right;
        LerpMe::LerpReset = reset;
    };
    static constexpr auto kCollisionDetection = [](Bike_Controller* bike,
                                                   engine::CollisionDetectionMode2D mode) {
        // Acts on the front wheel alone; the rear wheel keeps its mode.
        if (bike && bike->frontWheelRB2D) bike->frontWheelRB2D->SetCollisionDetectionMode(mode);
    };
    // One row per zone tag, with the action run on entering it. The table is static, so the
    // returned span stays valid after the call. To add a zone, add a row; the lookup takes the
    // first match, so a second row with the same tag would never run.
    static constexpr ZoneEffect kEffects[] = {
        {Tags::Camera_Zoom_in, [](Body&, Zone&, Bike_Controller*) { kCamera(CameraMode::ZoomIn); }},
        {Tags::Camera_Zoom_Out, [](Body&, Zone&, Bike_Controller*) { kCamera(CameraMode::ZoomOut); }},
        {Tags::Camera_Zoomin_20Ortho,
         [](Body&, Zone&, Bike_Controller*) { kCamera(CameraMode::ZoomOutOrtho); }},
        {Tags::Camera_Mode_5, [](Body&, Zone&, Bike_Controller*) { kCamera(CameraMode::Mode5Cam); }},
        {Tags::AutoAccelrate,
         [](Body& body, Zone&, Bike_Controller*) {
             // Multiplayer is a slow mode too, but BoostZone returns early there because it
             // charges the button, so the slow speed takes effect in Challenge alone.
             body.BoostZone(3, kUnstoppablePlain, SlowMode() ? kZoneBoostSpeedSlow : kZoneBoostSpeed);
         }},
        {Tags::AutoAccelrate2,
         [](Body& body, Zone& zone, Bike_Controller*) {
             // In charging modes the zone stays enabled, since entering it has only called
             // BoostText.
             const bool charges = ChargesBoost();
             body.BoostZone(4, kUnstoppableRich, kZoneBoostSpeed);
             // The boost of this zone fires once per level instance.
             if (!charges) zone.SetEnabled(false);
         }},
        {Tags::AutoAccelrate_false, [](Body& body, Zone&, Bike_Controller*) { body.BoostEnd(); }},
        {Tags::AccOn,
         [](Body&, Zone&, Bike_Controller* bike) {
             if (bike) bike->isforcefullyBrake = false;
         }},
        {Tags::AccOff,
         [](Body&, Zone&, Bike_Controller* bike) {
             if (bike) bike->isforcefullyBrake = true;
         }},
        {Tags::isGround,
         [](Body&, Zone&, Bike_Controller* bike) {
             if (bike) bike->isGrounded = true;
         }},
        {Tags::Low_Gravity,
         [](Body&, Zone&, Bike_Controller*) { engine::Physics2D::SetGravity(kLowGravity); }},
        {Tags::Semi_Low_Gravity,
         [](Body&, Zone&, Bike_Controller*) { engine::Physics2D::SetGravity(kSemiLowGravity); }},
        {Tags::Low_Gravity_False,
         [](Body&, Zone&, Bike_Controller*) { engine::Physics2D::SetGravity(kGravity); }},
        {Tags::slomo,
         [](Body& body, Zone&, Bike_Controller*) {
             // The scale is set first because the next line reads it back. Shrinking the physics
             // step by the same factor keeps the steps per real second unchanged: a scale of 0.5
             // would halve the step.
             engine::Time::SetTimeScale(kSlomoScale);
             engine::Time::SetFixedDeltaTime(kFixedStep * engine::Time::timeScale());
             body.Invoke(kUnDoSlomo, kSlomoSeconds);
             // Tells OnDestroy that a restore is still owed if the bike is destroyed before
             // unDoSlomo runs.
             body.slowMotion_ = true;
         }},
        {Tags::shake,
         [](Body& body, Zone&, Bike_Controller* bike) {
             if (bike && bike->accelration > kShakeAcceleration) {
                 body.SetCameraShake(true);
                 if (Camera_Shake::instance) Camera_Shake::instance->Shake_value_level2();
             }
             // The switch-off is scheduled whether or not the bike was fast enough to start the
             // shake.
             body.Invoke(kShakeScript_off, kShakeOffSeconds);
         }},
        {Tags::lightOn, [](Body& body, Zone&, Bike_Controller*) { SetActive(body.bikeLight, true); }},
        {Tags::lightOff, [](Body& body, Zone&, Bike_Controller*) { SetActive(body.bikeLight, false); }},
        {Tags::massincrease,
         [](Body& body, Zone&, Bike_Controller*) { body.SetWheelMass(true, kHeavyWheelMass); }},
        {Tags::massincreaseBK,
         [](Body& body, Zone&, Bike_Controller*) { body.SetWheelMass(false, kHeavyWheelMass); }},
        {Tags::massdef,
         [](Body& body, Zone&, Bike_Controller*) { body.SetWheelMass(true, kFrontWheelMass); }},
        {Tags::massdefBk,
         [](Body& body, Zone&, Bike_Controller*) { body.SetWheelMass(false, kRearWheelMass); }},
        {Tags::DisOff,
         [](Body&, Zone&, Bike_Controller* bike) {
             kCollisionDetection(bike, engine::CollisionDetectionMode2D::Continuous);
         }},
        {Tags::DisOn,
         [](Body&, Zone&, Bike_Controller* bike) {
             kCollisionDetection(bike, engine::CollisionDetectionMode2D::Discrete);
         }},
        {Tags::addforce, [](Body& body, Zone&, Bike_Controller*) { body.adforcebool = true; }},
        {Tags::addforcearrow, [](Body& body, Zone&, Bike_Controller*) { body.adforceArrowBool = true; }},
        {Tags::movetrans, [](Body& body, Zone&, Bike_Controller*) { body.movetransform = true; }},
        {Tags::moveup, [](Body& body, Zone&, Bike_Controller*) { body.moveup = true; }},
        {Tags::LerpLeft, [](Body&, Zone&, Bike_Controller*) { kLerp(true, false, false); }},
        {Tags::LerpRight, [](Body&, Zone&, Bike_Controller*) { kLerp(false, true, false); }},
        {Tags::LerpReset, [](Body&, Zone&, Bike_Controller*) { kLerp(false, false, true); }},
        {Tags::MissileCount, [](Body& body, Zone&, Bike_Controller*) { body.MissilePickup(); }},
        {Tags::Water,
         [](Body&, Zone&, Bike_Controller*) {
             if (Rider::instance) Rider::instance->failOnCollision();
         }},
        {Tags::Finish, [](Body& body, Zone& zone, Bike_Controller*) { body.Finish(zone); }},
    };
    return kEffects;
}

void Bike_Body_script::OnTriggerEnter2D(engine::Collider2D& other) {
    // Counts the contacts with each collider, so a zone acts once per visit however many enters it
    // reports. For enter, enter, exit, exit the count goes 1, 2, 1 and is then erased, and the
    // effect runs on the first enter alone.
    if (overlaps_[Key(other)]++ > 0) return;
    const std::string& tag = other.gameObject().tag;
    Bike_Controller* bike = Bike_Controller::instance.ptr();
    const std::span<const ZoneEffect> effects = ZoneEffects();
    const auto effect = std::ranges::find(effects, std::string_view(tag), &ZoneEffect::tag);
    // A tag without a row has no effect, though its contact has been counted.
    if (effect != effects.end()) effect->enter(*this, other, bike);
}

void Bike_Body_script::OnTriggerStay2D(engine::Collider2D& other) {
    // Repeated while the contact lasts, so a grounded flag cleared elsewhere is set again. Unlike
    // the enter action, this also sets isgrounded_fr.
    if (!other.gameObject().CompareTag(Tags::isGround) || !Bike_Controller::instance) return;
    Bike_Controller::instance->isGrounded = true;
    Bike_Controller::instance->isgrounded_fr = true;
}

void Bike_Body_script::OnTriggerExit2D(engine::Collider2D& other) {
    auto it = overlaps_.find(Key(other));
    // An exit can come without a counted enter, for instance after OnDisable emptied the map; it
    // is ignored so that no count falls below zero.
    if (it == overlaps_.end()) return;
    if (--it->second <= 0) overlaps_.erase(it);
}

// Solid contact with an object tagged playerCollide fails the rider through the same call as a
// Water zone.
void Bike_Body_script::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.gameObject && collision.gameObject->CompareTag(Tags::playerCollide) && Rider::instance)
        Rider::instance->failOnCollision();
}

// --- Finish ---

void Bike_Body_script::Finish(engine::Collider2D& finishTrigger) {
    // Set first, because MissilePickup and MissileArrow check it and give no more missile hints
    // once the race is complete.
    if (LevelManager::instance) LevelManager::instance->Comp = true;
    if (Checkpoint::ins) Checkpoint::ResetLastPoint();
    if (GamePlay::ins) {
        GamePlay::ins->isLeft = false;
        GamePlay::ins->isRight = false;
    }
    GameplayManager* race = GameplayManager::Instance.ptr();
    if (race) race->raceHasStarted = false;
    StopSound();

    CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    Progress* progress = Progress::Instance.ptr();
    // The fireworks need the effect, a Progress and its finish point; lacking any of them, the
    // finish goes on without them.
    if (rig && rig->particlesOnComplete.build && progress && progress->FinishPoint) {
        const engine::Transform& at = progress->FinishPoint->transform();
        engine::Destroy(engine::Instantiate(rig->particlesOnComplete, at.position(), at.eulerZ()),
                        kFireworksSeconds);
    }
    GamePlayAudioManager::PlayInScene(RaceSounds::CrowdApplase);

    FinishResult();

    if (race) SetActive(race->hudCanvas, false);
    CameraFollow2D::CamType = CameraMode::Finish;
    if (rig) {
        engine::Transform* parent = finishTrigger.transform().parent();
        // The camera aims at the finish object that holds the trigger, or at the trigger's own
        // object when it has no parent.
        rig->target = parent ? &parent->gameObject() : &finishTrigger.gameObject();
        rig->xOffset = kFinishCameraX;
        rig->yOffset = kFinishCameraY;
    }
    if (race) race->ResetMissileAndBoost();
    StopHudPulse(1);
    StopHudPulse(2);
}

// Picks the finish sounds by mode, records the outcome and schedules CompleteBOOL, which ends the
// race after kCompleteDelay. PvP returns early and leaves islevelComplete to be set by
// CompleteBOOL; the other modes set it at once.
void Bike_Body_script::FinishResult() {
    const int mode = Mode();
    if (mode == GameModes::kPvp) {
        DecideAgainstOpponent();
        // Any result up to kPlayerWon counts as a win, so only a value above it reaches the losing
        // branch.
        if (Bike_Controller_enemy::RaceResult <= Bike_Controller_enemy::kPlayerWon) {
            GamePlayAudioManager::PlayInScene(RaceSounds::Win);
            GamePlayAudioManager::PlayInScene(Roll(1, 2) == 2 ? RaceSounds::MegaWin : RaceSounds::Win1);
        } else {
            PrefKeys::CompletionValue.Set(0);
            GamePlayAudioManager::PlayInScene(RaceSounds::YouLose);
        }
        Invoke(kCompleteBOOL, kCompleteDelay);
        return;
    }
    if (mode == GameModes::kMultiplayer) {
        // The result feeds the streaks only; the cheering line below is played whether the player
        // won or lost.
        DecideAgainstOpponent();
        UpdateStreaks(Bike_Controller_enemy::RaceResult <= Bike_Controller_enemy::kPlayerWon);
    }
    GamePlayAudioManager::PlayInScene(Roll(1, 2) == 2 ? RaceSounds::Congratulations : RaceSounds::OnARoll);
    islevelComplete = true;
    Invoke(kCompleteBOOL, kCompleteDelay);
}

void Bike_Body_script::CompleteBOOL() {
    // The engine has no multi-touch switch: input is single-pointer already.
    islevelComplete = true;
    GameplayManager* race = GameplayManager::Instance.ptr();
    if (!race) return;
    // The same four modes as in ChargesBoost. The enemies are released before RaceHasEnded is
    // called.
    if (ModeIn({GameModes::kPvp, GameModes::kSkyHigh, GameModes::kMissileAttack, GameModes::kMultiplayer}))
        race->ReleaseAllEnemyFromMemory();
    race->RaceHasEnded();
}
