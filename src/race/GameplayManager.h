#pragma once
// The race controller of a gameplay scene: builds the level that "Mode" and
// MainManager::CurrentLevel name, creates the player bike and the race opponent, runs the start
// sequence (the race count-down or the short level start), keeps the race clock, and rebuilds
// everything when the player goes on to the next level or restarts. One per gameplay scene,
// registered in `Instance` when created.
//
// The race clock is element 0 of CameraFollow2D::instance->timeRemaining (seconds); element N is the
// time limit of level N in the count-down modes. It ticks on real time, once a second, so slow motion
// does not slow it.
//
// The end side: a crash asks for the verdict 4 s later (the first crash of a race respawns at the
// last checkpoint, the next one offers the revive panel or, in PvP, loses the race); a finished race
// is paid (crates and the clock), advances the mode's progress key, reports its funnel event and
// opens its result screen. The clock stops when a race is completed, so a count-down never fails a
// won race and the next level never runs two clocks.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Material.h"
#include "core/Routine.h"
#include "core/Runtime.h"
#include "core/Statics.h"
#include "state/ScriptableObjectsEnemyBikes.h"

namespace engine {
class Animation;
class Canvas;
class SkeletonAnimation;
class Text;
}  // namespace engine

class GameplayManager final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kRaceStartDelay = "RaceStartDelay";
    static constexpr std::string_view kLevelStartDelay = "LevelStartDelay";
    static constexpr std::string_view kNormalLevelLoad = "NormalLevelLoad";
    static constexpr std::string_view kPvpLevelLoad = "PvpLevelLoad";
    static constexpr std::string_view kMode7LevelLoad = "Mode7LevelLoad";
    static constexpr std::string_view kIncrementTime = "IncrementTime";
    static constexpr std::string_view kDecrementTime = "DecrementTime";
    static constexpr std::string_view kOpenLeaderBoardCanvas = "OpenLeaderBoardCanvas";
    static constexpr std::string_view kDelayCheckIfFailed = "DelayCheckIfFailed";
    static constexpr std::string_view kReviveStartDelay = "ReviveStartDelay";
    static constexpr std::string_view kStartOfScene = "StartOfScene";

    /// Scaled seconds of the race count-down before the race is released, then before the brake is
    /// let go, then before the count-down display goes (2.2 + 0.2 + 0.1).
    static constexpr float kCountDownSeconds = 2.2f;
    static constexpr float kBrakeReleaseSeconds = 0.2f;
    static constexpr float kCountDownHideSeconds = 0.1f;
    /// Scaled seconds of the short level start before the bike is released.
    static constexpr float kLevelStartSeconds = 0.1f;
    /// Real seconds between two clock ticks.
    static constexpr float kClockTickSeconds = 1.0f;
    /// Where the race opponent is created on load (world units).
    static constexpr engine::Vector3 kEnemySpawn{0.45f, 25.0f, 0.0f};
    /// Sky High draws its opponent among this many templates (0–18).
    static constexpr int kSkyHighOpponents = 19;
    /// Seconds the line-up group created on a Mode 7 load lives.
    static constexpr float kLineUpGroupLifetime = 2.0f;
    /// Scaled seconds from a crash to its verdict (the wreck plays meanwhile).
    static constexpr float kCrashVerdictSeconds = 4.0f;
    /// Scaled seconds the revive start takes before the race is the player's again.
    static constexpr float kReviveStartSeconds = 0.1f;
    /// Scaled seconds the line-up cup shows before the line-up results.
    static constexpr float kLeaderBoardDelay = 3.0f;
    /// Coins per crate, and per second on the race clock (whole coins, rounded down).
    static constexpr int kWoodenBoxCoins = 10;
    static constexpr int kFruitBoxCoins = 20;
    static constexpr float kCoinsPerClockSecond = 10.0f;
    /// The reward selector of the revive video (see RewardDispatch).
    static constexpr int kReviveReward = 3;

    // --- Loading ---
    /// First build of the level for "Mode" and MainManager::CurrentLevel; the camera rig calls it
    /// before its first frame. A "Mode" outside 1–7 builds nothing.
    void LoadLevel();
    /// Builds again after the caller released the previous level (next level, restart): the rules
    /// of LoadLevel, plus clearing LevelManager's finish flag and resetting the clock.
    void LoadNextLevel();
    /// Backgrounds, the level instance, the player and (when `_loadEnemy`) the race opponent. A
    /// level template that cannot be loaded is logged, builds nothing and sets `levelLoadFailed`.
    void LoadLevelIntoMemory();
    /// The player bike at Checkpoint::lastPoint, the camera on it, the loading cover off and the
    /// start routine of the mode (RaceStartDelay or LevelStartDelay).
    void LoadPlayerIntoMemory();
    /// The race opponent "OpponentNumber" of `enemyForRace` at kEnemySpawn.
    void LoadEnemyIntoMemory();
    /// Destroys `bikeObject` if it is one of `enemyBike` and drops it from the list.
    void RemoveSpecificBike(const engine::GameObject& bikeObject);
    /// Destroys the level instance and the player bike; clears both background textures.
    void ReleaseAllDataForLevel();
    /// Destroys every opponent in `enemyBike`, then empties it.
    void ReleaseAllEnemyFromMemory();

    // --- Next level (result screens) ---
    /// Start NormalLevelLoad, PvpLevelLoad and Mode7LevelLoad.
    void NormalNextClick();
    void PvpNextClick();
    void Mode7NextClick();

    // --- Race clock ---
    /// Starts the clock routine of the mode: IncrementTime in modes 2, 4, 5, 6, else DecrementTime.
    /// Every call starts a new routine.
    void StartTimer();
    /// Stops the clock routine of the mode.
    void EndLoop();
    /// Clock := 0 in the count-up modes, else the level's time limit; the label shows it.
    void ResetTimerText();

    // --- Banner placeholders ---
    void ShowMediumBannerAd();
    void HideMediumBannerAd();
    /// `pos` is ignored: the placeholder has one place.
    void ShowSmallBannerAd(int pos);
    void HideSmallBannerAd();

    /// Missiles back to 1 and boosts to 0, with the HUD's counters and button parts.
    void ResetMissileAndBoost();

    // --- Funnel events (analytics; a failing or missing analytics client never stops the race) ---
    /// The level-start event of the mode. PvP sends none while "CurrentMultiplayer" is 2.
    void FunnelEventStart();
    /// The level-end event of the mode; in Mode 7 it first raises "ModeSeven" by one.
    void FunnelEventEnd();
    /// The level-fail event of the mode (none in Modes 6 and 7).
    void FunnelEventFail();

    // --- Race end ---
    /// The player's finish, 3 s after the line (the finish trigger calls it): LevelCompleted, then
    /// UpdateLevelCompletedValues, then FunnelEventEnd.
    void RaceHasEnded();
    /// Stops the clock, pays the race (FinalizeScore) and opens its result screen: the line-up cup in
    /// the line-up race, the race result in PvP, the level-complete screen otherwise.
    void LevelCompleted();
    /// Raises the mode's progress key to the level just completed (never lowers it).
    void UpdateLevelCompletedValues();
    /// Crates to coins (10 a wooden, 20 a fruit crate), TimeReward := floor(clock × 10), TotalReward :=
    /// their sum, paid into the balance and saved at once.
    void FinalizeScore();
    /// One more wooden / fruit crate broken in this race.
    void BreakWoodenBox();
    void BreakFruitBox();
    /// The line-up results, 3 s after a line-up race ended (delayed call by name): the results canvas
    /// with its count-up and cup; the cup display panel goes.
    void OpenLeaderBoardCanvas();

    // --- Crash, failure, respawn and revive ---
    /// The rider crashed: the verdict (CheckIfFailed) follows kCrashVerdictSeconds later.
    void CallDelayCheckIfFailed();
    /// Respawn or failure. With the free respawn left (LivesLeft ≠ 1), or after the finish, the player
    /// respawns and LivesLeft := 1. Otherwise the race is lost: the revive panel in Modes 1, 3–6, the
    /// lost-race result in PvP (nothing paid), nothing in Mode 7.
    void CheckIfFailed();
    /// Rebuilds the level (pickups, crates and gates come back) and the bike at
    /// Checkpoint::lastPoint, and in Modes 2 and 4 the opponent at Checkpoint::lastPointForEnemy.
    /// The race clock keeps its time.
    void RespawnPlayer();
    /// The revive video was watched (reward kReviveReward): the revive panel goes and the player
    /// respawns; LivesLeft stays 1, so the next crash offers the panel again.
    void GiveRewardedRevive();
    /// The player gave up: the fail screen, LivesLeft := 2 and the fail funnel event.
    void LevelFailed();

    // --- Panels ---
    /// Hides every banner and shows `acknowledgementPanel`.
    void OpenAcknowledgePanel();
    /// The panel's close button: when it is showing, the medium banner comes up and the panel goes.
    void AcknowledgementPanelClose();
    /// The four score counters := 0.
    void ResetScore();
    /// Hides the banners and loads the home scene through SceneLoader (after its 2 s wait).
    void LeaveGamePlayToHome();

    // --- Timed routines, started by name on this component ---
    /// Count-down, race released, brake let go, count-down hidden (2.2 + 0.2 + 0.1 s, scaled).
    engine::Routine RaceStartDelay();
    /// Short start: the race is released after 0.1 s (scaled).
    engine::Routine LevelStartDelay();
    /// Clock up (or down) by one second every real second while the race runs.
    engine::Routine IncrementTime();
    engine::Routine DecrementTime();
    /// One scaled wait, then LoadNextLevel (1 s; 0.5 s with the loading cover on).
    engine::Routine NormalLevelLoad();
    engine::Routine PvpLevelLoad();
    engine::Routine Mode7LevelLoad();
    /// kCrashVerdictSeconds of game time, then CheckIfFailed.
    engine::Routine DelayCheckIfFailed();
    /// After a respawn: the score counters reset (the rebuilt level has its crates again), the brake
    /// let go, the progress bar and the HUD back; then kReviveStartSeconds.
    engine::Routine ReviveStartDelay();

    /// Registers `Instance`, the revive reward and the delayed calls by name.
    void Awake() override;
    /// Starts the one-frame routine that sends the start event and resets the clock.
    void Start() override;

    // --- Statics ---
    /// The scene's race controller.
    static inline engine::Static<engine::Ref<GameplayManager>> Instance;
    /// Crash allowance: 2 (0 before the first race of the run) = the free respawn is left; 1 = the
    /// next crash fails.
    static inline engine::Static<int> LivesLeft{0};
    /// LivesLeft values: the free respawn still to come, and the last life.
    static constexpr int kFreshLives = 2;
    static constexpr int kLastLife = 1;
    /// Score counters of the current race.
    static inline engine::Static<int> WoodenBoxBroken{0};
    static inline engine::Static<int> FruitBoxBroken{0};
    static inline engine::Static<int> TimeReward{0};
    static inline engine::Static<int> TotalReward{0};
    /// Set when a level template could not be loaded (the front end leaves the race, or ends a
    /// headless run as failed); `levelLoadError` says which file and what is wrong.
    static inline engine::Static<bool> levelLoadFailed{false};
    static inline engine::Static<std::string> levelLoadError;

    // --- Fields, in the scene's order ---
    /// [0] far background, [1] near background; their textures are set per level.
    std::array<engine::MaterialRef, 2> bgMaterial;
    /// The race count-down display, shown during RaceStartDelay.
    engine::Ref<engine::GameObject> countDown;
    /// Catalogue prefix of this scene's level templates (level N is template N − 1).
    std::string ModeNmae;
    /// The live level instance.
    engine::Ref<engine::GameObject> currentLevel;
    /// The player bike with its rider (one template for every bike).
    engine::Template playerReference;
    /// The live player bike.
    engine::Ref<engine::GameObject> playerObject;
    /// The in-race HUD, switched on by the start routines.
    engine::Ref<engine::GameObject> hudCanvas;
    engine::Ref<engine::Text> playerPositionText;
    engine::Ref<engine::Text> levelNumberText;
    /// The opponent group of the line-up race (Mode 7).
    engine::Template enemyBikePool;
    /// Opponent templates for PvP and Sky High, and those Missile Attack triggers spawn.
    ScriptableObjectsEnemyBikes enemyForRace;
    ScriptableObjectsEnemyBikes enemyForMissileAttack;
    /// The live opponents this manager created.
    std::vector<engine::Ref<engine::GameObject>> enemyBike;
    /// Confirmation after a rewarded action.
    engine::Ref<engine::Canvas> acknowledgementPanel;
    engine::Ref<engine::Text> acknowledgementText;
    /// From the release of the race by the start routine until it ends or fails.
    bool raceHasStarted = false;
    /// Placeholders behind the medium and small banner ads.
    engine::Ref<engine::GameObject> mediumBannerAd;
    engine::Ref<engine::GameObject> smallBannerAdBG;
    /// The full-screen loading cover.
    engine::Ref<engine::Canvas> loadingPanel;
    engine::Ref<engine::Animation> loadingAnimation;
    /// Result, pause, fail, revive, cup and line-up screens.
    engine::Ref<engine::Canvas> levelComplete;
    engine::Ref<engine::Canvas> levelRaceComplete;
    engine::Ref<engine::Canvas> multiplayerRaceComplete;
    engine::Ref<engine::Canvas> pausePanel;
    engine::Ref<engine::Canvas> failPanel;
    engine::Ref<engine::Canvas> revivePanel;
    engine::Ref<engine::Animation> reviveAnimation;
    engine::Ref<engine::Canvas> cupDisplayPanel;
    /// The line-up cup (skins "1", "2", …: the finishing position) and the animation it plays once.
    engine::Ref<engine::SkeletonAnimation> cupObjectOnDisplayPanel;
    std::string cupAnimation;
    engine::Ref<engine::Canvas> multiplayerSelectionCanvas;
    /// Screen effect of a crash in Mode 7.
    engine::Ref<engine::GameObject> wreakedScreenEffect;
    /// Whether LoadLevelIntoMemory creates the race opponent.
    bool _loadEnemy = false;
    /// Race count-down (true) or short level start (false).
    bool _isRace = false;
    /// The clock label ("01'05").
    engine::Ref<engine::Text> timerText;
    /// While true the clock stands still (pause, revive panel, results).
    bool timeIsPaused = false;
    /// Last shown minutes and seconds.
    int _min = 0;
    int _sec = 0;
    /// The pause button with its backdrop.
    engine::Ref<engine::GameObject> PauseBtnWithBg;
    /// Revives bought with a video in this scene.
    int failedCount = 0;

private:
    /// The per-mode rules shared by LoadLevel and LoadNextLevel, then LoadLevelIntoMemory.
    void BuildForMode();
    /// A fresh instance of the level template in `currentLevel`; false (reported) when it cannot be
    /// loaded.
    bool InstantiateLevel();
    /// The player bike at Checkpoint::lastPoint in `playerObject`, with the camera on it at once.
    void CreatePlayer();
    /// The race opponent "OpponentNumber" at `at`, added to `enemyBike`.
    void CreateRaceOpponent(const engine::Vector3& at);
    /// The second crash in PvP: the race is lost and its result shows; nothing is paid.
    void LosePvpRace();
    /// The line-up race's end: its cup, then the results after kLeaderBoardDelay.
    void ShowLineUpCup();
    /// The revive panel with its animation (and the clock held).
    void OfferRevive(bool withVoice);
    /// The clock (seconds), or nullptr without a camera rig holding one.
    static float* Clock();
    /// Writes `seconds` as mm'ss into `_min`, `_sec` and the label.
    void ShowClock(float seconds);
    /// Modes whose clock counts up (2, 4, 5, 6).
    static bool CountsUp(int mode);
    engine::Routine StartOfScene();
    void SetLoadingCover(bool visible);
    void ReportLoadFailure(const std::string& message);
};
