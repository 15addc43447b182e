/*
 * Records a race as it is played, or plays a recorded one back and checks that it came out the
 * same. The constructor settles which: with no replay named it listens for the player's actions,
 * otherwise it reads and checks the replay and points the run's options at a throwaway data
 * folder. The scene hook then takes or restores the start state when a race scene begins to load.
 * From there BeforeFrame and AfterFrame bracket a frame, and both sides number their frames from
 * that load. StateHash at the end ties the two together: the recording stores it and Finish
 * compares it after a playback.
 */
#include "app/ReplaySession.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

#include <spdlog/fmt/fmt.h>

#include "app/BotDriver.h"
#include "app/GameBoot.h"
#include "bike/Bike_Body_script.h"
#include "bike/CameraFollow2D.h"
#include "bike/GamePlay.h"
#include "bike/LerpMe.h"
#include "bike/LevelManager.h"
#include "bike/Rider.h"
#include "content/BikeLookRecords.h"
#include "content/LevelCatalogue.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "home/SceneLoader.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "race/AudioManager.h"
#include "race/Checkpoint.h"
#include "race/GameplayManager.h"
#include "services/Log.h"
#include "services/Random.h"
#include "state/DataManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

namespace app {

namespace {

/// The data-folder files a race reads, besides the preferences: the save files and the user's
/// settings overrides (Settings reads "settings.toml").
constexpr std::string_view kStartFiles[] = {DataManager::kCurrencyFile, DataManager::kBikeDataFile,
                                            "settings.toml"};
/// Level templates are far smaller; a larger file is not fingerprinted (bytes).
constexpr size_t kLargestLevelBytes = 16u * 1024u * 1024u;

/// Mixes the bytes of `value` into `hash`.
template <class T>
void Mix(uint64_t& hash, const T& value) {
    // The object's bytes go in as they lie in memory, so T has to be trivially copyable and free
    // of padding. Floats are compared by bits this way: 0.0 and -0.0 give different hashes.
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    hash = Fnv1a(std::string_view(bytes, sizeof(T)), hash);
}

std::string Describe(const Autostart& race) {
    return fmt::format("mode {} level {}", race.mode, race.level);
}

bool IsRaceScene(int scene) {
    const auto modes = GameModes::All();
    return std::any_of(modes.begin(), modes.end(),
                       [scene](const GameMode& mode) { return mode.scene == scene; });
}

/// A static the menus (or an earlier race) leave set that a race reads, by the name a replay keeps it.
struct CarriedStatic {
    // Key of the value in Replay::statics. Renaming one makes replays recorded under the old name
    // be refused.
    std::string_view name;
    // Both are plain function pointers, which lambdas without captures convert to; that lets the
    // whole table be constexpr.
    int32_t (*get)();
    void (*set)(int32_t);
};

// The static is a template argument, not a function argument, so the two lambdas name it without
// capturing it. The value travels as an int32_t and is cast back to its own type, so a bool or an
// enum comes back as it was; a type whose values do not fit in 32 bits does not belong here.
template <auto& value>
constexpr CarriedStatic Carried(std::string_view name) {
    using T = std::remove_cvref_t<decltype(value.get())>;
    return {name, [] { return static_cast<int32_t>(value.get()); },
            [](int32_t v) { value = static_cast<T>(v); }};
}

// StartRecording reads these and RestoreStart writes them back. A static that a race reads and an
// earlier scene can change has to be listed, or playback starts from whatever the boot left in it.
// The constructor wants exactly these names plus kShownLook, so adding or removing an entry makes
// earlier replays be refused.
constexpr CarriedStatic kCarriedStatics[] = {
    Carried<MainManager::CurrentLevel>("MainManager.CurrentLevel"),
    Carried<MainManager::BikeSelect>("MainManager.BikeSelect"),
    Carried<MainManager::RewardNo>("MainManager.RewardNo"),
    Carried<MainManager::EventChanger>("MainManager.EventChanger"),
    Carried<MainManager::EveLevels>("MainManager.EveLevels"),
    Carried<MainManager::EveFlip>("MainManager.EveFlip"),
    Carried<MainManager::EveCrushing>("MainManager.EveCrushing"),
    Carried<MainManager::CurrentSelect>("MainManager.CurrentSelect"),
    Carried<MainManager::LevelOfTraversing>("MainManager.LevelOfTraversing"),
    Carried<SceneLoader::sceneToLoad>("SceneLoader.sceneToLoad"),
    Carried<AudioManager::Music>("AudioManager.Music"),
    Carried<AudioManager::Sound>("AudioManager.Sound"),
    Carried<Bike_Controller_enemy::RaceResult>("Bike_Controller_enemy.RaceResult"),
    Carried<Bike_Controller_enemy::AiDiffcultySetter>("Bike_Controller_enemy.AiDiffcultySetter"),
    Carried<Bike_Controller_enemy::constantWins>("Bike_Controller_enemy.constantWins"),
    Carried<Bike_Controller_enemy::constantLosses>("Bike_Controller_enemy.constantLosses"),
    Carried<Bike_Controller_enemy::FinalPositionBikes>("Bike_Controller_enemy.FinalPositionBikes"),
    Carried<GameplayManager::LivesLeft>("GameplayManager.LivesLeft"),
    Carried<GameplayManager::WoodenBoxBroken>("GameplayManager.WoodenBoxBroken"),
    Carried<GameplayManager::FruitBoxBroken>("GameplayManager.FruitBoxBroken"),
    Carried<GameplayManager::TimeReward>("GameplayManager.TimeReward"),
    Carried<GameplayManager::TotalReward>("GameplayManager.TotalReward"),
    Carried<Checkpoint::num_of_checkPoints>("Checkpoint.num_of_checkPoints"),
    Carried<Checkpoint::IsCheckpointReached>("Checkpoint.IsCheckpointReached"),
    Carried<LevelManager::BoostCount>("LevelManager.BoostCount"),
    Carried<LevelManager::playerPosition>("LevelManager.playerPosition"),
    Carried<LevelManager::TotalPlayers>("LevelManager.TotalPlayers"),
    Carried<GamePlay::MissileCount>("GamePlay.MissileCount"),
    Carried<Rider::isPlayerDead>("Rider.isPlayerDead"),
    Carried<Bike_Body_script::isBoost>("Bike_Body_script.isBoost"),
    Carried<LerpMe::LerpLeft>("LerpMe.LerpLeft"),
    Carried<LerpMe::LerpRight>("LerpMe.LerpRight"),
    Carried<LerpMe::LerpReset>("LerpMe.LerpReset"),
    Carried<CameraFollow2D::CamType>("CameraFollow2D.CamType"),
};

/// The look the garage last showed, which the race dresses the player in (kept with the statics):
/// the bike index whose look it is, or -1 before the garage showed one.
constexpr std::string_view kShownLook = "DataManager.bikeUiReferencer";

// Finds the index by comparing the bikeBody field alone, and the first match wins. The result is
// also -1 when there is no DataManager or when the shown look matches none of the records.
int32_t ShownLook() {
    const DataManager* data = DataManager::Instance.ptr();
    if (!data || data->bikeUiReferencer.bikeBody.empty()) return -1;
    for (int bike = 0; bike < content::BikeLookRecords::kRecordCount; ++bike)
        if (content::BikeLookRecords::Record(bike).bikeBody == data->bikeUiReferencer.bikeBody) return bike;
    return -1;
}

// An index outside the records, such as the -1 ShownLook gives when no look was found, leaves the
// present look alone.
void ShowLook(int32_t bike) {
    DataManager* data = DataManager::Instance.ptr();
    if (data && bike >= 0 && bike < content::BikeLookRecords::kRecordCount)
        data->bikeUiReferencer = content::BikeLookRecords::Record(bike);
}

// A raw copy, meaningful only to a build with the same Clock layout. The assertion keeps it legal
// to copy the bytes back with memcpy in RestoreStart.
std::string ClockBytes(const engine::Runtime::Clock& clock) {
    static_assert(std::is_trivially_copyable_v<engine::Runtime::Clock>);
    return std::string(reinterpret_cast<const char*>(&clock), sizeof clock);
}

}  // namespace

// What is mixed and in which order is part of the result: a change to either makes the hashes in
// existing replays differ from the ones computed now. It also relies on FindObjectsOfType giving
// the bodies in the same order in both runs. Objects that do not exist add nothing.
uint64_t StateHash(const engine::Runtime& runtime) {
    uint64_t hash = Fnv1a({});
    const engine::Runtime::Clock& clock = runtime.clock();
    Mix(hash, clock.frameCount);
    Mix(hash, clock.fixedStepCount);
    Mix(hash, clock.time);
    // Every body in play, not only the player bike's: opponents, rockets and props move with what the
    // player did too.
    for (const engine::Rigidbody2D* body : runtime.FindObjectsOfType<engine::Rigidbody2D>()) {
        const engine::Vector2 at = body->position(), velocity = body->velocity();
        for (const float value :
             {at.x, at.y, body->rotation(), velocity.x, velocity.y, body->angularVelocity()})
            Mix(hash, value);
    }
    if (const CameraFollow2D* rig = CameraFollow2D::instance.ptr())
        for (const float value : rig->timeRemaining) Mix(hash, value);
    if (const LevelManager* board = LevelManager::instance.ptr()) Mix(hash, board->Comp);
    Mix(hash, LevelManager::playerPosition.get());
    Mix(hash, GamePlay::MissileCount.get());
    if (const DataManager* data = DataManager::Instance.ptr()) Mix(hash, data->localCurrency.coins);
    if (const GameplayManager* race = GameplayManager::Instance.ptr()) {
        Mix(hash, race->raceHasStarted);
        for (const engine::Ref<engine::GameObject>& opponent : race->enemyBike) {
            // The presence flag tells which slot is empty. With two slots, an empty one followed
            // by an opponent mixes 0, 1, x, y, while the reverse mixes 1, x, y, 0; without the
            // flag both would mix just x, y.
            Mix(hash, static_cast<bool>(opponent));
            if (!opponent) continue;
            const engine::Vector3 at = opponent->transform().position();
            Mix(hash, at.x);
            Mix(hash, at.y);
        }
    }
    return hash;
}

// Returns 0 when there is nothing to hash: an unknown mode, no template file, or a file that
// cannot be read within kLargestLevelBytes.
uint64_t LevelFingerprint(const Autostart& race) {
    const GameMode* mode = GameModes::Find(race.mode);
    if (!mode) return 0;
    // The game's catalogue comes with its first race scene: before that (a replay is checked before
    // the boot) the build's own levels are the ones it will load.
    const content::LevelCatalogue shipped;
    const content::LevelCatalogue& levels = engine::Services::Has<content::LevelCatalogue>()
                                                ? engine::Services::Get<content::LevelCatalogue>()
                                                : shipped;
    // Races count levels from 1 and the templates from 0, so level 5 looks for the scene's prefix
    // followed by 4.
    const std::filesystem::path file =
        levels.FileFor(content::LevelCatalogue::PrefixForScene(mode->scene) + std::to_string(race.level - 1));
    if (file.empty()) return 0;
    const engine::FileReadResult read = engine::ReadBoundedFile(file, kLargestLevelBytes);
    return read.ok() ? Fnv1a(read.text) : 0;
}

// Mode 2, level 7 gives best-2-7.replay. The constructor looks a best up by this name and
// KeepIfBest writes it, so both have to go through here.
std::string BestReplayName(const Autostart& race) {
    return fmt::format("best-{}-{}.replay", race.mode, race.level);
}

// The clock is the time left in modes that count down and the time used in the others: 12.5 beats
// 10.0 in the first kind, 10.0 beats 12.5 in the second. Equal times do not beat each other, so a
// tie keeps the earlier best.
bool BeatsBest(int mode, double clock, double best) {
    return RaceClockCountsDown(mode) ? clock > best : clock < best;
}

void ReplayDriver::Update() {
    // The bot's look at the ground (a raycast) puts the bodies made earlier in the frame into the
    // physics world there and then, and when they enter it decides how the next step comes out.
    if (BotDriver::DrivenBike()) engine::Runtime::Current().physics().BuildPending();
    if (session) session->DoFrameActions();
}

// When the driver is switched off, the frame's remaining actions are still performed at this
// point. If Update has already run in the frame, the session's cursor stands past what it did and
// nothing is done twice.
void ReplayDriver::OnDisable() {
    if (session) session->DoFrameActions();
}

// Ends in one of three states: recording, holding a checked replay, or holding a refusal text.
// replay_ is set last, after the checks and the writes to the throwaway folder, so a refused
// session has none and its playback methods do nothing.
ReplaySession::ReplaySession(const RunOptions& asked, bool inWindow) : options_(asked), inWindow_(inWindow) {
    std::filesystem::path file = asked.replay;
    std::optional<Autostart> expected = asked.autostart;
    // A best time is an ordinary replay kept in the player's own data folder. The folder is worked
    // out from the options as asked, before dataDir is turned to the throwaway folder below.
    if (asked.watchBest) {
        const auto root = asked.dataDir.empty() ? engine::DataFolder::DefaultUserRoot() : asked.dataDir;
        file = root / BestReplayName(*asked.watchBest);
        expected = asked.watchBest;
    }
    if (file.empty()) {
        recording_ = true;
        // The listener holds this session's address, so the session must stay where it is until
        // the destructor takes the listener away.
        SetActionListener([this](const PlayerAction& action) { Record(action); });
        return;
    }
    std::error_code error;
    // Looked up first only to give a plainer message than the failed read would. The error_code
    // form keeps a failing lookup from throwing; it then counts as absent.
    if (asked.watchBest && !std::filesystem::exists(file, error)) {
        refusal_ = fmt::format("no best time of {} has been kept yet ({} is not there)",
                               Describe(*asked.watchBest), file.string());
        return;
    }
    ReplayRead read = ReadReplayFile(file);
    if (!read.replay) {
        refusal_ = read.error;
        return;
    }
    Replay& replay = *read.replay;
    const std::string refused = fmt::format("replay {} is refused: ", file.string());
    // The mode and level from the file pass through the parser for autostart texts, so they meet
    // the same checks: mode 1, level 5 is parsed as 1:5.
    const AutostartParse race = ParseAutostart(fmt::format("{}:{}", replay.race.mode, replay.race.level));
    // The first check that fails gives the reason. RestoreStart leans on the last one: it copies
    // sizeof(Clock) bytes out of clocks and uses each lookup in statics without testing it. The
    // one added to the table's size is the entry for kShownLook.
    if (replay.gameVersion != RIDGERIDER_VERSION)
        refusal_ = refused + fmt::format("it was recorded by version {}, this is {}", replay.gameVersion,
                                         RIDGERIDER_VERSION);
    else if (!race.value)
        refusal_ = refused + race.error;
    else if (expected && *expected != replay.race)
        refusal_ =
            refused + fmt::format("it is of {}, not of {}", Describe(replay.race), Describe(*expected));
    else if (LevelFingerprint(replay.race) != replay.levelFingerprint)
        refusal_ =
            refused + fmt::format("the level of {} has changed since it was recorded", Describe(replay.race));
    else if (replay.clocks.size() != sizeof(engine::Runtime::Clock) ||
             replay.statics.size() != std::size(kCarriedStatics) + 1 ||
             !replay.statics.contains(kShownLook) ||
             !std::all_of(
                 std::begin(kCarriedStatics), std::end(kCarriedStatics),
                 [&replay](const CarriedStatic& carried) { return replay.statics.contains(carried.name); }))
        refusal_ = refused + "its start was taken by another build";
    if (!refusal_.empty()) return;

    // A throwaway folder holding what the run started from: the player's own stays untouched.
    sandbox_ = std::make_unique<engine::DataFolder>();
    for (const auto& [name, text] : replay.files) {
        // Names come out of the replay, so only those in kStartFiles are written; another name,
        // for example one with a path in it, ends in a refusal before it reaches the folder.
        if (std::find(std::begin(kStartFiles), std::end(kStartFiles), name) == std::end(kStartFiles)) {
            refusal_ = refused + fmt::format("it holds a file the game does not read ({:.40})", name);
            return;
        }
        if (sandbox_->WriteAllTextAtomic(name, text) == engine::SaveResult::NotSaved) {
            refusal_ =
                refused + fmt::format("its {} cannot be laid out in {}", name, sandbox_->Root().string());
            return;
        }
    }
    {
        // The block drops this store before the run is handed the folder as its data folder.
        const auto prefs = engine::PrefStore::OpenFile(sandbox_->Combine(kPrefsFile));
        for (const auto& [key, value] : replay.prefs) {
            if (const int* number = std::get_if<int>(&value))
                prefs->SetInt(key, *number);
            else
                prefs->SetString(key, std::get<std::string>(value));
        }
    }
    // From here the options describe the recorded run. The bot is off because its actions are in
    // the replay and ReplayDriver performs them, and the frame and time limits go because Over
    // ends the run at the recorded length.
    options_.dataDir = sandbox_->Root();
    options_.seed = replay.seed;
    options_.autostart = replay.race;
    options_.bot = false;
    options_.frames.reset();
    options_.seconds.reset();
    // Running totals for FrameSeconds: runs of 3, 2 and 5 frames give ends 3, 5 and 10, each the
    // first frame after its run.
    uint32_t end = 0;
    for (const FrameRun& run : replay.frameRuns) runEnds_.push_back(end += run.count);
    replay_ = std::move(replay);
}

ReplaySession::~ReplaySession() {
    if (recording_) SetActionListener({});
}

// The returned function keeps a pointer to this session, which has to outlive it. A recording
// starts afresh at each race scene, while a playback restores only at the first one: exchange
// returns the old flag and sets it in one step. Other scenes do not use that flag up.
std::function<void(int scene)> ReplaySession::SceneStarts() {
    return [this](int scene) {
        if (!IsRaceScene(scene)) return;
        engine::Runtime& runtime = engine::Runtime::Current();
        if (recording_)
            StartRecording(runtime);
        else if (replay_ && !std::exchange(started_, true))
            RestoreStart(runtime);
    };
}

// Throws away what was recorded before, so a recording covers only the race scene loaded last. If
// the load comes in frame 240, that frame becomes frame 0 and an action in frame 245 is stored
// with frame 5. Clearing lastRace_ keeps an earlier race's result out of this recording.
void ReplaySession::StartRecording(engine::Runtime& runtime) {
    raceStarted_ = true;
    recordStart_ = frame_;
    lastRace_.reset();
    recorded_ = Replay{};
    recorded_.gameVersion = RIDGERIDER_VERSION;
    recorded_.seed = options_.seed;
    // The launcher's hand-off has just named the race.
    recorded_.race = {PrefKeys::Mode.Get(), MainManager::CurrentLevel};
    recorded_.bot = options_.bot;
    recorded_.window = inWindow_;
    recorded_.levelFingerprint = LevelFingerprint(recorded_.race);
    // The seed alone would not do: numbers drawn before the load have already moved the source on.
    recorded_.randomState = engine::Services::Get<engine::Random>().State();
    recorded_.clocks = ClockBytes(runtime.clock());
    for (const CarriedStatic& carried : kCarriedStatics)
        recorded_.statics.insert_or_assign(std::string(carried.name), carried.get());
    recorded_.statics.insert_or_assign(std::string(kShownLook), ShownLook());
    recorded_.prefs = engine::Services::Get<engine::PrefStore>().Entries();
    const engine::DataFolder& folder = engine::Services::Get<engine::DataFolder>();
    // A file that is there but cannot be read is not read by the game either: the replay starts
    // without it just the same.
    for (const std::string_view name : kStartFiles)
        if (engine::FileReadResult read = folder.ReadAllText(name); read.ok())
            recorded_.files.insert_or_assign(std::string(name), std::move(read.text));
    // This frame is the recording's first; what came in it before the load belongs to the menus.
    recorded_.frameRuns.push_back({1, frameSeconds_});
}

// Overwrites what the boot set up with the recorded start. Playback compares the run's own frame
// numbers with the recorded ones, so the race scene has to begin loading in the run's frame 0 for
// actions, lengths and pauses to line up.
void ReplaySession::RestoreStart(engine::Runtime& runtime) {
    // What paused the recorded game (a full-screen ad the menus asked for) is not in the replay: the
    // frames it held are held here.
    runtime.AddPauseSource([this] { return PausedInRecording(); });
    engine::Services::Get<engine::Random>().Restore(replay_->randomState);
    std::memcpy(&runtime.clock(), replay_->clocks.data(), sizeof(engine::Runtime::Clock));
    for (const CarriedStatic& carried : kCarriedStatics)
        carried.set(replay_->statics.find(carried.name)->second);
    ShowLook(replay_->statics.find(kShownLook)->second);
    // The boot's own hand-off wrote some preferences since the folder was laid out.
    engine::PrefStore& prefs = engine::Services::Get<engine::PrefStore>();
    // Keys the recorded game did not have are removed, since code that asks whether a key is
    // there, or falls back to a default, would otherwise take another path.
    for (const auto& [key, value] : prefs.Entries())
        if (!replay_->prefs.contains(key)) prefs.DeleteKey(key);
    for (const auto& [key, value] : replay_->prefs) {
        if (const int* number = std::get_if<int>(&value))
            prefs.SetInt(key, *number);
        else
            prefs.SetString(key, std::get<std::string>(value));
    }
}

// Needs the spans in rising order, as AfterFrame appends them. The search finds the first span
// that starts after the frame, so only the one before it can hold the frame. With spans of 3
// frames from 10 and 1 frame from 20, frame 12 is paused (12 < 13), frame 13 is not, and frame 5
// has no span before it.
bool ReplaySession::PausedInRecording() const {
    const std::vector<FrameSpan>& paused = replay_->pausedFrames;
    const auto after = std::upper_bound(paused.begin(), paused.end(), playingFrame_,
                                        [](long frame, const FrameSpan& span) { return frame < span.first; });
    return after != paused.begin() && playingFrame_ < static_cast<long>(std::prev(after)->first) +
                                                          static_cast<long>(std::prev(after)->count);
}

// Finds the first run whose end lies past the frame. With ends 3, 5 and 10, frame 2 falls in the
// first run and frame 3 in the second; frame 10 is past the recording and gets the live length, as
// do all frames when nothing is played back.
double ReplaySession::FrameSeconds(long frame, double live) const {
    if (!replay_) return live;
    const auto run = std::upper_bound(runEnds_.begin(), runEnds_.end(), static_cast<uint32_t>(frame));
    return run == runEnds_.end() ? live : replay_->frameRuns[run - runEnds_.begin()].seconds;
}

// Takes the number of frames already run, not an index: a replay of 10 frames is over once frames
// 0 to 9 are done.
bool ReplaySession::Over(long frames) const {
    return replay_ && frames >= static_cast<long>(replay_->framesRun);
}

void ReplaySession::BeforeFrame(long frame, double seconds) {
    if (recording_) {
        // Kept up to date even before a race, because StartRecording reads the frame and its
        // length when a scene begins to load in the middle of it.
        frame_ = frame;
        frameSeconds_ = seconds;
        inFrame_ = true;
        if (!raceStarted_) return;
        std::vector<FrameRun>& runs = recorded_.frameRuns;
        // Lengths are merged only when exactly equal; a tolerance would change the time steps and
        // the playback would drift from the recording.
        if (!runs.empty() && runs.back().seconds == seconds)
            ++runs.back().count;
        else
            runs.push_back({1, seconds});
        return;
    }
    if (!replay_) return;
    playingFrame_ = frame;
    const std::vector<RecordedAction>& actions = replay_->actions;
    // The cursor stops at the first action that is not of this frame and phase, so the list must
    // be in frame order with each frame's BeforeFrame actions ahead of its InFrame ones. Record
    // appends them that way. An action left behind in a past frame would hold up those after it.
    while (nextAction_ < actions.size() && actions[nextAction_].frame == frame &&
           actions[nextAction_].phase == ActionPhase::BeforeFrame)
        PerformAction(actions[nextAction_++].action);
}

// May be called several times in a frame, from the driver and from AfterFrame. The cursor moves on
// before PerformAction runs, so an action that switches the driver off, and so comes back here
// through OnDisable, is not performed again.
void ReplaySession::DoFrameActions() {
    if (!replay_) return;
    const std::vector<RecordedAction>& actions = replay_->actions;
    while (nextAction_ < actions.size() && actions[nextAction_].frame == playingFrame_ &&
           actions[nextAction_].phase == ActionPhase::InFrame)
        PerformAction(actions[nextAction_++].action);
}

void ReplaySession::AfterFrame(engine::Runtime& runtime) {
    if (recording_) {
        // NEXT and RESTART on a result screen or the pause menu build the next race in the same scene,
        // which a replay cannot rebuild on its own: the recording goes on from the scene's load and
        // is named after the race now played.
        if (const Autostart now{PrefKeys::Mode.Get(), MainManager::CurrentLevel};
            raceStarted_ && GameplayManager::Instance && now != recorded_.race) {
            recorded_.race = now;
            // The constructor checks the fingerprint against the level the replay names, so the
            // two have to change together.
            recorded_.levelFingerprint = LevelFingerprint(now);
        }
        // Paused frames in a row grow one span. With the recording begun at frame 240, pauses in
        // frames 250 and 251 give a span of 2 from frame 10, and frame 252 extends it because 10 +
        // 2 is 12.
        if (raceStarted_ && runtime.paused()) {
            const auto frame = static_cast<uint32_t>(frame_ - recordStart_);
            std::vector<FrameSpan>& paused = recorded_.pausedFrames;
            if (!paused.empty() && paused.back().first + paused.back().count == frame)
                ++paused.back().count;
            else
                paused.push_back({frame, 1});
        }
        // What comes in between frames now counts as the next frame's, before it begins, which is
        // where BeforeFrame performs it on playback.
        inFrame_ = false;
        frame_ = frame_ + 1;
        return;
    }
    if (!replay_) return;
    // Picks up the frame's actions that no driver performed, for instance while there is no
    // ReplayDriver yet. Left over, they would block the cursor in later frames.
    DoFrameActions();
    // Where and when the monitor makes the bot's driver, with the same name.
    if (replay_->bot && GameplayManager::Instance && !runtime.FindObjectOfType<ReplayDriver>())
        engine::GameObject::Create("BotDriver").AddComponent<ReplayDriver>().session = this;
}

// Actions before the first race scene are dropped, as playback starts at the load.
void ReplaySession::Record(const PlayerAction& action) {
    if (!raceStarted_) return;
    recorded_.actions.push_back({static_cast<uint32_t>(frame_ - recordStart_),
                                 inFrame_ ? ActionPhase::InFrame : ActionPhase::BeforeFrame, action});
}

// Works on a copy, so recording can go on after a best time is kept. Here frames counts the frames
// of the whole run: 540 with a recording begun at 240 gives 300 frames, and the last action kept
// is of frame 299.
Replay ReplaySession::Snapshot(engine::Runtime& runtime, long frames,
                               const std::optional<RaceResult>& result) const {
    Replay replay = recorded_;
    const long recorded = frames - recordStart_;
    // Actions heard after the last frame (the window's last events) belong to no frame that ran.
    std::erase_if(replay.actions, [recorded](const RecordedAction& a) { return a.frame >= recorded; });
    replay.framesRun = static_cast<uint32_t>(recorded);
    replay.stateHash = StateHash(runtime);
    // Without a result, as when the run stops in the middle of a race, the replay keeps the
    // defaults: Timeout and a clock of 0.
    if (result) {
        replay.outcome = result->outcome;
        replay.clock = result->clock;
    }
    return replay;
}

// The result is remembered for Finish even if it is no candidate for a best time. Once AfterFrame
// has run, frame_ is the number of frames completed, which is what Snapshot takes; in the middle
// of a frame it would leave that frame out.
void ReplaySession::RaceEnded(engine::Runtime& runtime, const RaceResult& result) {
    if (!raceStarted_) return;
    lastRace_ = result;
    const Autostart race{result.mode, result.level};
    if (result.outcome == RaceOutcome::Finished && race == recorded_.race)
        KeepIfBest(Snapshot(runtime, frame_, result));
}

void ReplaySession::KeepIfBest(const Replay& replay) {
    engine::DataFolder& folder = engine::Services::Get<engine::DataFolder>();
    const std::string name = BestReplayName(replay.race);
    const engine::FileReadResult read = engine::ReadBoundedFile(folder.Combine(name), kMaxReplayBytes);
    // A file that is there but cannot be read may still hold a better time, so it is not replaced.
    // One that is too large is dealt with below, since no replay can be that size.
    if (read.existsButUnread() && read.status != engine::FileReadStatus::TooLarge) {
        engine::Log::Error("best time: {} cannot be read ({}); it is kept as it is", name, read.error);
        return;
    }
    if (read.ok()) {
        const ReplayRead best = DecodeReplay(read.text);
        // A best of another build cannot be watched on this one: a finish of this build takes its place.
        if (best.replay && best.replay->gameVersion == replay.gameVersion &&
            best.replay->race == replay.race && best.replay->outcome == RaceOutcome::Finished &&
            !BeatsBest(replay.race.mode, replay.clock, best.replay->clock))
            return;
        // A refused file is moved aside, not overwritten, and if it cannot be moved the new time
        // is given up. When there is no file at all, neither branch applies and the first finish
        // is kept.
        if (!best.replay) {
            engine::Log::Error("best time: {} is refused ({}); it is set aside as {}.bad", name, best.error,
                               name);
            if (!folder.MoveAside(name, ".bad")) return;
        }
    } else if (read.status == engine::FileReadStatus::TooLarge) {
        engine::Log::Error("best time: {} is larger than {} bytes; it is set aside as {}.bad", name,
                           kMaxReplayBytes, name);
        if (!folder.MoveAside(name, ".bad")) return;
    }
    const std::string bytes = EncodeReplay(replay);
    // ReadReplayFile refuses anything larger, so such a file could never be watched.
    if (bytes.size() > kMaxReplayBytes) {
        engine::Log::Error("best time: the replay of {} would be larger than {} bytes; not kept",
                           Describe(replay.race), kMaxReplayBytes);
        return;
    }
    if (folder.WriteAllTextAtomic(name, bytes) != engine::SaveResult::NotSaved)
        engine::Log::Info("best time: {} s on {}; its replay is {}", replay.clock, Describe(replay.race),
                          name);
}

// Returns the status the program should end with. A playback that differs in length or hash
// returns kReplayMismatchStatus whatever status came in; a recording that cannot be written
// changes the status only if it was 0, so an earlier failure stays visible.
int ReplaySession::Finish(engine::Runtime& runtime, long frames, int status) {
    if (replay_) {
        const uint64_t hash = StateHash(runtime);
        // Has the same form as the line a recording prints below, so the output of the two runs
        // can be compared directly.
        std::printf("replay frames=%ld hash=%016llx\n", frames, static_cast<unsigned long long>(hash));
        std::fflush(stdout);
        if (frames == static_cast<long>(replay_->framesRun) && hash == replay_->stateHash) return status;
        engine::Log::Error(
            "replay: the run did not reproduce (after {} of {} frames, hash {:016x}, recorded {:016x})",
            frames, replay_->framesRun, hash, replay_->stateHash);
        return kReplayMismatchStatus;
    }
    if (!raceStarted_) return status;
    const Replay replay = Snapshot(runtime, frames, lastRace_);
    std::printf("replay frames=%u hash=%016llx\n", replay.framesRun,
                static_cast<unsigned long long>(replay.stateHash));
    std::fflush(stdout);
    // Without a file to write to, the printed line is all a recording leaves here.
    if (options_.record.empty()) return status;
    const std::string bytes = EncodeReplay(replay);
    // A bare file name such as run.replay has an empty parent path, which stands for the current
    // folder.
    const std::filesystem::path folder =
        options_.record.parent_path().empty() ? "." : options_.record.parent_path();
    std::error_code error;
    if (bytes.size() > kMaxReplayBytes) {
        engine::Log::Error("record: the run is too long for a replay ({} bytes, at most {})", bytes.size(),
                           kMaxReplayBytes);
    } else if (!std::filesystem::is_directory(folder, error)) {
        // Gone since the command line was read: a mistyped path must not leave folders behind.
        engine::Log::Error("record: the folder {} is not there", folder.string());
    } else if (engine::DataFolder(folder).WriteAllTextAtomic(options_.record.filename().string(), bytes) !=
               engine::SaveResult::NotSaved) {
        engine::Log::Info("record: replay written to {}", options_.record.string());
        return status;
    }
    // Reached by all three failures: too many bytes, no folder, or a write that was not saved.
    // Only a successful write returns before this.
    engine::Log::Error("record: the replay could not be written to {}", options_.record.string());
    return status == 0 ? kReplayFileStatus : status;
}

}  // namespace app
