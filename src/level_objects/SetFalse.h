#pragma once
// A mine, ramp or opponent spawner the bike runs into. What touching it does is level data (flags):
// the object may throw itself (AddOn, at most once; with Explose also a blast, a sound and a camera
// shake), push itself upwards until it meets a "Pushup_Stop" object, show or hide its sprite, vanish
// (a one-shot trigger), and, as a spawner, release one opponent: in the line-up race an opponent of
// the class AIGenerator exactly at OppoBikePosition, in the other modes the Missile Attack template
// OppoBikeNumber 5 units above it.
//
// Delayed calls by name (scaled time): "PushUpForce" (repeating), "Disable" (bound by level data).
// They end with the component.

#include <string_view>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

class SetFalse final : public engine::Behaviour {
public:
    // Delayed calls by name.
    static constexpr std::string_view kPushUpForce = "PushUpForce";
    static constexpr std::string_view kDisable = "Disable";

    /// The upward push (N) of each PushUpForce, its first call and its rate (scaled seconds).
    static constexpr engine::Vector2 kPushUpThrust{0.0f, 50000.0f};
    static constexpr float kPushUpDelay = 0.01f;
    static constexpr float kPushUpRate = 0.05f;
    /// Outside the line-up race an opponent is released this far above OppoBikePosition (units).
    static constexpr float kSpawnLift = 5.0f;
    /// Template index ranges of the line-up classes 1, 2, 3 (inclusive); 6 and 13 are never drawn.
    struct IndexRange {
        int first;
        int last;
    };
    static constexpr IndexRange kLineUpClasses[] = {{0, 5}, {7, 12}, {14, 18}};

    /// Throws the object once: impulse (VecX, VecY) and impulse torque Torquethrust. With Explose
    /// also the sprite hidden, a blast, "ExplosionSoundGround" and (unless ShakeOnExplode) a camera
    /// shake; with no blast free it stops after the impulse and may fire again.
    void AddOn();
    /// One upward push while `isPushingup` and `NowPush`.
    void PushUpForce();
    /// Line-up race: draws `OppoBikeNumber` from the range of the class `AIGenerator` (1–3; any other
    /// value: nothing), then ActivateBike.
    void GenerateAiClass();
    /// Creates template `OppoBikeNumber` of the Missile Attack list at OppoBikePosition, unrotated,
    /// and adds it to the race's opponents.
    void ActivateBike();
    /// Shows a blast at the object (bound by level data).
    void OnFailBlast();
    /// Hides the last blast shown (bound by level data).
    void Disable();

    /// Registers the delayed calls.
    void Awake() override;
    /// Takes the rigid body.
    void Start() override;
    /// The player ("Player"): the reactions above. "Pushup_Stop": the push ends, the body frozen.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The mine's sprite.
    engine::Ref<engine::GameObject> BombImage;
    /// Where an opponent is released.
    engine::Ref<engine::GameObject> OppoBikePosition;
    /// Index into GameplayManager's `enemyForMissileAttack.enemyBikes`.
    int OppoBikeNumber = 0;
    /// Opponent class for the line-up race (1–3).
    int AIGenerator = 0;
    /// The last blast shown.
    engine::Ref<engine::GameObject> obj;
    /// Touching it throws it (AddOn).
    bool AdForceChk = false;
    /// AddOn has fired.
    bool Once = false;
    /// Touching it shows the sprite.
    bool Active = false;
    /// It pushes itself upwards once touched; NowPush: the push is on.
    bool isPushingup = false;
    bool NowPush = false;
    /// Set: no camera shake when it explodes.
    bool ShakeOnExplode = false;
    /// A pushing or "disable"-tagged object hides its sprite when touched.
    bool offObject = false;
    /// A spawner that has not released its opponent yet.
    bool OppoActive = false;
    /// AddOn explodes.
    bool Explose = false;
    /// Its own body.
    engine::Ref<engine::Rigidbody2D> rb2D;
    /// AddOn's impulse torque (N·m·s) and impulse (N·s).
    float Torquethrust = -1000.0f;
    float VecX = 0.0f;
    float VecY = 0.0f;
    // Declared, with no behaviour.
    float thrust = 1000.0f;

private:
    /// Creates Missile Attack template `templateIndex` at `at`, unrotated, and adds it to the race's
    /// opponents; an index the list lacks is logged and nothing is created.
    void Release(int templateIndex, const engine::Vector3& at);
    void OnPlayerEnter();
};
