#pragma once
// A computer opponent's driver. The opponent does not steer or read the terrain: every physics step it
// sets one motor speed on both wheels, −(`speed` × `accelration`), from a per-opponent multiplier and
// an acceleration that follows a schedule keyed to the opponent's share of the course, and it reacts
// to tagged zones. Rubber-band rules slow an opponent far ahead and boost one fallen behind. In the
// line-up race the multiplier comes from a difficulty offset that follows the player's streaks, and the
// opponents keep the player's rank. It also takes the player's attacks: front hits and rockets cost it
// health, contact with the player's back costs the player one of five hits.
//
// The object it drives: the component sits on the opponent's root ("OpponentBike") with its rigid body,
// a solid chassis and a trigger sensor over bike and rider. Children 0 and 1 are the boost visuals.
// `F_Tyre` and `R_Tyre` are wheel joints (engine::WheelJoint2D, on the body, connected to the wheels)
// whose NEGATIVE motor speed drives the bike forward (+x), as the joint's convention gives for a bike
// facing right. All distances are straight lines from `CameraFollow2D::StartPoint`.
//
// Delayed calls by name (scaled time) are the k… constants below; destroying the opponent cancels all
// of its pending ones (the engine ends them with the component).
//
// One touch is one hit: the player's attack collider or rocket may overlap several of the opponent's
// colliders at once (chassis, sensor, rider), and only the first of them counts.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Routine.h"
#include "core/Sprite.h"
#include "core/Statics.h"
#include "physics/Joint2D.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class WheelJoint2D;
struct Collision2D;
}  // namespace engine

class Bike_Controller_enemy final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kStart = "Start";
    static constexpr std::string_view kBoostOff = "BoostOff";
    static constexpr std::string_view kDisableBoost = "disableBoost";
    static constexpr std::string_view kRotationOff = "RotationOff";
    static constexpr std::string_view kEnemyBikeOff = "EnemyBikeOff";
    static constexpr std::string_view kPositionTextUpdate = "PositionTextUpdate";
    static constexpr std::string_view kNormalSpeed = "NormalSpeed";
    static constexpr std::string_view kSpeedBack = "SpeedBack";
    static constexpr std::string_view kPlayerSpeedBack = "PlayerSpeedBack";
    static constexpr std::string_view kEmojiOff = "emojiOff";
    static constexpr std::string_view kShakeScript_off = "ShakeScript_off";
    static constexpr std::string_view kRespawnResetValues = "RespawnResetValues";
    static constexpr std::string_view kRespawnOnDeath = "RespawnOnDeath";

    static constexpr int kPlayerWon = 1;
    static constexpr int kOpponentWon = 2;
    /// Rear hits one opponent deals before the rider is wrecked.
    static constexpr int kRearHitsToWreck = 5;
    /// Player motor speeds: held after a front hit, restored by a rear hit's recovery.
    static constexpr float kPlayerHeldSpeed = 2500.0f;
    static constexpr float kPlayerRecoveredSpeed = 3500.0f;
    /// Torque cap of both wheel motors (N·m).
    static constexpr float kMotorTorque = 50000.0f;

    // --- Difficulty, ranking ---
    /// Applies the line-up streaks to `AiDiffcultySetter` (integer arithmetic, a zero divisor gives 0),
    /// stores max(offset, 0) in "AILevel" and returns the stored value.
    static int DifficultySetterForAi();
    /// `position` followed by its rank suffix ("st", "nd", "rd", "th") as the rank read-out shows it.
    static std::string PositionText(int position);

    // --- Driving ---
    /// Waits 0.5 s, finds the object tagged "Finish" and measures `FinalPoint` to it.
    engine::Routine FindFinishLine();
    /// The acceleration schedule by profile (`AIlevel`) and share of the course.
    void AIonSpeed();
    /// Schedule, the ramp of `accelration` (outside the line-up race) and the wheel motors.
    void acceleration_increase_enemy();
    /// `accelration` one step towards `x` (factor 5 × frame time). Nothing calls it.
    void SmoothAccel(float x);
    /// Catch-up boost: +3 speed and the boost visuals for 4 s.
    void BoostByenemy();
    void disableBoost();
    /// Exhaust on, boost flame off.
    void BoostOff();
    void RotationOff();
    /// 4 s after an opponent finished with the free respawn unused: hides the distance read-outs.
    void EnemyBikeOff();
    /// Moves the player's rank when this opponent and the player changed order.
    void GetPlayerPosition();
    /// Writes the rank into `CameraFollow2D::PlayerPositionText` (line-up race only).
    void PositionTextUpdate();

    // --- Contact and attacks ---
    /// The player's front attack reached this opponent: damage, or destroy at `OppoHealth` 1.
    void FrontHit();
    /// This opponent reached the player's back attack collider.
    void RearHit();
    /// A player rocket hit this opponent.
    void RocketHit();
    /// Banner for a destroyed opponent (may be none).
    void EnemyHit();
    /// Banner for a damaged opponent (may be none).
    void CrushHim();
    /// Non-respawning death: the debris stays, the opponent's root is removed from the race.
    void AfterEffect();
    /// Line-up death: inactive, respawned 0.6 s later.
    void KillEnemy();
    void RespawnOnDeath();
    void RespawnResetValues();
    /// After a front hit's surge: speed 20 (and the boost visuals off in Missile Attack).
    void NormalSpeed();
    /// End of a rear-hit slow-down: opponent speed 25, player motor 3500.
    void SpeedBack();
    void emojiOff();
    /// Disables the shake component on the main camera.
    void ShakeScript_off();
    /// Holds the player's motor speed at 2500.
    void PlayerSpeedBack();
    /// Fires one opponent missile from the pool, at this opponent's pose. Nothing calls it.
    void MissileShootEnemy();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;

    // --- Statics (they live as long as the app runs) ---
    /// The last opponent that started.
    static inline engine::Static<engine::Ref<Bike_Controller_enemy>> instance;
    /// kPlayerWon or less: the player beat the registered opponent; kOpponentWon: an opponent finished
    /// first (also written when a race opponent is created: the race is not decided yet).
    static inline engine::Static<int> RaceResult{0};
    /// Line-up difficulty offset; not reloaded from "AILevel" at start-up.
    static inline engine::Static<int> AiDiffcultySetter{1};
    /// Line-up race streaks, updated when the player finishes: races won and lost in a row.
    static inline engine::Static<int> constantWins{0};
    static inline engine::Static<int> constantLosses{0};
    /// Opponents that finished (reset when a line-up opponent is created).
    static inline engine::Static<int> FinalPositionBikes{0};

    // --- Template values ---
    /// Behaviour profile, 1–3.
    int AIlevel = 1;
    /// Motor-speed multiplier (set from the difficulty in the line-up race).
    float speed = 0.0f;
    /// Scheduled acceleration.
    float accelration = 0.0f;
    /// Cap of `accelration` outside the line-up race.
    float maxspeed = 0.0f;
    /// Health steps counting up to 1; a front hit or rocket at 1 destroys the opponent. Hits to
    /// destroy: 1 → one, 0 → two, −1 → three, −2 → four.
    int OppoHealth = 1;
    /// Which opponent look the renderer draws (index into the opponent looks).
    int look = 0;
    /// Front and rear wheel joints; both drive.
    engine::Ref<engine::WheelJoint2D> F_Tyre;
    engine::Ref<engine::WheelJoint2D> R_Tyre;
    /// The opponent's body.
    engine::Ref<engine::Rigidbody2D> rb;
    /// Front wheel (the mass zones set its mass).
    engine::Ref<engine::GameObject> front_wheel;
    /// Catch-up boost flame and the normal exhaust.
    engine::Ref<engine::GameObject> BoostEffect;
    engine::Ref<engine::GameObject> CylinderEffect;
    /// Health pips 0–2: pip 2 goes at −2 → −1, pip 1 at −1 → 0, pip 0 at 0 → 1.
    std::array<engine::Ref<engine::GameObject>, 3> HealthBar;
    /// The emoji bubble (shown and hidden), its 6 pictures, and the one it shows now (the renderer
    /// draws the bubble with it).
    engine::Ref<engine::GameObject> EmojiSprite;
    std::vector<engine::Sprite> Emojis;
    engine::Sprite EmojiShown;
    /// The visual parts that become debris (hidden until AfterEffect shows them).
    engine::Ref<engine::GameObject> fr_Wheel;
    engine::Ref<engine::GameObject> rr_Wheel;
    engine::Ref<engine::GameObject> BodySprite;

    // --- Working state ---
    /// Current wheel-motor speed (degrees per second; negative drives forward).
    float movement = 0.0f;
    /// The last motor given to both wheels.
    engine::JointMotor2D motor{0.0f, 0.0f};
    /// Torque base of the rotation zones.
    float rotation_speed = 15.0f;
    /// A rotation zone is active.
    bool Rotation = false;
    /// Straight-line distances: start → player, start → this opponent, player → this opponent, start →
    /// finish line.
    float CurrentPlayer = 0.0f;
    float EnemyDistance = 0.0f;
    float PlayerDistance = 0.0f;
    float FinalPoint = 0.0f;
    /// The object tagged "Finish".
    engine::Ref<engine::GameObject> FinishLine;
    /// A +3 speed bump may be taken.
    bool BosstAble = true;
    /// How far behind the player (units) triggers the catch-up boost.
    int RandDistance = 0;
    /// Rubber-band and zone state.
    bool Once = false;
    bool Once2 = false;
    bool Chased = false;
    bool AccelTrigger = false;
    /// The player passed the level's last gate: no more chasing, the run-in speed.
    bool LastStop = false;
    /// 3 after an acceleration zone: no far-ahead slow-down any more.
    int SpeedCount = 0;
    /// Ranking: watch for this opponent getting ahead (true) or the player getting ahead (false);
    /// this opponent is counted as behind the player.
    bool checkPosition = true;
    bool WorkOnce = false;
    /// The finish was counted; this opponent crossed the finish line.
    bool once = false;
    bool RaceEnd = false;
    /// Rear hits this opponent dealt the player (never reset).
    int PlayerHealth = 0;
    /// A rear-hit slow-down is running.
    bool SpeedBackfor = false;
    /// Blasts taken from the pool (front-hit destroy, rocket hit) and the last opponent missile.
    engine::Ref<engine::GameObject> Bombobj;
    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::GameObject> missileObj;

private:
    /// The line-up race (mode 7) is being played.
    static bool LineUp();
    /// d: how much farther from the start this opponent is than the player (positive: ahead), by the
    /// last measured distances.
    float Lead() const;
    /// `accelration` one step towards `target` (factor 5 × frame time).
    void LerpAccel(float target);
    // Schedule steps: +3 speed while a bump may be taken; −3 and a new catch-up distance from
    // [low, high]; the catch-up boost when far enough behind; the profile-3 last stretch.
    void BumpUp();
    void BumpDown(int low, int high);
    void CatchUp(float behindTarget, float otherwiseTarget);
    void LastStretch();
    /// Distance read-outs and the far-ahead / far-behind rubber band.
    void DistanceReadouts();
    void ChaseZonesAndLastStretch();
    /// A driving zone (or the finish) was entered.
    void Zone(const engine::GameObject& zone);
    void Finish();
    /// The player's front attack, back attack or rocket touched this opponent.
    void Attacked(const engine::GameObject& by, bool trigger);
    /// Counts the overlap of `other` with this opponent's colliders; true for the first of them.
    bool FirstContact(const engine::Object& other);
    void LastContact(const engine::Object& other);
    /// Children 0 and 1.
    void SetBoostVisuals(bool on);
    void SetEnemyBoostSound(bool on);
    void HitSound();
    void HardShake();
    /// The opponent's emoji bubble for 3 s; `withBoost`: in Missile Attack also the boost visuals.
    void ShowOpponentEmoji(bool withBoost);
    void PlayerEmoji();
    /// A destroyed opponent counts for the featured event's crushing task.
    void CountEventKill();
    /// Death shake and explosion sound, and a blast from the pool at this opponent's pose (kept in
    /// `into`; none when the pool is empty).
    void Blast(engine::Ref<engine::GameObject>& into);
    void HidePip(int pip);

    /// Own colliders overlapping or touching each other collider, by the other collider's id.
    std::map<uint64_t, int> contacts_;
};
