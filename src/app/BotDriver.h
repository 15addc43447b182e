#pragma once
// A driver for the player bike that presses the HUD's buttons the way a steady player would, for
// headless runs and tests: accelerate by default, rotate back or forward to keep the body within a
// band around the slope of the ground below it (in the air: of the ground ahead, where it will land),
// plant the driven rear wheel when only the front touches, and ease off the throttle on steep
// descents and when airborne nose-down. It only calls GamePlay's press and release operations, so it drives
// exactly the controls a person has.
//
// In Missile Attack it also fires a rocket (the HUD's missile button) when an opponent is near ahead
// and a missile is in hand, one shot at a time so that a rocket can reach its target first.
//
// Add it to any object of the gameplay scene; it drives whatever `Bike_Controller::instance` is and
// lets go of every button once the race is finished.

#include <optional>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

class Bike_Controller;

namespace app {

class BotDriver final : public engine::Behaviour {
public:
    /// What the bot wants held this frame.
    struct Buttons {
        bool forward = false;
        bool back = false;   ///< rotate back (nose up)
        bool front = false;  ///< rotate forward (nose down)
        bool operator==(const Buttons&) const = default;
    };
    /// What the bot sees of the bike (degrees counter-clockwise; units per second).
    struct View {
        float bodyAngle = 0.0f;      ///< body rotation, wrapped to (-180, 180]
        float groundAngle = 0.0f;    ///< slope of the ground under the bike
        bool groundBelow = false;    ///< a ground surface was found under the bike
        bool rearGrounded = false;   ///< the rear wheel touches the ground
        bool frontGrounded = false;  ///< the front wheel touches the ground
        float speedX = 0.0f;
        float heightAboveGround = 0.0f;
    };

    /// The decision for one frame: a pure function of what the bot sees.
    static Buttons Decide(const View& view);

    /// Opponents this far ahead of the bike at most (units, along x) are in reach of a rocket ...
    static constexpr float kFireReach = 40.0f;
    /// ... and at least this far: closer, the blast and the wreck it leaves land on the bike itself.
    static constexpr float kFireMinReach = 10.0f;
    /// ... and at most this far above or below it.
    static constexpr float kFireHeight = 12.0f;
    /// The least time between two shots (s): a rocket's homing turn and some of its flight.
    static constexpr float kShotInterval = 1.0f;
    /// What the bot sees for a shot.
    struct Aim {
        int missiles = 0;  ///< missiles in hand
        /// Offset (units) from the bike to the nearest opponent ahead of it; none: no opponent ahead.
        std::optional<engine::Vector2> nearestAhead;
        float sinceShot = kShotInterval;  ///< seconds since the bot's last shot
    };
    /// Whether to fire now: a pure function of what the bot sees.
    static bool Fire(const Aim& aim);

    void Start() override;

    /// The bike the bot drives this frame: Bike_Controller::instance with its body, while its race
    /// is not finished; nullptr otherwise. Only then does the bot look at the world (a raycast).
    static Bike_Controller* DrivenBike();

    void Update() override;
    void OnDisable() override;

private:
    /// Presses and releases through the HUD so that only changes reach it.
    static void Apply(const Buttons& wanted);
    /// Missile Attack: fires through the HUD when Fire says so.
    void Shoot(const engine::Vector2& bikeAt);

    std::optional<double> lastShot_;  // game time of the last shot
    bool missileAttack_ = false;      // the scene's mode, read once: a driver lives in one scene
};

/// Keeps one bot driver in each gameplay scene: attaches it once the scene's race exists, and again
/// once a scene change (the next level, a retry, another mode) has taken the last one away. Cheap
/// enough to ask every frame.
class BotSeat final {
public:
    /// Attaches a driver when a race is in the scene and this seat's driver is gone.
    void Fill();

private:
    engine::Ref<BotDriver> driver_;
};

}  // namespace app
