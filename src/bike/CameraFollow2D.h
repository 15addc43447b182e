#pragma once
// The gameplay scene's camera rig: follows a target (the player bike; the rider's ragdoll after a
// crash; the finish line at the end) with a smoothed offset, sets the zoom from the static camera
// mode, holds the scene references the race code shares (start point, texts, effects, hit sounds,
// the race clock) and starts the level loading before its first frame. One per gameplay scene,
// registered in `instance` when created.
//
// The follow runs in the physics step with factors tied to the fixed step, so the camera moves in
// step with the bike: at the normal step (0.02 s) it closes 40% of the gap each step, in slow motion
// (0.002 s) 4%.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Runtime.h"
#include "core/Statics.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Slider;
class Text;
}  // namespace engine

/// What the camera frames; each mode has its own zoom and zoom speed.
enum class CameraMode {
    ZoomIn = 0,        ///< size 13
    ZoomOut = 1,       ///< size 30
    ZoomOutOrtho = 2,  ///< size 45
    Mode5Cam = 3,      ///< size 23
    RaceStart = 4,     ///< size 15 once accelerate was pressed, else 12
    RacePressed = 5,   ///< size 20 once accelerate was pressed, else 10; slow zoom
    None = 6,          ///< size 25; slow zoom
    Finish = 7,        ///< size 15; fast zoom
    Manual = 8,        ///< size `zoomAmount` of the last manual zone; fast zoom
};

class CameraFollow2D final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kShakeScript_off = "ShakeScript_off";

    /// Orthographic size (half the view height, units) the mode zooms to.
    static float TargetSize(CameraMode mode, bool racePressed, int zoomAmount);
    /// Share of the gap to the target size closed per physics step of `fixedStep` seconds.
    static float ZoomFactor(CameraMode mode, float fixedStep);

    /// The opponent nearest the player (smallest PlayerDistance; the first of equals stays), stored
    /// in `closest` and returned; with no opponents `closest` keeps its previous value.
    engine::GameObject* FindClosestEnemy();
    /// Asked by the opponents' rockets when `ClosestPlayer` is empty; assigns nothing (only scene
    /// data sets `ClosestPlayer`).
    void FindPlayer() {}
    /// A short shake when an opponent dies (0.2 s at 0.2 units, factor 0.5), switched off 0.5 s later.
    void ShakeOnOppoDie();
    /// Disables the camera shake.
    void ShakeScript_off();
    /// Featured-event task read-out after an opponent was destroyed: the crushing counter against the
    /// event's target (10, 20 or 30 by "FeaturedChallenge"), "Ding" once when it is reached, and the
    /// crushing task's panel on the first call.
    void TasksOnEve();
    /// Shows the task panels of the featured event's tasks (MainManager::EveLevels, EveFlip,
    /// EveCrushing).
    void ShowTasks();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    static inline engine::Static<engine::Ref<CameraFollow2D>> instance;
    /// The camera mode; survives a restart of the level inside the scene.
    static inline engine::Static<CameraMode> CamType{CameraMode::None};

    /// The object the follow moves (the rig).
    engine::Ref<engine::GameObject> cam;
    /// What the camera follows.
    engine::Ref<engine::GameObject> target;
    /// The camera whose orthographic size is the zoom; `OrthoCam` is looked up when created.
    engine::Ref<engine::GameObject> camera_orthographic;
    engine::Ref<engine::Camera> OrthoCam;
    /// Wanted offset of the camera from the target (units), and the current smoothed one.
    float xOffset = 10.0f;
    float yOffset = 4.0f;
    engine::Vector2 _offSet{10.0f, 4.0f};
    /// Follow speed: share of the gap closed per second of fixed step.
    float cameraLerpMul = 20.0f;
    /// Size for the manual mode (from the last manual zone).
    int zoomAmount = 0;
    /// The race start point; race distances are measured from it.
    engine::Ref<engine::GameObject> StartPoint;
    /// Rank read-out and level label.
    engine::Ref<engine::Text> PlayerPositionText;
    engine::Ref<engine::Text> LevelNo;
    /// Finish fireworks.
    engine::Template particlesOnComplete;
    /// Looping boost sounds of the player and the opponents.
    engine::Ref<engine::GameObject> boostSound;
    engine::Ref<engine::GameObject> boostsoundEnemy;
    /// The camera that carries the Camera_Shake component.
    engine::Ref<engine::Camera> Maincam;
    /// Hit sound players and their clips.
    engine::Ref<engine::AudioSource> bike_Hit_Attack;
    engine::Ref<engine::AudioSource> rocket_Attack;
    engine::Ref<engine::AudioSource> enemy_Destroy;
    std::shared_ptr<const engine::AudioClip> bike_Hit;
    std::shared_ptr<const engine::AudioClip> rocket_Hit;
    std::shared_ptr<const engine::AudioClip> enemy_deth;
    /// The opponent the player's rockets chase.
    engine::Ref<engine::GameObject> closest;
    /// The featured-event task read-out and its "Ding" ran.
    bool OnlyOneTime = false;
    bool OneTimeDing = false;
    /// Element 0: the race clock (seconds). Element N: the time limit of level N (count-down modes).
    std::vector<float> timeRemaining{0.0f};
    /// Far and near background texture numbers, indexed by level number.
    std::vector<int> LevelForSky{0};
    std::vector<int> LevelForSky2{0};
    /// Race progress bar.
    engine::Ref<engine::Slider> SliderImage;
    /// Opponent rockets' fallback point and target.
    engine::Ref<engine::GameObject> MissilePoint;
    engine::Ref<engine::GameObject> ClosestPlayer;
    /// The camera the result canvases render with.
    engine::Ref<engine::Camera> cameraForRendering;
    /// The race count-down display.
    engine::Ref<engine::GameObject> CountDown;
};
