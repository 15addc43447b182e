/*
 * Drives a computer opponent: its ranking against the player, engine power, zones, hits,
 * destruction and respawn. FixedUpdate is the hub: it checks the rank, sets the wheel motors
 * through acceleration_increase_enemy and AIonSpeed, measures the distances from the start point,
 * then applies the speed rules of the current mode. Trigger and collision events pass through
 * FirstContact into Zone and Attacked, whose changes to `speed` and OppoHealth are felt in later
 * steps. Effects that end later are delayed calls, bound by name in Awake.
 */
#include "opponents/Bike_Controller_enemy.h"

#include <spdlog/fmt/fmt.h>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "audio/AudioSource.h"
#include "bike/Bike_Body_script.h"
#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/Camera_Shake.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "bike/Rider.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "level_objects/BombEffectPooler.h"
#include "level_objects/MissilePoolerEnemy.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "services/Random.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "state/Tags.h"
#include "ui/Text.h"

namespace {

// Line-up speeds by profile, on top of the difficulty offset.
constexpr float kLineUpBaseSpeed[] = {19.0f, 20.0f, 21.0f};
// Seconds before the finish line is looked for (the level is still being laid out).
constexpr float kFinishLookupDelay = 0.5f;
// Rubber band: the gap (units) beyond which an opponent counts as far ahead or far behind, and the
// speeds it sets.
constexpr float kFarGap = 30.0f;
constexpr float kFarAheadSpeed = 15.0f;
constexpr float kHeldSpeed = 25.0f;
constexpr float kChaseSpeed = 35.0f;
constexpr float kChaseRate = 15.0f;  // speed per second
// Not counted up to: an acceleration zone sets SpeedCount straight to this value, and from then on
// the far-ahead slow-down is off.
constexpr int kAccelZoneSpeedCount = 3;
constexpr float kBoostOffDelay = 4.0f;
// Acceleration: ramp per second outside the line-up race, lerp rates (per second), motor lerp rate.
constexpr float kAccelRamp = 88.0f;
constexpr float kAccelLerpRate = 5.0f;
constexpr float kMotorLerpRate = 15.0f;
// Catch-up boost: speed bump and how long it lasts.
constexpr float kBump = 3.0f;
constexpr float kBoostSeconds = 4.0f;
// Rotation zones: torque factor, the speed above which they do nothing, how long they last.
constexpr float kRotationTorqueFactor = 7.0f;
constexpr float kRotationMaxSpeed = 25.0f;
constexpr float kRotationSeconds = 1.0f;
constexpr float kHalfRotationSeconds = 0.2f;
// Front-wheel masses of the mass zones (kg).
constexpr float kHeavyFrontWheel = 2.0f;
constexpr float kNormalFrontWheel = 1.5f;
constexpr float kEnemyBikeOffDelay = 4.0f;
constexpr float kPositionTextDelay = 0.4f;
// Hits: surge speeds, when the surge ends, the speed after it, the rear-hit slow-down.
constexpr float kSurgeSpeed = 50.0f;
constexpr float kHardSurgeSpeed = 55.0f;
constexpr float kAfterSurgeSpeed = 20.0f;
constexpr float kRearHitSpeed = 15.0f;
constexpr float kSpeedBackDelay = 0.3f;
constexpr float kShakeOffDelay = 0.2f;
constexpr float kEmojiSeconds = 3.0f;
// Line-up respawn: delay, height gained (units), acceleration it restarts towards.
constexpr float kRespawnDelay = 0.6f;
constexpr float kRespawnLift = 3.0f;
constexpr float kRespawnAccel = 60.0f;

int EnemyMode() {
    return PrefKeys::Mode.Get();
}

bool InMode(int mode) {
    return EnemyMode() == mode;
}

int EnemyRoll(int a, int b) {
    return engine::Services::Get<engine::Random>().RandomInt(a, b);
}

bool EnemyRaceComplete() {
    return LevelManager::instance && LevelManager::instance->Comp;
}

engine::Vector2 Flat(const engine::Vector3& v) {
    return {v.x, v.y};
}

// Straight line in the x-y plane, so height counts and z does not: (0, 0) to (3, 4) is 5.
float Distance(const engine::GameObject& a, const engine::GameObject& b) {
    return engine::Vector2::Distance(Flat(a.transform().position()), Flat(b.transform().position()));
}

void PlayOnce(const engine::Ref<engine::AudioSource>& source,
              const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!source || !clip) return;
    source->SetClip(clip);
    source->Play();
}

void SetDistanceReadouts(bool ahead, bool behind) {
    GamePlay* hud = GamePlay::ins.ptr();
    if (!hud) return;
    SetActive(hud->DistText1, ahead);
    SetActive(hud->DistText2, behind);
}

void WriteDistance(const engine::Ref<engine::Text>& text, float distance) {
    if (text) text->text = fmt::format("{:.0f}", distance);
}

struct EnemyBanner {
    std::string_view sound;
    std::string_view text;
    engine::Color colour;
};

constexpr engine::Color EnemyRgb(float r, float g, float b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// Banners by roll (0–4); rolls 0 and 3 give none.
const EnemyBanner kDestroyBanners[] = {{RaceSounds::Perfect, "Perfect", EnemyRgb(0, 150, 255)},
                                       {RaceSounds::OhYeah, "Oh Yeah", EnemyRgb(234, 93, 255)},
                                       {RaceSounds::Amazing, "Amazing", EnemyRgb(158, 115, 255)}};
const EnemyBanner kDamageBanners[] = {{RaceSounds::Ouch, "Ouch!", EnemyRgb(255, 178, 44)},
                                      {RaceSounds::Terrific, "Terrific", EnemyRgb(0, 233, 104)},
                                      {RaceSounds::Boom, "Boom", EnemyRgb(252, 101, 101)}};

/// A hit banner for a roll of 0–4 from `banners` (rolls 1, 2, 4), unless a hit voice is still playing.
void HitBanner(const EnemyBanner (&banners)[3]) {
    constexpr std::string_view kHitVoices[] = {RaceSounds::Ouch,    RaceSounds::Boom,   RaceSounds::Terrific,
                                               RaceSounds::Perfect, RaceSounds::OhYeah, RaceSounds::Amazing};
    // One voice at a time: while any of the six still plays, neither a sound nor a text is given.
    if (std::ranges::any_of(kHitVoices, GamePlayAudioManager::PlayingInScene)) return;
    const int roll = EnemyRoll(0, 4);
    const EnemyBanner* banner = roll == 1   ? &banners[0]
                                : roll == 2 ? &banners[1]
                                : roll == 4 ? &banners[2]
                                            : nullptr;
    if (!banner) return;
    LevelManager* board = LevelManager::instance.ptr();
    if (board && board->VoiceOverText) {
        board->VoiceOverText->text = std::string(banner->text);
        board->VoiceOverText->color = banner->colour;
    }
    GamePlayAudioManager::PlayInScene(banner->sound);
    if (board) board->MainNotificationPopUP();
}

// Keeps only the position bits of the mask, so a position freeze stays and the rotation freeze
// goes.
engine::RigidbodyConstraints2D WithoutRotationFreeze(engine::RigidbodyConstraints2D constraints) {
    return constraints & engine::RigidbodyConstraints2D::FreezePosition;
}

// Index in the upper 32 bits, generation in the lower: index 3, generation 2 gives 0x300000002. An
// object with the same index but another generation gets its own key.
uint64_t EnemyKey(const engine::Object& o) {
    return (static_cast<uint64_t>(o.id().index) << 32) | o.id().generation;
}

}  // namespace

// --- Difficulty and ranking ---

int Bike_Controller_enemy::DifficultySetterForAi() {
    const int offset = AiDiffcultySetter;
    // Each point of offset makes the next one dearer: at offset 0 three wins add a point, at 2 it
    // takes nine. Offset -1 makes the divisor 0, hence the test below.
    const int winDivisor = 3 * offset + 3;
    int next = offset + (winDivisor == 0 ? 0 : constantWins / winDivisor);
    // Integer halves: 3 losses cost one point. With offset 2, 10 wins and 3 losses the result is 2
    // + 1 - 1 = 2.
    next -= constantLosses / 2;
    AiDiffcultySetter = next;
    // The member may go negative here, but the stored level stops at 0, and Awake copies the
    // returned level back into the member.
    PrefKeys::AILevel.Set(std::max(next, 0));
    return PrefKeys::AILevel.Get();
}

std::string Bike_Controller_enemy::PositionText(int position) {
    const char* suffix = position == 1 ? "st" : position == 2 ? "nd" : position == 3 ? "rd" : "th";
    return fmt::format("{}<size= 40><sup>{}</sup>", position, suffix);
}

bool Bike_Controller_enemy::LineUp() {
    return InMode(GameModes::kMultiplayer);
}

// Positive when the opponent is farther from the start than the player: 120 against 100 gives 20.
// Zero counts as behind when the rank is decided.
float Bike_Controller_enemy::Lead() const {
    return EnemyDistance - CurrentPlayer;
}

// WorkOnce is true while this opponent is counted as behind the player. Each change of sides moves
// the player's position by one and flips the flag, so staying on one side changes nothing. For
// example, with the player second and this opponent ahead, a lead falling from 2 to -1 makes the
// position 1.
void Bike_Controller_enemy::GetPlayerPosition() {
    const float d = Lead();
    int& position = LevelManager::playerPosition;
    if (d <= 0.0f && !WorkOnce) {
        WorkOnce = true;
        position -= 1;
    } else if (d > 0.0f && WorkOnce) {
        WorkOnce = false;
        position += 1;
    } else {
        return;
    }
    if (CameraFollow2D* rig = CameraFollow2D::instance.ptr(); rig && rig->PlayerPositionText)
        rig->PlayerPositionText->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    Invoke(kPositionTextUpdate, kPositionTextDelay);
    // FixedUpdate compares this copy with the sign of the lead, so it calls again only after the
    // next change of sides.
    checkPosition = WorkOnce;
}

void Bike_Controller_enemy::PositionTextUpdate() {
    if (!LineUp()) return;
    CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    if (rig && rig->PlayerPositionText)
        rig->PlayerPositionText->text = PositionText(LevelManager::playerPosition);
}

// --- Lifecycle ---

void Bike_Controller_enemy::Awake() {
    RegisterInvokable(kBoostOff, [this] { BoostOff(); });
    RegisterInvokable(kDisableBoost, [this] { disableBoost(); });
    RegisterInvokable(kRotationOff, [this] { RotationOff(); });
    RegisterInvokable(kEnemyBikeOff, [this] { EnemyBikeOff(); });
    RegisterInvokable(kPositionTextUpdate, [this] { PositionTextUpdate(); });
    RegisterInvokable(kNormalSpeed, [this] { NormalSpeed(); });
    RegisterInvokable(kSpeedBack, [this] { SpeedBack(); });
    RegisterInvokable(kPlayerSpeedBack, [this] { PlayerSpeedBack(); });
    RegisterInvokable(kEmojiOff, [this] { emojiOff(); });
    RegisterInvokable(kShakeScript_off, [this] { ShakeScript_off(); });
    RegisterInvokable(kRespawnResetValues, [this] { RespawnResetValues(); });
    RegisterInvokable(kRespawnOnDeath, [this] { RespawnOnDeath(); });

    if (!LineUp()) return;
    FinalPositionBikes = 0;
    // Starts as counted behind the player, so the first time it takes the lead the player's
    // position grows by one.
    WorkOnce = true;
    AiDiffcultySetter = DifficultySetterForAi();
    // Profile 2 with an offset of 3 gets 23; an AIlevel outside 1 to 3 leaves `speed` alone.
    if (AIlevel >= 1 && AIlevel <= 3)
        speed = static_cast<float>(AiDiffcultySetter) + kLineUpBaseSpeed[AIlevel - 1];
}

void Bike_Controller_enemy::Start() {
    instance = engine::Ref<Bike_Controller_enemy>(this);
    StartCoroutine(kStart, FindFinishLine());
}

engine::Routine Bike_Controller_enemy::FindFinishLine() {
    co_await engine::Wait(kFinishLookupDelay);
    FinishLine = engine::GameObject::FindWithTag(Tags::Finish);
    const CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    // Without a finish line or start point FinalPoint keeps its value; while that is 0, AIonSpeed
    // treats the course share as 0.
    if (FinishLine && rig && rig->StartPoint) FinalPoint = Distance(*rig->StartPoint, *FinishLine);
}

void Bike_Controller_enemy::FixedUpdate() {
    const Bike_Body_script* playerBody = Bike_Body_script::instance.ptr();
    // Taken from the distances of an earlier step, since they are measured anew only further down.
    const float d = Lead();
    // True just when the lead and checkPosition disagree, that is, after a change of sides;
    // ranking stops once either completion flag is set.
    if (!EnemyRaceComplete() && ((d > 0.0f && checkPosition) || (d <= 0.0f && !checkPosition)) &&
        !(playerBody && playerBody->islevelComplete))
        GetPlayerPosition();

    const GameplayManager* race = GameplayManager::Instance.ptr();
    if (race && race->raceHasStarted) acceleration_increase_enemy();

    if (Rotation && rb)
        rb->AddTorque(kRotationTorqueFactor * rotation_speed * engine::Time::fixedDeltaTime());

    const CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    // Without a player object or start point the last measured distances stay in use.
    if (race && race->playerObject && rig && rig->StartPoint) {
        const engine::GameObject& player =
            playerBody && playerBody->bikeTransform ? *playerBody->bikeTransform : *race->playerObject;
        CurrentPlayer = Distance(*rig->StartPoint, player);
        EnemyDistance = Distance(*rig->StartPoint, gameObject());
        PlayerDistance = Distance(player, gameObject());
    }

    const int mode = EnemyMode();
    // Neither Missile Attack nor the line-up race updates the distance readouts here; the chase
    // and zone rules are skipped in the line-up race alone.
    if (mode != GameModes::kMissileAttack && mode != GameModes::kMultiplayer) DistanceReadouts();
    if (mode != GameModes::kMultiplayer) ChaseZonesAndLastStretch();

    // No spin carried from one step to the next: the bike turns only by contacts, joints and zones.
    if (rb) rb->SetAngularVelocity(0.0f);
}

// Sorts the opponent into three bands around the player. With the player at 100, above 130 is far
// ahead, below 70 is far behind, and in between both readouts go off.
void Bike_Controller_enemy::DistanceReadouts() {
    GamePlay* hud = GamePlay::ins.ptr();
    if (EnemyDistance > CurrentPlayer + kFarGap) {
        if (hud) {
            SetActive(hud->DistText1, true);
            SetActive(hud->DistText2, false);
            WriteDistance(hud->Distance, PlayerDistance);
        }
        // Once limits the drop to 15 to a single time, so later speed changes are not overwritten
        // by it.
        if (!Once && SpeedCount < kAccelZoneSpeedCount) {
            speed = kFarAheadSpeed;
            Once = true;
        }
        // After a chase has been started, the speed is held at 25 at every step spent far ahead,
        // which also replaces a 15 set just above.
        if (Once2 && SpeedCount < kAccelZoneSpeedCount) speed = kHeldSpeed;
    } else if (EnemyDistance < CurrentPlayer + kFarGap && hud) {
        SetActive(hud->DistText1, false);
    }

    if (EnemyDistance < CurrentPlayer - kFarGap) {
        if (hud) {
            SetActive(hud->DistText2, true);
            SetActive(hud->DistText1, false);
            WriteDistance(hud->Distance2, PlayerDistance);
        }
        // Once2 lets the chase start a single time, since no method here clears it; in the last
        // stretch it does not start.
        if (!Once2 && !LastStop) {
            Once2 = true;
            Chased = true;
        }
    } else if (EnemyDistance > CurrentPlayer - kFarGap && hud) {
        SetActive(hud->DistText2, false);
    }
}

// Applies three speed rules in rising priority. The chase and the acceleration zone each climb
// towards 35 by 15 a second, so either alone takes one second from 20, and the last stretch is
// handled last so that its 25 wins.
void Bike_Controller_enemy::ChaseZonesAndLastStretch() {
    const float step = engine::Time::deltaTime();
    if (Chased) {
        speed = engine::Mathf::MoveTowards(speed, kChaseSpeed, kChaseRate * step);
        SetActive(CylinderEffect, false);
        SetActive(BoostEffect, true);
        // The flame stays while the chase lasts and goes kBoostOffDelay after it ends.
        CancelInvoke(kBoostOff);
        Invoke(kBoostOff, kBoostOffDelay);
        // MoveTowards ends exactly on its target, so comparing floats for equality works here.
        if (speed == kChaseSpeed) Chased = false;
    }
    if (AccelTrigger) {
        SpeedCount = kAccelZoneSpeedCount;
        speed = engine::Mathf::MoveTowards(speed, kChaseSpeed, kChaseRate * step);
        if (speed == kChaseSpeed) AccelTrigger = false;
    }
    if (LastStop) {
        Chased = false;
        speed = kHeldSpeed;
        BoostOff();
    }
}

// Counts left from before would make a zone entered after a respawn look already touched, and its
// reaction would be missing.
void Bike_Controller_enemy::OnDisable() {
    contacts_.clear();
}

// --- Driving ---

void Bike_Controller_enemy::LerpAccel(float target) {
    // Moves a fraction of the gap per call, so it takes repeated calls to arrive: from 100 towards
    // 160, a 0.02 s step gives 106.
    accelration = engine::Mathf::Lerp(accelration, target, kAccelLerpRate * engine::Time::deltaTime());
}

void Bike_Controller_enemy::SmoothAccel(float x) {
    LerpAccel(x);
}

// BosstAble is the latch that lets AIonSpeed call this at every step of a stretch: the first call
// adds 3, the rest do nothing until the latch is set again.
void Bike_Controller_enemy::BumpUp() {
    if (!BosstAble) return;
    BosstAble = false;
    speed += kBump;
}

// Counterpart of BumpUp: takes the 3 back once, sets the latch and draws the gap at which CatchUp
// and LastStretch begin to boost.
void Bike_Controller_enemy::BumpDown(int low, int high) {
    if (BosstAble) return;
    speed -= kBump;
    BosstAble = true;
    RandDistance = EnemyRoll(low, high);
}

// RandDistance is how far behind the opponent must be: drawn as 30, a lead of -30 or less steers
// towards behindTarget and starts a boost if BosstAble allows it.
void Bike_Controller_enemy::CatchUp(float behindTarget, float otherwiseTarget) {
    if (Lead() <= static_cast<float>(-RandDistance)) {
        LerpAccel(behindTarget);
        if (BosstAble) BoostByenemy();
    } else {
        LerpAccel(otherwiseTarget);
    }
}

// With RandDistance 30, a lead of -30 or less eases towards 160 and may boost, from there up to
// -15 it only eases, and above -15 the value jumps to 160.
void Bike_Controller_enemy::LastStretch() {
    const float d = Lead();
    if (d <= static_cast<float>(-RandDistance)) {
        LerpAccel(160.0f);
        if (BosstAble) BoostByenemy();
    } else if (d <= static_cast<float>(-RandDistance / 2)) {
        LerpAccel(160.0f);
    } else {
        accelration = 160.0f;
    }
}

// Sets `accelration` by profile and share of the course, once per driven step. Distances are
// straight lines from the start: 30 of 400 is 7.5 percent, which in profile 1 asks for the bump
// and steers towards 155. An AIlevel outside 1 to 3 leaves `accelration` as it is.
void Bike_Controller_enemy::AIonSpeed() {
    // Share of the course in percent; before the finish line is measured the opponent is at the start.
    const float p = FinalPoint > 0.0f ? EnemyDistance / FinalPoint * 100.0f : 0.0f;
    switch (AIlevel) {
        case 1:
            if (p <= 3.0f) {
                LerpAccel(100.0f);
            } else if (p <= 10.0f) {
                BumpUp();
                LerpAccel(155.0f);
            } else if (p <= 20.0f) {
                BumpDown(28, 32);
                LerpAccel(165.0f);
            } else if (p <= 40.0f) {
                CatchUp(160.0f, 155.0f);
            } else if (p <= 80.0f) {
                LerpAccel(140.0f);
            } else {
                accelration = 140.0f;
            }
            break;
        case 2:
            if (p <= 3.0f) {
                LerpAccel(90.0f);
            } else if (p <= 10.0f) {
                LerpAccel(140.0f);
                BumpUp();
            } else if (p <= 40.0f) {
                LerpAccel(145.0f);
                // The smaller gap, 18 to 22, makes this profile start its catch-up boosts sooner
                // than profile 1 with its 28 to 32.
                BumpDown(18, 22);
            } else if (p <= 90.0f) {
                CatchUp(160.0f, 155.0f);
            } else {
                LerpAccel(155.0f);
            }
            break;
        case 3:
            if (p <= 3.0f) {
                LerpAccel(80.0f);
                BumpUp();
            } else if (p <= 10.0f) {
                LerpAccel(120.0f);
                BumpDown(28, 32);
            } else if (p <= 20.0f) {
                LerpAccel(160.0f);
            } else if (p <= 40.0f) {
                LerpAccel(165.0f);
            } else if (p <= 80.0f) {
                LerpAccel(160.0f);
            } else {
                LastStretch();
            }
            break;
        default:
            break;
    }
}

// Turns `speed` and `accelration` into a motor speed for both wheels; FixedUpdate calls it only
// once the race has started.
void Bike_Controller_enemy::acceleration_increase_enemy() {
    AIonSpeed();
    if (!LineUp()) {
        if (accelration <= maxspeed)
            accelration += kAccelRamp * engine::Time::deltaTime();
        else
            accelration = maxspeed;
    }
    // The target is the negated product: speed 20 and accelration 150 aim at -3000. A 0.02 s step
    // closes 0.3 of the gap, which keeps the motor from jumping when `speed` changes at once.
    movement = engine::Mathf::Lerp(movement, -(speed * accelration),
                                   kMotorLerpRate * engine::Time::fixedDeltaTime());
    motor = {movement, kMotorTorque};
    for (const engine::Ref<engine::WheelJoint2D>& tyre : {F_Tyre, R_Tyre}) {
        if (!tyre) continue;
        // A wheel body with frozen rotation could not turn under the motor, so the freeze is
        // lifted first.
        if (engine::Rigidbody2D* wheel = tyre->connectedBody().get())
            wheel->SetConstraints(WithoutRotationFreeze(wheel->constraints()));
        tyre->SetUseMotor(true);
        tyre->SetMotor(motor);
    }
}

void Bike_Controller_enemy::SetBoostVisuals(bool on) {
    engine::Transform& t = transform();
    for (int child : {0, 1})
        if (child < t.childCount()) t.GetChild(child).gameObject().SetActive(on);
}

void Bike_Controller_enemy::SetEnemyBoostSound(bool on) {
    if (CameraFollow2D* rig = CameraFollow2D::instance.ptr()) SetActive(rig->boostsoundEnemy, on);
}

// Adds 3 to the speed for 4 s. Clearing the latch keeps CatchUp and LastStretch from starting
// another boost before disableBoost has taken it off.
void Bike_Controller_enemy::BoostByenemy() {
    BosstAble = false;
    SetBoostVisuals(true);
    if (!LineUp()) SetEnemyBoostSound(true);
    speed += kBump;
    Invoke(kDisableBoost, kBoostSeconds);
}

void Bike_Controller_enemy::disableBoost() {
    SetBoostVisuals(false);
    if (!LineUp()) SetEnemyBoostSound(false);
    BosstAble = true;
    speed -= kBump;
}

void Bike_Controller_enemy::BoostOff() {
    SetActive(CylinderEffect, true);
    SetActive(BoostEffect, false);
}

void Bike_Controller_enemy::RotationOff() {
    Rotation = false;
}

void Bike_Controller_enemy::EnemyBikeOff() {
    if (GameplayManager::LivesLeft == GameplayManager::kFreshLives) SetDistanceReadouts(false, false);
}

// --- Zones and contacts ---

void Bike_Controller_enemy::Zone(const engine::GameObject& zone) {
    const std::string& tag = zone.tag;
    if (tag == Tags::EnemyAccelOn) {
        // Up to 25 the speed climbs in ChaseZonesAndLastStretch; above that it is set to 35
        // straight away.
        if (speed <= kHeldSpeed)
            AccelTrigger = true;
        else
            speed = kChaseSpeed;
    } else if (tag == Tags::EnemyAccelOff) {
        AccelTrigger = false;
        speed = kHeldSpeed;
    } else if (tag == Tags::EnemyRotate || tag == Tags::EnemyHalfRotate) {
        // At more than 25 the zone does nothing, not even extend a turn already running.
        if (speed > kRotationMaxSpeed) return;
        Rotation = true;
        Invoke(kRotationOff, tag == Tags::EnemyRotate ? kRotationSeconds : kHalfRotationSeconds);
    } else if (tag == Tags::massincrease || tag == Tags::massdef) {
        if (!front_wheel) return;
        if (auto* wheel = front_wheel->GetComponent<engine::Rigidbody2D>())
            wheel->SetMass(tag == Tags::massincrease ? kHeavyFrontWheel : kNormalFrontWheel);
    } else if (tag == Tags::Finish) {
        Finish();
    }
}

// Does nothing once LevelManager reports completion, so a later opponent cannot change the result.
// `once` keeps several contacts with the line from counting this bike more than once.
void Bike_Controller_enemy::Finish() {
    if (EnemyRaceComplete()) return;
    if (!once) {
        once = true;
        FinalPositionBikes = FinalPositionBikes + 1;
    }
    RaceResult = kOpponentWon;
    RaceEnd = true;
    SetDistanceReadouts(false, false);
    if (GameplayManager::LivesLeft == GameplayManager::kFreshLives) Invoke(kEnemyBikeOff, kEnemyBikeOffDelay);
}

// Counts the open contacts with one collider; a new key starts at 0. If two parts of the bike
// enter one zone the count goes 1, 2 and only the first is acted on; the zone acts again after
// both have left.
bool Bike_Controller_enemy::FirstContact(const engine::Object& other) {
    return contacts_[EnemyKey(other)]++ == 0;
}

void Bike_Controller_enemy::LastContact(const engine::Object& other) {
    const auto it = contacts_.find(EnemyKey(other));
    // An exit with no entry on record, as after OnDisable cleared the map, is ignored.
    if (it != contacts_.end() && --it->second <= 0) contacts_.erase(it);
}

// A rear attack counts only through a trigger; front attacks and rockets count either way.
void Bike_Controller_enemy::Attacked(const engine::GameObject& by, bool trigger) {
    if (by.CompareTag(Tags::PlayerFrAttack))
        FrontHit();
    else if (by.CompareTag(Tags::Rocket))
        RocketHit();
    else if (trigger && by.CompareTag(Tags::PlayerBkAttack))
        RearHit();
}

void Bike_Controller_enemy::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!FirstContact(other)) return;
    Zone(other.gameObject());
    Attacked(other.gameObject(), true);
}

void Bike_Controller_enemy::OnTriggerExit2D(engine::Collider2D& other) {
    LastContact(other);
}

void Bike_Controller_enemy::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider || !FirstContact(*collision.collider)) return;
    Attacked(collision.collider->gameObject(), false);
}

void Bike_Controller_enemy::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (collision.collider) LastContact(*collision.collider);
}

// --- Hit reactions ---

void Bike_Controller_enemy::HitSound() {
    CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    if (!rig) return;
    PlayOnce(rig->bike_Hit_Attack, rig->bike_Hit);
    PlayOnce(rig->enemy_Destroy, rig->enemy_deth);
}

void Bike_Controller_enemy::HardShake() {
    CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    if (rig && rig->Maincam)
        if (auto* shake = rig->Maincam->gameObject().GetComponent<Camera_Shake>()) shake->SetEnabled(true);
    if (Camera_Shake::instance) Camera_Shake::instance->Shake_value_level3();
    Invoke(kShakeScript_off, kShakeOffDelay);
}

void Bike_Controller_enemy::ShakeScript_off() {
    CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    if (rig && rig->Maincam)
        if (auto* shake = rig->Maincam->gameObject().GetComponent<Camera_Shake>()) shake->SetEnabled(false);
}

// The boost visuals and sound started here have no timer of their own; NormalSpeed, which FrontHit
// schedules, switches them off.
void Bike_Controller_enemy::ShowOpponentEmoji(bool withBoost) {
    if (!Emojis.empty())
        EmojiShown = Emojis[static_cast<size_t>(EnemyRoll(0, static_cast<int>(Emojis.size()) - 1))];
    SetActive(EmojiSprite, true);
    Invoke(kEmojiOff, kEmojiSeconds);
    if (withBoost && InMode(GameModes::kMissileAttack)) {
        SetBoostVisuals(true);
        SetEnemyBoostSound(true);
    }
}

void Bike_Controller_enemy::emojiOff() {
    SetActive(EmojiSprite, false);
}

void Bike_Controller_enemy::PlayerEmoji() {
    Bike_Body_script* body = Bike_Body_script::instance.ptr();
    if (!body) return;
    body->ShowEmoji();
    if (!body->PEmojisList.empty())
        body->P_EmojiShown = body->PEmojisList[static_cast<size_t>(
            EnemyRoll(0, static_cast<int>(body->PEmojisList.size()) - 1))];
    SetActive(body->P_Emoji, true);
}

void Bike_Controller_enemy::CountEventKill() {
    const int event = MainManager::EventChanger;
    if (event < 0 || event > 2) return;
    PrefKeys::CrushingEnemy.Add(1);
    if (CameraFollow2D::instance) CameraFollow2D::instance->TasksOnEve();
}

// Shared by destruction and rocket damage. The blast state is set before the blast is shown, and
// `into` ends up empty when no blast is free.
void Bike_Controller_enemy::Blast(engine::Ref<engine::GameObject>& into) {
    if (CameraFollow2D::instance) CameraFollow2D::instance->ShakeOnOppoDie();
    if (BombEffectPooler::instance) BombEffectPooler::instance->SetBlastState(BombEffectPooler::kEnemyBlast);
    GamePlayAudioManager::PlayInScene(RaceSounds::ExplosionSoundGround);
    into = BombEffectPooler::ShowBlast(transform());
}

void Bike_Controller_enemy::HidePip(int pip) {
    SetActive(HealthBar[static_cast<size_t>(pip)], false);
}

// OppoHealth counts upwards, from -2 to 1, and the pip to hide is the old value without its sign.
// From -2 it takes three hits to reach 1, and the fourth destroys the opponent. Each hit it
// survives raises its speed to 50 or 55 until NormalSpeed sets 20.
void Bike_Controller_enemy::FrontHit() {
    switch (OppoHealth) {
        case -2:
            OppoHealth = -1;
            HitSound();
            HidePip(2);
            PlayerSpeedBack();
            HardShake();
            speed = kHardSurgeSpeed;
            CrushHim();
            ShowOpponentEmoji(true);
            Invoke(kNormalSpeed, 2.0f);
            return;
        case -1:
            OppoHealth = 0;
            HitSound();
            HidePip(1);
            ShowOpponentEmoji(false);
            CrushHim();
            PlayerSpeedBack();
            HardShake();
            speed = kSurgeSpeed;
            Invoke(kNormalSpeed, 1.5f);
            return;
        case 0:
            OppoHealth = 1;
            HitSound();
            HidePip(0);
            HardShake();
            ShowOpponentEmoji(true);
            CrushHim();
            PlayerSpeedBack();
            speed = kSurgeSpeed;
            Invoke(kNormalSpeed, 2.5f);
            return;
        default:
            break;
    }
    if (OppoHealth < 1) return;
    // Destroyed. With no blast free the opponent still goes: only the explosion is missing.
    CountEventKill();
    // Shown while this transform is still in place, before AfterEffect passes the bike on for
    // removal.
    Blast(Bombobj);
    AfterEffect();
    PlayerEmoji();
    EnemyHit();
}

// SpeedBackfor keeps further hits within 0.3 s from restarting the slow-down, but each one still
// counts. PlayerHealth counts hits taken, upwards, and at kRearHitsToWreck the rider fails.
void Bike_Controller_enemy::RearHit() {
    if (!SpeedBackfor) {
        speed = kRearHitSpeed;
        Invoke(kSpeedBack, kSpeedBackDelay);
        SpeedBackfor = true;
    }
    PlayerHealth += 1;
    if (PlayerHealth >= kRearHitsToWreck) {
        if (Rider::instance) Rider::instance->FailFromAttack();
    } else if (EnemyRoll(0, 1) == 0 && !GamePlayAudioManager::PlayingInScene(RaceSounds::WeAreUnderAttack) &&
               !GamePlayAudioManager::PlayingInScene(RaceSounds::SaveYourself)) {
        // One warning at a time: not over itself, nor over the other voice line.
        GamePlayAudioManager::PlayInScene(RaceSounds::WeAreUnderAttack);
    }
    HitSound();
    HardShake();
}

// Damages without the speed surge of FrontHit. At OppoHealth 1 the opponent is destroyed: in the
// line-up race KillEnemy schedules its return, in other modes AfterEffect passes it on for
// removal.
void Bike_Controller_enemy::RocketHit() {
    if (OppoHealth == 1) {
        CountEventKill();
        Blast(obj);
        if (LineUp()) {
            KillEnemy();
            if (CameraFollow2D::instance) CameraFollow2D::instance->closest = nullptr;
        } else {
            AfterEffect();
        }
        EnemyHit();
    } else if (OppoHealth >= -2 && OppoHealth <= 0) {
        // 0 → 1 loses pip 0, −1 → 0 pip 1, −2 → −1 pip 2.
        HidePip(-OppoHealth);
        OppoHealth += 1;
        Blast(obj);
        if (CameraFollow2D::instance) CameraFollow2D::instance->closest = nullptr;
        CrushHim();
    }
    if (CameraFollow2D* rig = CameraFollow2D::instance.ptr(); rig && rig->rocket_Attack)
        rig->rocket_Attack->Stop();
}

void Bike_Controller_enemy::EnemyHit() {
    HitBanner(kDestroyBanners);
}

void Bike_Controller_enemy::CrushHim() {
    HitBanner(kDamageBanners);
}

void Bike_Controller_enemy::AfterEffect() {
    if (gameObject().activeInHierarchy()) {
        // Unparented before the root goes to RemoveSpecificBike, so the wheels and the body sprite
        // are no longer part of what is handed over.
        for (const engine::Ref<engine::GameObject>& part : {fr_Wheel, rr_Wheel, BodySprite}) {
            if (!part) continue;
            part->transform().SetParent(nullptr);
            part->SetActive(true);
        }
    }
    engine::Transform* root = &transform();
    while (root->parent()) root = root->parent();
    if (GameplayManager::Instance) GameplayManager::Instance->RemoveSpecificBike(root->gameObject());
}

// Used in the line-up race: the opponent is switched off and due back 0.6 s later, so the delayed
// calls have to run while its object is inactive.
void Bike_Controller_enemy::KillEnemy() {
    LerpAccel(0.0f);
    gameObject().SetActive(false);
    if (Lead() > 0.0f) Invoke(kRespawnResetValues, kRespawnDelay);
    Invoke(kRespawnOnDeath, kRespawnDelay);
}

void Bike_Controller_enemy::RespawnResetValues() {
    if (Lead() > 0.0f) return;
    // Counts the opponent as ahead, so the next step with a lead of 0 or less takes one off the
    // player's position.
    checkPosition = false;
    WorkOnce = false;
}

// Health restarts by profile: 1 is destroyed by the next hit, 2 by the second and 3 by the third,
// and the pips shown again match the hits it survives.
void Bike_Controller_enemy::RespawnOnDeath() {
    switch (AIlevel) {
        case 1:
            OppoHealth = 1;
            break;
        case 2:
            SetActive(HealthBar[0], true);
            OppoHealth = 0;
            break;
        case 3:
            SetActive(HealthBar[0], true);
            SetActive(HealthBar[1], true);
            OppoHealth = -1;
            break;
        default:
            break;
    }
    LerpAccel(kRespawnAccel);
    const engine::Vector2 up = transform().up();
    // Lifted before it is switched on; for an upright bike the shift is (0, 3).
    transform().Translate({up.x * kRespawnLift, up.y * kRespawnLift, 0.0f});
    gameObject().SetActive(true);
}

// Ends the surge of a front hit. The visuals are touched only in Missile Attack, the mode in which
// ShowOpponentEmoji turns them on.
void Bike_Controller_enemy::NormalSpeed() {
    speed = kAfterSurgeSpeed;
    if (!InMode(GameModes::kMissileAttack)) return;
    SetBoostVisuals(false);
    SetEnemyBoostSound(false);
}

// Ends the slow-down of a rear hit for both bikes and lets the next hit start a new one.
void Bike_Controller_enemy::SpeedBack() {
    speed = kHeldSpeed;
    if (Bike_Controller::instance) Bike_Controller::instance->movement = kPlayerRecoveredSpeed;
    SpeedBackfor = false;
}

void Bike_Controller_enemy::PlayerSpeedBack() {
    if (Bike_Controller::instance) Bike_Controller::instance->movement = kPlayerHeldSpeed;
}

void Bike_Controller_enemy::MissileShootEnemy() {
    MissilePoolerEnemy* pool = MissilePoolerEnemy::instance.ptr();
    engine::GameObject* missile = pool ? pool->GetPooledObject() : nullptr;
    if (!missile) return;
    missileObj = missile;
    // Placed and turned first, so the missile is already in position when it becomes active.
    missile->transform().SetPosition(transform().position());
    missile->transform().SetEulerZ(transform().eulerZ());
    missile->SetActive(true);
}
