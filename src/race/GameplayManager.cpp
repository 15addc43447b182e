#include "race/GameplayManager.h"

#include <cmath>
#include <exception>

#include "ads/AdsController.h"
#include "analytics/FBAManager.h"
#include "bike/Bike_Body_script.h"
#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "bike/ParallaxBG.h"
#include "bike/Rider.h"
#include "content/LevelCatalogue.h"
#include "content/LevelLoader.h"
#include "home/MainManager.h"
#include "home/Progress.h"
#include "home/SceneLoader.h"
#include "opponents/Bike_Controller_enemy.h"
#include "platform/Animation.h"
#include "platform/Canvas.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "race/Checkpoint.h"
#include "race/GamePlayAudioManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void PlayRaceSound(std::string_view name) {
    if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->Play(name);
}

std::string LevelLabel(int level) {
    return "Level " + std::to_string(level);
}

/// Element `index` of `values`; `fallback` (logged) when the array does not reach it.
template <class T>
T ElementOr(const std::vector<T>& values, int index, T fallback, const char* what) {
    if (index >= 0 && index < static_cast<int>(values.size())) return values[static_cast<size_t>(index)];
    engine::Log::Error("GameplayManager: {} has no entry for level {}", what, index);
    return fallback;
}

}  // namespace

// --- Loading ---

void GameplayManager::LoadLevel() {
    timeIsPaused = false;
    LevelProgress::LevelLoaded(MainManager::CurrentLevel);
    BuildForMode();
}

void GameplayManager::LoadNextLevel() {
    timeIsPaused = false;
    LevelProgress::LevelLoaded(MainManager::CurrentLevel);
    if (LevelManager::instance) LevelManager::instance->Comp = false;
    ResetTimerText();
    BuildForMode();
}

void GameplayManager::BuildForMode() {
    const int mode = PrefKeys::Mode.Get();
    if (!GameModes::Find(mode)) {
        engine::Log::Error("GameplayManager: \"Mode\" is {}, not a game mode; nothing is built", mode);
        return;
    }
    CameraFollow2D::CamType = CameraMode::RacePressed;
    switch (mode) {
        case GameModes::kPvp:
            MainManager::CurrentLevel = PrefKeys::CurrentMultiplayer.Get();
            SetText(levelNumberText, "PVP");
            SetText(playerPositionText, "PVP");
            _loadEnemy = _isRace = true;
            break;
        case GameModes::kSkyHigh:
            SetText(levelNumberText, LevelLabel(MainManager::CurrentLevel));
            SetText(playerPositionText, LevelLabel(MainManager::CurrentLevel));
            PrefKeys::OpponentNumber.Set(
                engine::Services::Get<engine::Random>().RandomInt(0, kSkyHighOpponents - 1));
            _loadEnemy = _isRace = true;
            break;
        case GameModes::kChallenge: {
            const bool featured = MainManager::EventChanger == 0;
            // Featured events are levels 26–30 of the ladder but are shown as events 1–5.
            SetText(levelNumberText, LevelLabel(featured ? MainManager::CurrentLevel.get() -
                                                               LevelProgress::kFeaturedLevelOffset
                                                         : MainManager::CurrentLevel.get()));
            SetText(playerPositionText, featured ? "FEATURED" : "CHALLENGE");
            _loadEnemy = _isRace = false;
            break;
        }
        case GameModes::kMultiplayer:
            CameraFollow2D::CamType = CameraMode::RaceStart;
            SetText(levelNumberText, "MULTIPLAYER");
            if (enemyBikePool.build) {
                engine::GameObject& group =
                    engine::Instantiate(enemyBikePool, Checkpoint::lastPoint.get(), 0.0f);
                engine::Destroy(group, kLineUpGroupLifetime);
            }
            _loadEnemy = false;
            _isRace = true;
            break;
        default:  // Campaign, Fun, Missile Attack
            SetText(levelNumberText, LevelLabel(MainManager::CurrentLevel));
            SetText(playerPositionText, LevelLabel(MainManager::CurrentLevel));
            _loadEnemy = _isRace = false;
            break;
    }
    LoadLevelIntoMemory();
}

void GameplayManager::LoadLevelIntoMemory() {
    const int level = MainManager::CurrentLevel;
    const std::string resourcePath = ModeNmae + std::to_string(level - 1);
    content::LevelResult result = engine::Services::Get<content::LevelCatalogue>().Load(resourcePath);
    if (!result) {
        ReportLoadFailure("level template " + resourcePath + " cannot be loaded:\n" + result.ErrorText());
        return;
    }

    if (const CameraFollow2D* rig = CameraFollow2D::instance.get().get()) {
        if (bgMaterial[0])
            bgMaterial[0]->mainTexture =
                "Far/" + std::to_string(ElementOr(rig->LevelForSky, level, 0, "LevelForSky"));
        if (bgMaterial[1])
            bgMaterial[1]->mainTexture =
                "Near/" + std::to_string(ElementOr(rig->LevelForSky2, level, 0, "LevelForSky2"));
    }

    currentLevel = &engine::Instantiate(content::LevelLoader::Blueprint(result.level, result.level->name));
    LoadPlayerIntoMemory();
    if (_loadEnemy) LoadEnemyIntoMemory();
}

void GameplayManager::ReportLoadFailure(const std::string& message) {
    engine::Log::Error("GameplayManager: {}", message);
    levelLoadError = message;
    levelLoadFailed = true;
}

void GameplayManager::LoadPlayerIntoMemory() {
    playerObject = &engine::Instantiate(playerReference, Checkpoint::lastPoint.get(), 0.0f);
    Rider::isPlayerDead = false;

    CameraFollow2D* rig = CameraFollow2D::instance.get().get();
    Bike_Body_script* body = Bike_Body_script::instance.get().get();
    if (rig && body && body->bikeTransform) {
        rig->target = body->bikeTransform;
        // Jump there at once: the follow would otherwise sweep across the level to the new bike.
        engine::Transform& cam = rig->cam ? rig->cam->transform() : rig->transform();
        const engine::Vector3 at = body->bikeTransform->transform().position();
        cam.SetPosition({at.x, at.y, cam.position().z});
    }

    SetLoadingCover(false);
    if (_isRace)
        StartCoroutine("RaceStartDelay", RaceStartDelay());
    else
        StartCoroutine("LevelStartDelay", LevelStartDelay());
    HideMediumBannerAd();
    ShowSmallBannerAd(1);
}

void GameplayManager::LoadEnemyIntoMemory() {
    const int number = PrefKeys::OpponentNumber.Get();
    const auto& bikes = enemyForRace.enemyBikes;
    if (number < 0 || number >= static_cast<int>(bikes.size())) {
        engine::Log::Error("GameplayManager: no opponent template {} (there are {})", number, bikes.size());
        return;
    }
    enemyBike.emplace_back(&engine::Instantiate(bikes[static_cast<size_t>(number)], kEnemySpawn, 0.0f));
    Bike_Controller_enemy::RaceResult = 2;
}

void GameplayManager::RemoveSpecificBike(const engine::GameObject& bikeObject) {
    for (auto it = enemyBike.begin(); it != enemyBike.end(); ++it) {
        if (it->get() != &bikeObject) continue;
        engine::Destroy(*it->get());
        enemyBike.erase(it);
        return;
    }
}

void GameplayManager::ReleaseAllDataForLevel() {
    if (currentLevel) engine::Destroy(*currentLevel.get());
    if (playerObject) engine::Destroy(*playerObject.get());
    for (const engine::MaterialRef& material : bgMaterial)
        if (material) material->mainTexture.clear();
}

void GameplayManager::ReleaseAllEnemyFromMemory() {
    for (const auto& bike : enemyBike)
        if (bike) engine::Destroy(*bike.get());
    enemyBike.clear();
}

// --- Next level ---

void GameplayManager::NormalNextClick() {
    StartCoroutine("NormalLevelLoad", NormalLevelLoad());
}

void GameplayManager::PvpNextClick() {
    StartCoroutine("PvpLevelLoad", PvpLevelLoad());
}

void GameplayManager::Mode7NextClick() {
    StartCoroutine("Mode7LevelLoad", Mode7LevelLoad());
}

engine::Routine GameplayManager::NormalLevelLoad() {
    co_await engine::Wait(1.0);
    LoadNextLevel();
}

engine::Routine GameplayManager::PvpLevelLoad() {
    SetLoadingCover(true);
    if (multiplayerSelectionCanvas) multiplayerSelectionCanvas->SetEnabled(false);
    co_await engine::Wait(0.5);
    LoadNextLevel();
}

engine::Routine GameplayManager::Mode7LevelLoad() {
    SetLoadingCover(true);
    if (multiplayerSelectionCanvas) multiplayerSelectionCanvas->SetEnabled(false);
    if (AdsController::instance) AdsController::instance->ShowBanner(1);
    co_await engine::Wait(0.5);
    LoadNextLevel();
}

// --- Start routines ---

engine::Routine GameplayManager::RaceStartDelay() {
    PlayRaceSound("StartCountDown");
    SetActive(countDown, true);
    co_await engine::Wait(kCountDownSeconds);

    raceHasStarted = true;
    if (ParallaxBG::Instance) ParallaxBG::Instance->StartBackgroundMotion();
    if (Progress::Instance) Progress::Instance->StartProgress();
    ResetScore();
    SetActive(hudCanvas, true);
    co_await engine::Wait(kBrakeReleaseSeconds);

    if (Bike_Controller::instance) Bike_Controller::instance->isforcefullyBrake = false;
    StartTimer();
    co_await engine::Wait(kCountDownHideSeconds);

    SetActive(countDown, false);
}

engine::Routine GameplayManager::LevelStartDelay() {
    PlayRaceSound("LetsGetReadyToRumble");
    ResetScore();
    SetActive(hudCanvas, true);
    co_await engine::Wait(kLevelStartSeconds);

    raceHasStarted = true;
    if (ParallaxBG::Instance) ParallaxBG::Instance->StartBackgroundMotion();
    if (Progress::Instance) Progress::Instance->StartProgress();
    if (Bike_Controller::instance) Bike_Controller::instance->isforcefullyBrake = false;
    StartTimer();
}

// --- Race clock ---

bool GameplayManager::CountsUp(int mode) {
    return mode == GameModes::kPvp || mode == GameModes::kSkyHigh || mode == GameModes::kMissileAttack ||
           mode == GameModes::kChallenge;
}

float* GameplayManager::Clock() {
    CameraFollow2D* rig = CameraFollow2D::instance.get().get();
    if (!rig || rig->timeRemaining.empty()) return nullptr;
    return &rig->timeRemaining[0];
}

void GameplayManager::ShowClock(float seconds) {
    _min = static_cast<int>(std::floor(seconds / 60.0f));
    _sec = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    SetText(timerText, fmt::format("{:02}'{:02}", _min, _sec));
}

void GameplayManager::StartTimer() {
    if (CountsUp(PrefKeys::Mode.Get()))
        StartCoroutine("IncrementTime", IncrementTime());
    else
        StartCoroutine("DecrementTime", DecrementTime());
}

void GameplayManager::EndLoop() {
    StopCoroutine(CountsUp(PrefKeys::Mode.Get()) ? "IncrementTime" : "DecrementTime");
}

void GameplayManager::ResetTimerText() {
    float* clock = Clock();
    if (!clock) return;
    if (CountsUp(PrefKeys::Mode.Get())) {
        *clock = 0.0f;
    } else {
        const auto& limits = CameraFollow2D::instance->timeRemaining;
        *clock = ElementOr(limits, MainManager::CurrentLevel, 0.0f, "timeRemaining");
    }
    ShowClock(*clock);
}

engine::Routine GameplayManager::IncrementTime() {
    while (raceHasStarted) {
        if (!timeIsPaused) {
            float* clock = Clock();
            if (!clock) co_return;
            *clock += 1.0f;
            ShowClock(*clock);
        }
        co_await engine::WaitRealtime(kClockTickSeconds);
    }
}

engine::Routine GameplayManager::DecrementTime() {
    while (raceHasStarted) {
        if (!timeIsPaused) {
            float* clock = Clock();
            if (!clock) co_return;
            *clock -= 1.0f;
            ShowClock(*clock);
            if (*clock <= 0.0f) {
                raceHasStarted = false;
                LivesLeft = 1;  // out of time: no free respawn, the check fails the race
                CheckIfFailed();
                co_return;
            }
        }
        co_await engine::WaitRealtime(kClockTickSeconds);
    }
}

// --- Banner placeholders ---

void GameplayManager::ShowMediumBannerAd() {
    SetActive(mediumBannerAd, true);
}

void GameplayManager::HideMediumBannerAd() {
    SetActive(mediumBannerAd, false);
}

void GameplayManager::ShowSmallBannerAd(int /*pos*/) {
    SetActive(smallBannerAdBG, true);
}

void GameplayManager::HideSmallBannerAd() {
    SetActive(smallBannerAdBG, false);
}

void GameplayManager::SetLoadingCover(bool visible) {
    if (loadingPanel) loadingPanel->SetEnabled(visible);
    if (loadingAnimation) loadingAnimation->SetEnabled(visible);
}

// --- HUD counters ---

void GameplayManager::ResetMissileAndBoost() {
    GamePlay::MissileCount = 1;
    if (GamePlay* hud = GamePlay::ins.get().get()) {
        hud->ShowMissileCount();
        for (const auto& button : {hud->MissileBtn, hud->MissileBtn2}) {
            if (!button) continue;
            engine::Transform& t = button->transform();
            for (int child : {1, 0})
                if (child < t.childCount()) t.GetChild(child).gameObject().SetActive(true);
        }
    }
    LevelManager::BoostCount = 0;
    if (LevelManager* board = LevelManager::instance.get().get()) {
        if (GamePlay* hud = GamePlay::ins.get().get()) {
            SetText(hud->BoostText, "0");
            SetText(hud->BoostText2, "0");
        }
        const auto hide = [](const engine::Ref<engine::GameObject>& button,
                             std::initializer_list<int> children) {
            if (!button) return;
            engine::Transform& t = button->transform();
            for (int child : children)
                if (child < t.childCount()) t.GetChild(child).gameObject().SetActive(false);
        };
        hide(board->BoostButton, {0, 4});
        hide(board->BoostButton2, {0, 1});
    }
}

// --- Analytics ---

void GameplayManager::FunnelEventStart() {
    FBAManager* analytics = FBAManager::Instance.get().get();
    if (!analytics) return;
    const int level = MainManager::CurrentLevel;
    try {
        switch (PrefKeys::Mode.Get()) {
            case GameModes::kCampaign:
                analytics->CustomEvent("Start_", "Campaign_", level);
                break;
            case GameModes::kPvp:
                if (PrefKeys::CurrentMultiplayer.Get() != 2)
                    analytics->CustomEvent("Start_", "PVP_", PrefKeys::FBAnalyticsStart.Get());
                break;
            case GameModes::kFun:
                analytics->CustomEvent("Start_", "FunMode_", level);
                break;
            case GameModes::kSkyHigh:
                analytics->CustomEvent("Start_", "SkyHigh_", level);
                break;
            case GameModes::kMissileAttack:
                analytics->CustomEvent("Start_", "Missile_", level);
                break;
            case GameModes::kChallenge:
                analytics->CustomEvent(
                    "Start_", MainManager::EventChanger != 0 ? "Challenge_" : "FeaturedChallenge_", level);
                break;
            case GameModes::kMultiplayer:
                analytics->CustomEvent("Start_", "Multiplayer_",
                                       level - (LevelProgress::kMultiplayerFirstLevel - 1));
                break;
            default:
                break;
        }
    } catch (const std::exception& e) {
        engine::Log::Error("GameplayManager: start event failed: {}", e.what());
    }
}

// --- Race rules ---

void GameplayManager::ResetScore() {
    WoodenBoxBroken = 0;
    FruitBoxBroken = 0;
    TimeReward = 0;
    TotalReward = 0;
}

void GameplayManager::CheckIfFailed() {
    engine::Log::Info("GameplayManager: CheckIfFailed with {} lives left", LivesLeft.get());
}

void GameplayManager::RespawnPlayer() {
    engine::Log::Info("GameplayManager: RespawnPlayer requested");
}

void GameplayManager::OpenAcknowledgePanel() {
    if (AdsController::instance) AdsController::instance->HideAllBanners();
    if (acknowledgementPanel) acknowledgementPanel->SetEnabled(true);
}

void GameplayManager::LeaveGamePlayToHome() {
    if (AdsController::instance) AdsController::instance->HideAllBanners();
    SceneLoader::sceneToLoad = SceneLoader::Home;
    if (SceneLoader::Instance) SceneLoader::Instance->LoadNextScene();
}

// --- Lifecycle ---

void GameplayManager::Awake() {
    Instance = this;
}

void GameplayManager::Start() {
    StartCoroutine("StartOfScene", StartOfScene());
}

engine::Routine GameplayManager::StartOfScene() {
    co_await engine::NextFrame();
    FunnelEventStart();
    ResetTimerText();
}
