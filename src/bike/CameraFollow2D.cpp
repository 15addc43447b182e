/*
 * Moves the gameplay camera toward its target and eases its zoom once per physics step, and starts
 * the race audio and the level load. Awake resets offsets and mode and registers the instance;
 * Start sets the audio, then asks the GameplayManager to load the level. Other code steers the
 * camera by writing `xOffset`, `yOffset`, `zoomAmount` and the static `CamType`; FixedUpdate reads
 * these and approaches them gradually. The remaining methods deal with opponents: finding the
 * nearest one, shaking the camera on a death and updating the featured-event counter.
 */
#include "bike/CameraFollow2D.h"

#include <spdlog/fmt/fmt.h>

#include "audio/AudioListener.h"
#include "bike/Camera_Shake.h"
#include "bike/GamePlay.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "opponents/Bike_Controller_enemy.h"
#include "race/AudioManager.h"
#include "race/Checkpoint.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "ui/Text.h"

namespace {

// Volume of the race music when the music setting is on.
constexpr float kThemeVolume = 0.2f;
// The shake when an opponent dies, and how long it stays on (s).
constexpr float kDeathShakeDuration = 0.2f;
constexpr float kDeathShakeAmount = 0.2f;
constexpr float kDeathShakeDecrease = 0.5f;
constexpr float kDeathShakeOff = 0.5f;

// What the level and rank read-outs show during a featured event.
constexpr const char* kFeaturedLabel = "Featured";

/// Opponents to crush for the featured challenge `challenge` (0–4); 0 for any other value.
int CrushingTarget(int challenge) {
    switch (challenge) {
        case 0:
        case 1:
            return 10;
        case 2:
        case 3:
            return 20;
        case 4:
            return 30;
        default:
            return 0;
    }
}

/// The counter text of the crushing task panel (its child 1).
engine::Text* CrushingCounter() {
    GamePlay* hud = GamePlay::ins.ptr();
    // Child 1 is read below, so the panel needs at least two children. On null, TasksOnEve skips
    // the text but still plays the sound and shows the panel.
    if (!hud || !hud->CrushingHUD || hud->CrushingHUD->transform().childCount() < 2) return nullptr;
    return hud->CrushingHUD->transform().GetChild(1).gameObject().GetComponent<engine::Text>();
}

// False while no HUD is registered, so the zoom then uses the sizes for a race not yet under way.
bool RacePressed() {
    return GamePlay::ins && GamePlay::ins->isRacePressed;
}

}  // namespace

float CameraFollow2D::TargetSize(CameraMode mode, bool racePressed, int zoomAmount) {
    switch (mode) {
        case CameraMode::ZoomIn:
            return 13.0f;
        case CameraMode::ZoomOut:
            return 30.0f;
        case CameraMode::ZoomOutOrtho:
            return 45.0f;
        case CameraMode::Mode5Cam:
            return 23.0f;
        case CameraMode::RaceStart:
            return racePressed ? 15.0f : 12.0f;
        case CameraMode::RacePressed:
            return racePressed ? 20.0f : 10.0f;
        case CameraMode::None:
            return 25.0f;
        case CameraMode::Finish:
            return 15.0f;
        case CameraMode::Manual:
            return static_cast<float>(zoomAmount);
    }
    // Reached only by a value outside the enumerators; it gets the same size as None.
    return 25.0f;
}

// At a step of 0.02 s the factors are 0.005 (slow), 0.04 (fast) and 0.02 (the rest). A gap of 10
// units therefore shrinks by 0.05, 0.4 or 0.2 in one step.
float CameraFollow2D::ZoomFactor(CameraMode mode, float fixedStep) {
    switch (mode) {
        case CameraMode::RacePressed:
        case CameraMode::None:
            return 0.25f * fixedStep;
        case CameraMode::Finish:
        case CameraMode::Manual:
            return 2.0f * fixedStep;
        default:
            return fixedStep;
    }
}

void CameraFollow2D::Awake() {
    // The mode is static and outlives this object, so it is reset here rather than by a member
    // initialiser.
    CamType = CameraMode::None;
    instance = engine::Ref<CameraFollow2D>(this);
    if (camera_orthographic) OrthoCam = camera_orthographic->GetComponent<engine::Camera>();
    cameraLerpMul = 20.0f;
    xOffset = 10.0f;
    yOffset = 4.0f;
    // The smoothed offset starts equal to the wanted one, so the view does not drift during the
    // first steps.
    _offSet = {10.0f, 4.0f};
    AudioManager::StopIfPresent(MenuSounds::Theme);
    RegisterInvokable(kShakeScript_off, [this] { ShakeScript_off(); });
}

void CameraFollow2D::Start() {
    Checkpoint::num_of_checkPoints = 0;
    // The listener scales everything heard, so with Music off even a theme that is played below
    // stays silent.
    if (AudioManager::Music) {
        engine::AudioListener::SetPause(false);
        engine::AudioListener::SetVolume(1.0f);
    } else {
        engine::AudioListener::SetVolume(0.0f);
    }
    if (GamePlayAudioManager* audio = GamePlayAudioManager::instance.ptr()) {
        if (AudioManager::Sound) {
            audio->SetVolume(RaceSounds::Theme, kThemeVolume);
            audio->Play(RaceSounds::Theme);
        } else {
            audio->SetVolume(RaceSounds::Theme, 0.0f);
        }
    }
    // Comes last, after the checkpoint count is zeroed and the audio is set.
    if (GameplayManager::Instance) GameplayManager::Instance->LoadLevel();
}

void CameraFollow2D::FixedUpdate() {
    // Without a target the zoom stands still too, not just the follow.
    if (!target) return;
    const float step = engine::Time::fixedDeltaTime();
    // Closes 2% of the gap per 0.02 s step: when a zone changes the offset from 10 to 20, the
    // first step gives 10.2. This hides jumps in the wanted offset.
    _offSet.x = engine::Mathf::Lerp(_offSet.x, xOffset, step);
    _offSet.y = engine::Mathf::Lerp(_offSet.y, yOffset, step);
    if (cam) {
        engine::Transform& rig = cam->transform();
        const engine::Vector3 from = rig.position();
        const engine::Vector3 aim = target->transform().position();
        // Keeps the rig's own z, so following never changes the camera's depth.
        const engine::Vector3 wanted{aim.x + _offSet.x, aim.y + _offSet.y, from.z};
        rig.SetPosition(engine::Vector3::Slerp(from, wanted, cameraLerpMul * step));
        rig.SetEulerZ(0.0f);
    }
    if (OrthoCam) {
        // One copy serves both calls below, so size and speed belong to the same mode. In None, a
        // size of 15 becomes 15 + (25 - 15) * 0.005 = 15.05 after one 0.02 s step.
        const CameraMode mode = CamType;
        OrthoCam->orthographicSize = engine::Mathf::Lerp(
            OrthoCam->orthographicSize, TargetSize(mode, RacePressed(), zoomAmount), ZoomFactor(mode, step));
    }
}

engine::GameObject* CameraFollow2D::FindClosestEnemy() {
    const GameplayManager* race = GameplayManager::Instance.ptr();
    if (!race) return closest.get();
    engine::GameObject* nearestBike = nullptr;
    float nearestDistance = 0.0f;
    for (const auto& bike : race->enemyBike) {
        if (!bike) continue;
        // Opponents without a controller cannot be ranked and are passed over. `PlayerDistance` is
        // read as stored, not measured here.
        const auto* enemy = bike->GetComponentInChildren<Bike_Controller_enemy>();
        if (!enemy) continue;
        // Strictly smaller wins: of two at the same distance the earlier stays.
        if (!nearestBike || enemy->PlayerDistance < nearestDistance) {
            nearestBike = bike.get();
            nearestDistance = enemy->PlayerDistance;
        }
    }
    if (nearestBike) closest = nearestBike;
    return closest.get();
}

void CameraFollow2D::ShakeOnOppoDie() {
    if (Camera_Shake* shake = Camera_Shake::instance.ptr()) {
        // Enabling captures the rest positions, which must happen before Update starts displacing
        // the camera.
        shake->SetEnabled(true);
        shake->shakeDuration = kDeathShakeDuration;
        shake->shakeAmount = kDeathShakeAmount;
        shake->decreaseFactor = kDeathShakeDecrease;
    }
    Invoke(kShakeScript_off, kDeathShakeOff);
}

void CameraFollow2D::ShakeScript_off() {
    if (Camera_Shake::instance) Camera_Shake::instance->SetEnabled(false);
}

void CameraFollow2D::TasksOnEve() {
    // This read-out counts crushed opponents: that is the event's task, and its panel is the one shown.
    MainManager::EveLevels = false;
    // All three flags are written before ShowTasks reads them below.
    MainManager::EveFlip = false;
    MainManager::EveCrushing = true;
    if (LevelNo) LevelNo->text = kFeaturedLabel;
    if (PlayerPositionText) PlayerPositionText->text = kFeaturedLabel;

    const int goal = CrushingTarget(PrefKeys::FeaturedChallenge.Get());
    if (goal > 0) {
        const int crushed = PrefKeys::CrushingEnemy.Get();
        // The counter stops at the goal: with a goal of 10, 7 crushed shows 7/10 and 12 crushed
        // shows 10/10.
        const bool reached = crushed >= goal;
        if (engine::Text* counter = CrushingCounter())
            counter->text = fmt::format("{}/{}", reached ? goal : crushed, goal);
        // The count stays at or above the goal on later calls, so the latch keeps the sound from
        // repeating.
        if (reached && !OneTimeDing) {
            OneTimeDing = true;
            AudioManager::PlayIfPresent(MenuSounds::Ding);
        }
    }
    // Latched apart from the sound and outside the goal test, so the panel appears even when the
    // challenge value has no target.
    if (!OnlyOneTime) {
        OnlyOneTime = true;
        ShowTasks();
    }
}

void CameraFollow2D::ShowTasks() {
    GamePlay* hud = GamePlay::ins.ptr();
    if (!hud) return;
    // Panels are only switched on here; a cleared flag does not hide a panel that is already
    // visible.
    if (MainManager::EveLevels && hud->LevelsHUD) hud->LevelsHUD->SetActive(true);
    if (MainManager::EveFlip && hud->FlipHUD) hud->FlipHUD->SetActive(true);
    if (MainManager::EveCrushing && hud->CrushingHUD) hud->CrushingHUD->SetActive(true);
}
