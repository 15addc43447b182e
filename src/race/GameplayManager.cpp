/*
 * Runs a race from level load to result screen. BuildForMode turns the saved mode into labels,
 * camera and opponent flags; then the level, the bike and a possible opponent are created in that
 * order, and a start routine releases the brake and starts the clock. Broken boxes are counted
 * until FinalizeScore turns them into coins. A crash or an empty clock reaches CheckIfFailed,
 * which respawns, offers a revive or loses the race; a win goes through RaceHasEnded.
 * raceHasStarted keeps the clock routine alive, timeIsPaused holds it, and LivesLeft decides
 * whether a crash is forgiven.
 */
#include "race/GameplayManager.h"
#include "race/LevelProgress.h"

#include <cmath>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "ads/AdsController.h"
#include "ads/RewardDispatch.h"
#include "analytics/FBAManager.h"
#include "animation/Animation.h"
#include "animation/SkeletonAnimation.h"
#include "bike/Bike_Body_script.h"
#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "bike/ParallaxBG.h"
#include "bike/Rider.h"
#include "content/LevelCatalogue.h"
#include "content/LevelLoader.h"
#include "core/Saturating.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "home/Progress.h"
#include "home/SceneLoader.h"
#include "opponents/Bike_Controller_enemy.h"
#include "race/AudioManager.h"
#include "race/Checkpoint.h"
#include "race/GamePlayAudioManager.h"
#include "race/LeaderBoardComplete.h"
#include "race/LevelCompleteScript.h"
#include "services/Log.h"
#include "services/Random.h"
#include "state/DataManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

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
    // The signed range check comes before the cast, because a negative index cast to size_t would
    // turn into a huge one.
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

// The clock has to be reset before a start routine begins counting. PvP gets its level only later,
// in BuildForMode, but it counts up from zero and so reads no limit here.
void GameplayManager::LoadNextLevel() {
    timeIsPaused = false;
    LevelProgress::LevelLoaded(MainManager::CurrentLevel);
    if (LevelManager::instance) LevelManager::instance->Comp = false;
    ResetTimerText();
    BuildForMode();
}

// Sets the labels and the two flags that later steps read: _isRace picks the count-down start over
// the plain one, and _loadEnemy has a single opponent created after the bike. An unknown saved
// mode returns before anything is changed.
void GameplayManager::BuildForMode() {
    const int mode = PrefKeys::Mode.Get();
    if (!GameModes::Find(mode)) {
        engine::Log::Error("GameplayManager: \"Mode\" is {}, not a game mode; nothing is built", mode);
        return;
    }
    CameraFollow2D::CamType = CameraMode::RacePressed;
    switch (mode) {
        case GameModes::kPvp:
            // PvP takes its level from its own saved value, which must be in CurrentLevel before
            // LoadLevelIntoMemory picks the template and the backgrounds by it.
            MainManager::CurrentLevel = PrefKeys::CurrentMultiplayer.Get();
            SetText(levelNumberText, "PVP");
            SetText(playerPositionText, "PVP");
            _loadEnemy = _isRace = true;
            break;
        case GameModes::kSkyHigh:
            SetText(levelNumberText, LevelLabel(MainManager::CurrentLevel));
            SetText(playerPositionText, LevelLabel(MainManager::CurrentLevel));
            // The draw is saved rather than passed on, so a respawn creates the same opponent
            // again: CreateRaceOpponent reads it back each time.
            PrefKeys::OpponentNumber.Set(
                engine::Services::Get<engine::Random>().RandomInt(0, kSkyHighOpponents - 1));
            _loadEnemy = _isRace = true;
            break;
        case GameModes::kChallenge: {
            const bool featured = MainManager::EventChanger == MainManager::kFeaturedEvent;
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

// When the template cannot be loaded, nothing after it runs: no bike appears and no start routine
// begins. InstantiateLevel has recorded the error by then.
void GameplayManager::LoadLevelIntoMemory() {
    if (!InstantiateLevel()) return;
    if (const CameraFollow2D* rig = CameraFollow2D::instance.ptr()) {
        const int level = MainManager::CurrentLevel;
        // The tables hold texture numbers by level: a LevelForSky entry of 3 gives "Far/3". A
        // level outside the table falls back to 0.
        if (bgMaterial[0])
            bgMaterial[0]->mainTexture =
                "Far/" + std::to_string(ElementOr(rig->LevelForSky, level, 0, "LevelForSky"));
        if (bgMaterial[1])
            bgMaterial[1]->mainTexture =
                "Near/" + std::to_string(ElementOr(rig->LevelForSky2, level, 0, "LevelForSky2"));
    }
    LoadPlayerIntoMemory();
    if (_loadEnemy) LoadEnemyIntoMemory();
}

bool GameplayManager::InstantiateLevel() {
    // Templates are numbered from 0 and levels from 1, so level 5 loads the one whose name ends in
    // 4.
    const std::string resourcePath = ModeNmae + std::to_string(MainManager::CurrentLevel - 1);
    content::LevelResult result = engine::Services::Get<content::LevelCatalogue>().Load(resourcePath);
    if (!result) {
        ReportLoadFailure("level template " + resourcePath + " cannot be loaded:\n" + result.ErrorText());
        return false;
    }
    currentLevel = &engine::Instantiate(content::LevelLoader::Blueprint(result.level, result.level->name));
    return true;
}

void GameplayManager::ReportLoadFailure(const std::string& message) {
    engine::Log::Error("GameplayManager: {}", message);
    levelLoadError = message;
    levelLoadFailed = true;
}

// Serves the first start and each respawn alike. The bike appears at the last checkpoint, and the
// dead flag is cleared so that the new rider does not begin as a crashed one.
void GameplayManager::CreatePlayer() {
    playerObject = &engine::Instantiate(playerReference, Checkpoint::lastPoint.get(), 0.0f);
    Rider::isPlayerDead = false;

    CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    Bike_Body_script* body = Bike_Body_script::instance.ptr();
    if (rig && body && body->bikeTransform) {
        rig->target = body->bikeTransform;
        // Jump there at once: the follow would otherwise sweep across the level to the new bike.
        engine::Transform& cam = rig->cam ? rig->cam->transform() : rig->transform();
        const engine::Vector3 at = body->bikeTransform->transform().position();
        // Only x and y are taken from the bike; the camera keeps its own z, or it would end up in
        // the plane it has to look at.
        cam.SetPosition({at.x, at.y, cam.position().z});
    }
}

// Lifts the loading cover once the bike exists. Both start routines wait before they release the
// race, which leaves LoadLevelIntoMemory time to add the opponent after this returns.
void GameplayManager::LoadPlayerIntoMemory() {
    CreatePlayer();
    SetLoadingCover(false);
    if (_isRace)
        StartCoroutine(kRaceStartDelay, RaceStartDelay());
    else
        StartCoroutine(kLevelStartDelay, LevelStartDelay());
    HideMediumBannerAd();
    ShowSmallBannerAd(1);
}

void GameplayManager::LoadEnemyIntoMemory() {
    CreateRaceOpponent(kEnemySpawn);
}

void GameplayManager::CreateRaceOpponent(const engine::Vector3& at) {
    const int number = PrefKeys::OpponentNumber.Get();
    const auto& bikes = enemyForRace.enemyBikes;
    // OpponentNumber is a saved value and may not fit the template list. Out of range, the race
    // goes on without an opponent and RaceResult stays as it was.
    if (number < 0 || number >= static_cast<int>(bikes.size())) {
        engine::Log::Error("GameplayManager: no opponent template {} (there are {})", number, bikes.size());
        return;
    }
    enemyBike.emplace_back(&engine::Instantiate(bikes[static_cast<size_t>(number)], at, 0.0f));
    // A race with an opponent starts out as lost. LosePvpRace sets no result of its own and counts
    // on this value still being there.
    Bike_Controller_enemy::RaceResult = Bike_Controller_enemy::kOpponentWon;
}

// Finds the bike by address; one that is not in the list changes nothing. The return right after
// erase matters, because erase invalidates the iterator the loop would go on to advance.
void GameplayManager::RemoveSpecificBike(const engine::GameObject& bikeObject) {
    for (auto it = enemyBike.begin(); it != enemyBike.end(); ++it) {
        if (it->get() != &bikeObject) continue;
        engine::Destroy(*it->get());
        enemyBike.erase(it);
        return;
    }
}

// Opponents are not touched here; ReleaseAllEnemyFromMemory removes them, and callers that need
// both run both.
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
    StartCoroutine(kNormalLevelLoad, NormalLevelLoad());
}

void GameplayManager::PvpNextClick() {
    StartCoroutine(kPvpLevelLoad, PvpLevelLoad());
}

void GameplayManager::Mode7NextClick() {
    StartCoroutine(kMode7LevelLoad, Mode7LevelLoad());
}

engine::Routine GameplayManager::NormalLevelLoad() {
    co_await engine::Wait(1.0);
    LoadNextLevel();
}

// The cover goes up before the wait so that the change of level happens behind it;
// LoadPlayerIntoMemory takes it down once the new bike exists.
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
    // Three waits space the start: after kCountDownSeconds the race counts as started and the HUD
    // appears, kBrakeReleaseSeconds later the bike can move and the clock runs, and the display
    // goes after a further kCountDownHideSeconds, so "GO!" can still be read.
    PlayRaceSound(RaceSounds::StartCountDown);
    SetActive(countDown, true);
    co_await engine::Wait(kCountDownSeconds);

    // Must be true before StartTimer: both clock routines loop on this flag and would end at once
    // without it.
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
    PlayRaceSound(RaceSounds::LetsGetReadyToRumble);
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
    // Modes not listed here count down from a limit. StartTimer, EndLoop and ResetTimerText all
    // ask this method, so they agree on the direction.
    return mode == GameModes::kPvp || mode == GameModes::kSkyHigh || mode == GameModes::kMissileAttack ||
           mode == GameModes::kChallenge;
}

// The running clock is entry 0 of the camera rig's timeRemaining; the level limits are read from
// the same vector, by level number. Fetch the pointer anew for each use instead of holding it
// across a wait, during which the rig may go away.
float* GameplayManager::Clock() {
    CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    if (!rig || rig->timeRemaining.empty()) return nullptr;
    return &rig->timeRemaining[0];
}

// Splits the seconds into whole minutes and the rest, each padded to two digits: 75 gives 1 and
// 15, shown as 01'15.
void GameplayManager::ShowClock(float seconds) {
    _min = static_cast<int>(std::floor(seconds / 60.0f));
    _sec = static_cast<int>(std::floor(std::fmod(seconds, 60.0f)));
    SetText(timerText, fmt::format("{:02}'{:02}", _min, _sec));
}

void GameplayManager::StartTimer() {
    if (CountsUp(PrefKeys::Mode.Get()))
        StartCoroutine(kIncrementTime, IncrementTime());
    else
        StartCoroutine(kDecrementTime, DecrementTime());
}

// Stops the routine by the name StartTimer gave it. The saved mode must still be the one the clock
// was started in, or the other routine's name is used and the clock runs on.
void GameplayManager::EndLoop() {
    StopCoroutine(CountsUp(PrefKeys::Mode.Get()) ? kIncrementTime : kDecrementTime);
}

void GameplayManager::ResetTimerText() {
    float* clock = Clock();
    if (!clock) return;
    if (CountsUp(PrefKeys::Mode.Get())) {
        *clock = 0.0f;
    } else {
        // The limit is copied from the level's entry into entry 0, so the table still has it for
        // another try.
        const auto& limits = CameraFollow2D::instance->timeRemaining;
        *clock = ElementOr(limits, MainManager::CurrentLevel, 0.0f, "timeRemaining");
    }
    ShowClock(*clock);
}

// The first second is added at once, before any wait. During a pause the loop keeps turning
// without counting, so the clock goes on afterwards without a restart.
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

// The first second goes at once, so a limit of 3 shows 2, 1 and 0 and runs out after two waits. At
// zero the flag is dropped before CheckIfFailed, and co_return ends the routine so that the
// failure is handled once.
engine::Routine GameplayManager::DecrementTime() {
    while (raceHasStarted) {
        if (!timeIsPaused) {
            float* clock = Clock();
            if (!clock) co_return;
            *clock -= 1.0f;
            ShowClock(*clock);
            if (*clock <= 0.0f) {
                raceHasStarted = false;
                LivesLeft = kLastLife;  // out of time: no free respawn, the check fails the race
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
    // Both counts are reset even in a scene without a HUD. The missile count is set before
    // ShowMissileCount is asked to display it.
    GamePlay::MissileCount = 1;
    if (GamePlay* hud = GamePlay::ins.ptr()) {
        hud->ShowMissileCount();
        for (const auto& button : {hud->MissileBtn, hud->MissileBtn2}) {
            if (!button) continue;
            engine::Transform& t = button->transform();
            for (int child : {1, 0})
                if (child < t.childCount()) t.GetChild(child).gameObject().SetActive(true);
        }
    }
    LevelManager::BoostCount = 0;
    if (LevelManager* board = LevelManager::instance.ptr()) {
        if (GamePlay* hud = GamePlay::ins.ptr()) {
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

// --- Funnel events ---

namespace {

enum class FunnelStage { Start, End, Fail };

/// One funnel event: the analytics client joins the three into the event's name.
struct FunnelEvent {
    std::string_view eventName;
    std::string_view parameterName;
    int parameter;
};

/// The event `stage` of the race now played in `mode`, if that mode reports one.
std::optional<FunnelEvent> FunnelEventFor(FunnelStage stage, int mode) {
    const int level = MainManager::CurrentLevel;
    const int pvpRace = PrefKeys::FBAnalyticsStart.Get();
    // Line-up race n is level 35 + n; featured event k is level 25 + k.
    const int lineUpRace = level - (LevelProgress::kMultiplayerFirstLevel - 1);
    // By that count level 38 is line-up race 3 and level 27 is featured event 2. Both numbers are
    // worked out whatever the mode, but mean something only for levels in their range.
    const int featuredEvent = level - LevelProgress::kFeaturedLevelOffset;
    const bool ordinaryPlay = MainManager::EventChanger == MainManager::kOrdinaryPlay;
    switch (stage) {
        case FunnelStage::Start:
            switch (mode) {
                case GameModes::kCampaign:
                    return FunnelEvent{"Start_", "Campaign_", level};
                case GameModes::kPvp:
                    // No start is reported for this PvP race; the empty result makes
                    // SendFunnelEvent return without sending.
                    if (PrefKeys::CurrentMultiplayer.Get() == 2) return std::nullopt;
                    return FunnelEvent{"Start_", "PVP_", pvpRace};
                case GameModes::kFun:
                    return FunnelEvent{"Start_", "FunMode_", level};
                case GameModes::kSkyHigh:
                    return FunnelEvent{"Start_", "SkyHigh_", level};
                case GameModes::kMissileAttack:
                    return FunnelEvent{"Start_", "Missile_", level};
                case GameModes::kChallenge:
                    return FunnelEvent{"Start_",
                                       MainManager::EventChanger != MainManager::kFeaturedEvent
                                           ? "Challenge_"
                                           : "FeaturedChallenge_",
                                       level};
                case GameModes::kMultiplayer:
                    return FunnelEvent{"Start_", "Multiplayer_", lineUpRace};
                default:
                    return std::nullopt;
            }
        case FunnelStage::End:
            switch (mode) {
                case GameModes::kCampaign:
                    // A finish in campaign mode outside ordinary play is reported as a featured
                    // event, by its event number: level 28 is sent as 3.
                    return ordinaryPlay ? FunnelEvent{"End_", "Campaign_", level}
                                        : FunnelEvent{"End_", "Featured_Challenge_", featuredEvent};
                case GameModes::kPvp:
                    return FunnelEvent{"End_", "PVP_", pvpRace};
                case GameModes::kFun:
                    return FunnelEvent{"End_", "Fun_", level};
                case GameModes::kSkyHigh:
                    return FunnelEvent{"End_", "SkyHigh_", level};
                case GameModes::kMissileAttack:
                    return FunnelEvent{"End_", "Missile_", level};
                case GameModes::kChallenge:
                    return FunnelEvent{"End_", "Challenge_", level};
                case GameModes::kMultiplayer:
                    return FunnelEvent{"End_", "Multiplayer_", lineUpRace};
                default:
                    return std::nullopt;
            }
        case FunnelStage::Fail:
            switch (mode) {
                case GameModes::kCampaign:
                    return FunnelEvent{"Fail_", "Campaign_", level};
                case GameModes::kPvp:
                    return FunnelEvent{"PVP_", "Multiplayer_", pvpRace};
                case GameModes::kFun:
                    return FunnelEvent{"Fail_", "Fun_", level};
                case GameModes::kSkyHigh:
                    return FunnelEvent{"Fail_", "SkyHigh_", level};
                case GameModes::kMissileAttack:
                    return FunnelEvent{"Fail_", "Missile_", level};
                // Challenge and line-up races report no failure.
                default:
                    return std::nullopt;
            }
    }
    return std::nullopt;
}

// The start of campaign level 4 is sent as "Start_", "Campaign_" and 4. A missing client or a mode
// without an event ends this quietly, and a standard exception from the client is only logged, so
// failed reporting does not break off the race flow.
void SendFunnelEvent(FunnelStage stage) {
    const std::optional<FunnelEvent> event = FunnelEventFor(stage, PrefKeys::Mode.Get());
    FBAManager* analytics = FBAManager::Instance.ptr();
    if (!event || !analytics) return;
    try {
        analytics->CustomEvent(event->eventName, event->parameterName, event->parameter);
    } catch (const std::exception& e) {
        engine::Log::Error("GameplayManager: funnel event {}{}{} failed: {}", event->eventName,
                           event->parameterName, event->parameter, e.what());
    }
}

void StopRaceSound(std::string_view name) {
    if (GamePlayAudioManager::instance) GamePlayAudioManager::instance->Stop(name);
}

void HideAllBanners() {
    if (AdsController::instance) AdsController::instance->HideAllBanners();
}

void ShowCanvas(const engine::Ref<engine::Canvas>& canvas, bool visible) {
    if (canvas) canvas->SetEnabled(visible);
}

}  // namespace

void GameplayManager::FunnelEventStart() {
    SendFunnelEvent(FunnelStage::Start);
}

void GameplayManager::FunnelEventEnd() {
    // The line-up race counter is the game's own (the next line-up race is chosen from it), so it
    // moves whether or not analytics is there.
    if (PrefKeys::Mode.Get() == GameModes::kMultiplayer) PrefKeys::ModeSeven.Add(1);
    SendFunnelEvent(FunnelStage::End);
}

void GameplayManager::FunnelEventFail() {
    SendFunnelEvent(FunnelStage::Fail);
}

// --- Race end ---

void GameplayManager::RaceHasEnded() {
    LevelCompleted();
    UpdateLevelCompletedValues();
    FunnelEventEnd();
}

// The clock stops before FinalizeScore reads it, and the score is final before a result screen's
// SetScore runs. A line-up race leaves early through ShowLineUpCup, without the ads and the
// victory chest, and releases its level there.
void GameplayManager::LevelCompleted() {
    if (GamePlay::ins) GamePlay::ins->isForward = false;
    Checkpoint::IsCheckpointReached = false;
    StopRaceSound(RaceSounds::BikeEngine);
    StopRaceSound(RaceSounds::BikeIdel);
    // The race is won: its clock stops here, so a count-down cannot run out behind the result screen
    // and the next level starts the only clock.
    raceHasStarted = false;
    // Clearing the flag alone would let the routine live until its next tick; a race started
    // before then would find it still looping beside its own clock.
    EndLoop();
    timeIsPaused = true;

    FinalizeScore();
    LivesLeft = kFreshLives;
    HideAllBanners();

    if (MainManager::EventChanger == MainManager::kLineUpRace) {
        ShowLineUpCup();
        return;
    }
    if (AdsController* ads = AdsController::instance.ptr()) {
        ads->ShowMedBanner();
        ads->ShowInterstitial();
    }
    StopRaceSound(RaceSounds::Explosion);
    PrefKeys::VictoryChest.Add(1);

    LevelCompleteScript* screen = LevelCompleteScript::Instance.ptr();
    if (PrefKeys::Mode.Get() == GameModes::kPvp) {
        if (screen) {
            screen->SetScore();
            screen->CheckRaceResult();
        }
        ShowCanvas(levelRaceComplete, true);
    } else {
        ShowCanvas(levelComplete, true);
        if (screen) {
            if (screen->startOnComplete) screen->startOnComplete->Play();
            screen->SetScore();
        }
    }
    ReleaseAllDataForLevel();
}

// Cup skins are named by finishing position, so second place takes skin "2". The results canvas
// follows after kLeaderBoardDelay through Invoke, which needs the name registered in Awake.
void GameplayManager::ShowLineUpCup() {
    PlayRaceSound(RaceSounds::leaderBoard);
    const int position = LevelManager::playerPosition;
    if (engine::SkeletonAnimation* cup = cupObjectOnDisplayPanel.get()) {
        cup->gameObject().SetActive(true);
        cup->skeleton().SetSkin(std::to_string(position));
        cup->state().SetAnimation(0, cupAnimation, false);
    }
    ShowCanvas(cupDisplayPanel, true);
    ReleaseAllDataForLevel();
    if (position == 1) PrefKeys::PvpVictories.Add(1);
    Invoke(kOpenLeaderBoardCanvas, kLeaderBoardDelay);
}

void GameplayManager::OpenLeaderBoardCanvas() {
    ShowCanvas(multiplayerRaceComplete, true);
    if (engine::SkeletonAnimation* cup = cupObjectOnDisplayPanel.get()) {
        // Undoes the pose the cup animation ended in, so that it does not carry over to the next
        // showing.
        cup->skeleton().SetToSetupPose();
        cup->gameObject().SetActive(false);
    }
    ShowCanvas(cupDisplayPanel, false);
    // What the results canvas runs when it comes up: its count-up and its own cup.
    if (LeaderBoardComplete* results = LeaderBoardComplete::Instance.ptr()) {
        results->SetScore();
        results->CorvelCupShow();
    }
}

void GameplayManager::UpdateLevelCompletedValues() {
    LevelProgress::LevelCompleted();
}

// Turns the box counts into coins in place: afterwards the two counters hold amounts, not boxes,
// and a second call without ResetScore would multiply them again and pay twice. The time part is
// rounded down, and is 0 without a clock.
void GameplayManager::FinalizeScore() {
    const float* clock = Clock();
    WoodenBoxBroken = WoodenBoxBroken * kWoodenBoxCoins;
    FruitBoxBroken = FruitBoxBroken * kFruitBoxCoins;
    TimeReward = clock ? static_cast<int>(std::floor(*clock * kCoinsPerClockSecond)) : 0;
    TotalReward = WoodenBoxBroken + FruitBoxBroken + TimeReward;
    if (DataManager* data = DataManager::Instance.ptr()) {
        // Saturating, so a balance near the integer limit stays there instead of wrapping to a
        // negative one.
        engine::AddSaturating(data->localCurrency.coins, TotalReward.get());
        data->SaveCurrency();
    } else {
        engine::Log::Error("GameplayManager: no DataManager; the race's {} coins are not paid",
                           TotalReward.get());
    }
}

void GameplayManager::BreakWoodenBox() {
    WoodenBoxBroken = WoodenBoxBroken + 1;
}

void GameplayManager::BreakFruitBox() {
    FruitBoxBroken = FruitBoxBroken + 1;
}

// Runs at each start and each respawn, so boxes broken before a crash pay nothing.
void GameplayManager::ResetScore() {
    WoodenBoxBroken = 0;
    FruitBoxBroken = 0;
    TimeReward = 0;
    TotalReward = 0;
}

// --- Crash, failure, respawn and revive ---

void GameplayManager::CallDelayCheckIfFailed() {
    StartCoroutine(kDelayCheckIfFailed, DelayCheckIfFailed());
}

engine::Routine GameplayManager::DelayCheckIfFailed() {
    co_await engine::Wait(kCrashVerdictSeconds);
    CheckIfFailed();
}

void GameplayManager::CheckIfFailed() {
    const Bike_Body_script* body = Bike_Body_script::instance.ptr();
    const bool finished = body && body->islevelComplete;
    // A crash is forgiven once: the respawn sets kLastLife, so the next crash falls through to the
    // switch. A bike that has finished the level is respawned whatever the lives. A rewarded
    // revive leaves LivesLeft at kLastLife, so another crash brings the offer again.
    if (LivesLeft != kLastLife || finished) {
        LivesLeft = kLastLife;
        RespawnPlayer();
        return;
    }
    switch (PrefKeys::Mode.Get()) {
        case GameModes::kCampaign:
        case GameModes::kChallenge:
            OfferRevive(true);
            break;
        case GameModes::kFun:
        case GameModes::kSkyHigh:
        case GameModes::kMissileAttack:
            OfferRevive(false);
            break;
        case GameModes::kPvp:
            LosePvpRace();
            break;
        default:  // the line-up race respawns by itself and never gets here
            break;
    }
    HideAllBanners();
}

// Holds the clock while the player decides. RespawnPlayer lets it go again; after LevelFailed it
// stays held until a level is loaded.
void GameplayManager::OfferRevive(bool withVoice) {
    if (withVoice) PlayRaceSound(RaceSounds::WeMustKeepGoing);
    if (reviveAnimation) reviveAnimation->Play();
    ShowCanvas(revivePanel, true);
    timeIsPaused = true;
}

// A PvP loss offers no revive; the race is cleared away and the result screen comes up directly.
// The checkpoint is reset because CreatePlayer would otherwise place the next race's bike where
// this one left off.
void GameplayManager::LosePvpRace() {
    PlayRaceSound(RaceSounds::YouLose);
    PrefKeys::RaceFailAd.Add(1);
    raceHasStarted = false;
    LivesLeft = kFreshLives;
    Checkpoint::ResetLastPoint();
    ReleaseAllDataForLevel();
    ReleaseAllEnemyFromMemory();
    if (LevelCompleteScript* screen = LevelCompleteScript::Instance.ptr()) {
        screen->CheckRaceResult();
        screen->SetScore();
    }
    ShowCanvas(levelRaceComplete, true);
    HideSmallBannerAd();
    ShowMediumBannerAd();
    timeIsPaused = true;
}

// Builds the level anew and then puts a new bike at the last checkpoint. When the level cannot be
// loaded the method stops there, with the failure recorded by InstantiateLevel.
void GameplayManager::RespawnPlayer() {
    SetActive(PauseBtnWithBg, true);

    // Out of play at once (the destroy waits for the frame's end), so nothing of the old run meets the
    // new one or is found in its place.
    if (engine::GameObject* old = currentLevel.get()) {
        old->SetActive(false);
        engine::Destroy(*old);
    }
    if (!InstantiateLevel()) return;

    if (GamePlay* hud = GamePlay::ins.ptr()) {
        hud->isRight = false;
        hud->isLeft = false;
    }
    if (engine::GameObject* old = playerObject.get()) {
        old->SetActive(false);
        engine::Destroy(*old);
    }
    CreatePlayer();
    timeIsPaused = false;

    const int mode = PrefKeys::Mode.Get();
    if (mode == GameModes::kSkyHigh || mode == GameModes::kPvp) {
        // The old opponent goes before the new one is created, so the two do not race side by
        // side. The new one has its own restart point.
        ReleaseAllEnemyFromMemory();
        CreateRaceOpponent(Checkpoint::lastPointForEnemy.get());
        // CreateRaceOpponent returns before setting the result when the number fits no template;
        // with this, a PvP race still starts out as lost.
        if (mode == GameModes::kPvp) Bike_Controller_enemy::RaceResult = Bike_Controller_enemy::kOpponentWon;
    }

    SetLoadingCover(false);
    StartCoroutine(kReviveStartDelay, ReviveStartDelay());
}

engine::Routine GameplayManager::ReviveStartDelay() {
    ResetScore();
    if (Bike_Controller::instance) Bike_Controller::instance->isforcefullyBrake = false;
    if (Progress::Instance) Progress::Instance->StartProgress();
    SetActive(hudCanvas, true);
    co_await engine::Wait(kReviveStartSeconds);
}

// Runs when the reward registered in Awake is paid out. The offer is closed before the respawn,
// and pausing is allowed again.
void GameplayManager::GiveRewardedRevive() {
    ++failedCount;
    SetLoadingCover(true);
    if (GamePlay::ins) GamePlay::ins->canPauseGameplay = true;
    ShowCanvas(revivePanel, false);
    if (reviveAnimation) reviveAnimation->Stop();
    RespawnPlayer();
}

// Closes the revive offer before the fail panel opens, and refills the lives so that the next
// attempt has its free respawn.
void GameplayManager::LevelFailed() {
    if (GamePlay::ins) GamePlay::ins->canPauseGameplay = false;
    if (AudioManager::Music) PlayRaceSound(RaceSounds::GameOver);
    ShowCanvas(revivePanel, false);
    if (reviveAnimation) reviveAnimation->Stop();
    LivesLeft = kFreshLives;
    ShowCanvas(failPanel, true);
    FunnelEventFail();
}

// --- Panels ---

void GameplayManager::OpenAcknowledgePanel() {
    HideAllBanners();
    ShowCanvas(acknowledgementPanel, true);
}

void GameplayManager::AcknowledgementPanelClose() {
    // Closing a panel that is not open does nothing, so it does not bring up the medium banner
    // either.
    if (!acknowledgementPanel || !acknowledgementPanel->enabled()) return;
    if (AdsController::instance) AdsController::instance->ShowMedBanner();
    acknowledgementPanel->SetEnabled(false);
}

void GameplayManager::LeaveGamePlayToHome() {
    HideAllBanners();
    SceneLoader::sceneToLoad = SceneLoader::Home;
    if (SceneLoader::Instance) SceneLoader::Instance->LoadNextScene();
}

// --- Lifecycle ---

void GameplayManager::Awake() {
    Instance = this;
    RegisterInvokable(kOpenLeaderBoardCanvas, [this] { OpenLeaderBoardCanvas(); });
    RewardDispatch::Register(kReviveReward, [] {
        // Looks the race up when the reward arrives instead of capturing `this`, because the
        // registration can outlive the scene. With no race left it throws, so the caller learns
        // that no revive was given.
        GameplayManager* race = Instance.ptr();
        if (!race) throw std::runtime_error("GameplayManager is not in the loaded scene");
        race->GiveRewardedRevive();
    });
}

void GameplayManager::Start() {
    StartCoroutine(kStartOfScene, StartOfScene());
}

engine::Routine GameplayManager::StartOfScene() {
    // Gives the camera rig and the analytics client a frame to be in place; without them the timer
    // reset and the event do nothing. LoadNextLevel resets the timer itself, as this runs only
    // from Start.
    co_await engine::NextFrame();
    FunnelEventStart();
    ResetTimerText();
}
