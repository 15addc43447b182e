// Replays: a recorded race plays back to the same state hash, and a changed input does not; a replay
// file that is damaged, of another build or of another level is refused; a level's best-time replay is
// kept when a finish beats it and only then.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "app/Input.h"
#include "app/ReplayFile.h"
#include "app/ReplaySession.h"
#include "services/Log.h"
#include "storage/BoundedFile.h"
#include "storage/DataFolder.h"
#include "support/CasePrinter.h"
#include "support/FileFingerprint.h"
#include "support/SdlEvents.h"

namespace {

using testing_support::PrintTo;

// The two things the tests judge a run by: the status RunHeadless returned and the text it wrote
// to standard output, from which PrintedLine picks lines.
struct RunResult {
    int status = 0;
    std::string out;
};

// Googletest holds one standard output capture at a time, so this must not be called while another
// is open. That includes the first call of CampaignRecording, which runs a race through here.
RunResult RunAndCapture(const app::RunOptions& options) {
    engine::Log::SetConsoleLevel("off");
    testing::internal::CaptureStdout();
    const int status = app::RunHeadless(options);
    return {status, testing::internal::GetCapturedStdout()};
}

/// The line a run prints that starts with `head` ("race ", "replay "), without its line break.
std::string PrintedLine(const std::string& out, std::string_view head) {
    // The trailing space in the heads the tests pass is part of the search, so "race " does not
    // match a longer word such as "races".
    const size_t at = out.find(head);
    // A missing line gives an empty string, in which a later search for "outcome=" or "hash="
    // finds nothing, so the caller's check fails instead of throwing.
    if (at == std::string::npos) return {};
    // When no line break follows, find gives npos, and npos - at is still longer than the text
    // left, so substr stops at its end. With the head at 10 and the break at 45, 35 characters are
    // returned.
    return out.substr(at, out.find('\n', at) - at);
}

// Names neither a race nor a data folder: the race comes from the replay file. Tests that want to
// ask for a race along with the file set autostart afterwards.
app::RunOptions ReplayOf(const std::filesystem::path& file) {
    app::RunOptions options;
    options.headless = true;
    options.replay = file;
    options.logLevel = "off";
    return options;
}

/// Watching the best time of `race` kept in `data`, headless.
app::RunOptions WatchBest(const engine::DataFolder& data, app::Autostart race) {
    app::RunOptions options;
    options.headless = true;
    options.dataDir = data.Root();
    options.watchBest = race;
    options.logLevel = "off";
    return options;
}

// Uses EXPECT because ASSERT needs a function returning void. A file that does not decode marks
// the test as failed and yields an empty Replay, so callers that index into its lists check their
// size first.
app::Replay Decoded(const std::string& bytes) {
    app::ReplayRead read = app::DecodeReplay(bytes);
    EXPECT_TRUE(read.replay) << read.error;
    return read.replay.value_or(app::Replay{});
}

// Reads under the same size limit the replay format sets, and passes on just the text of the
// result.
std::string ReadAll(const std::filesystem::path& file) {
    return engine::ReadBoundedFile(file, app::kMaxReplayBytes).text;
}

// Binary mode keeps the platform from translating line breaks, which would alter the bytes of a
// replay. The stream is a temporary, so the file is flushed and closed by the time this returns.
void WriteAll(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// A bot's race of Campaign level 1 recorded on a fresh data folder: the file's bytes and the race line.
struct Recording {
    // The whole replay file, which tests decode, damage or re-encode without running the race
    // again.
    std::string bytes;
    std::string raceLine;
    std::string replayLine;
};

// The race runs once, on the first call, and later calls share the result, so tests must copy
// before they change anything. The bytes are read inside the lambda because its data folder object
// is gone once the lambda returns.
const Recording& CampaignRecording() {
    static const Recording recording = [] {
        engine::DataFolder data;
        app::RunOptions options = app::HeadlessBotRace(data.Root(), {1, 1});
        options.record = data.Root() / "run.replay";
        const RunResult run = RunAndCapture(options);
        EXPECT_EQ(run.status, 0) << run.out;
        return Recording{ReadAll(options.record), PrintedLine(run.out, "race "),
                         PrintedLine(run.out, "replay ")};
    }();
    return recording;
}

/// A parameterised case's name, for its listing.
constexpr auto NameOfCase = [](const auto& param) { return std::string(param.param.name); };

struct RaceCase {
    const char* name;
    // Mode first, then level: {4, 1} is level 1 of mode 4.
    app::Autostart race;
};

class RecordedRaceTest : public testing::TestWithParam<RaceCase> {};

// Records a bot's race, replays the file with nothing else given, and compares the printed lines.
// The race line covers the result and the replay line the state hash.
TEST_P(RecordedRaceTest, ReplaysToTheSameRaceAndHash) {
    engine::DataFolder data;
    app::RunOptions options = app::HeadlessBotRace(data.Root(), GetParam().race);
    options.record = data.Root() / "run.replay";
    const RunResult recorded = RunAndCapture(options);
    ASSERT_EQ(recorded.status, 0) << recorded.out;
    // A race that never got to its end would make the comparison below prove much less, so the
    // test stops here if it did not finish.
    ASSERT_NE(PrintedLine(recorded.out, "race ").find("outcome=finished"), std::string::npos) << recorded.out;

    const RunResult replayed = RunAndCapture(ReplayOf(options.record));
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(PrintedLine(replayed.out, "race "), PrintedLine(recorded.out, "race "));
    EXPECT_EQ(PrintedLine(replayed.out, "replay "), PrintedLine(recorded.out, "replay "));
    // Two missing lines would be equal to each other, so this makes sure that the comparison above
    // was of a real hash.
    EXPECT_NE(PrintedLine(replayed.out, "replay ").find("hash="), std::string::npos) << replayed.out;
}

// A race of its own, the rival of Sky High, and the rockets Missile Attack's bot fires.
INSTANTIATE_TEST_SUITE_P(Modes, RecordedRaceTest,
                         testing::Values(RaceCase{"Campaign", {1, 1}}, RaceCase{"SkyHigh", {4, 1}},
                                         RaceCase{"MissileAttack", {5, 1}}),
                         NameOfCase);

/// The first recorded action of `kind` with operation `op` pressed (`on`) or released.
std::vector<app::RecordedAction>::iterator FindAction(app::Replay& replay, app::HudOp op, bool on) {
    // The operation number has a meaning only within its kind, since Menu actions store a MenuOp
    // in the same byte; the kind is therefore compared first. Without a match the end iterator
    // comes back, which callers must check before use.
    return std::find_if(replay.actions.begin(), replay.actions.end(), [&](const app::RecordedAction& a) {
        return a.action.kind == app::PlayerAction::Kind::Hud && a.action.op == static_cast<uint8_t>(op) &&
               a.action.on == on;
    });
}

// One edit to a decoded recording that leaves it a valid replay but should lead to another end
// state.
struct ChangeCase {
    const char* name;
    std::function<void(app::Replay&)> change;
};

class ChangedInputTest : public testing::TestWithParam<ChangeCase> {};

// The edited replay is encoded anew, so the file itself is accepted and played, while it still
// carries the hash of the original race. The mismatch status, as opposed to the file error status,
// shows that the run got as far as comparing hashes.
TEST_P(ChangedInputTest, DoesNotReplayToTheRecordedHash) {
    const Recording& recording = CampaignRecording();
    app::Replay replay = Decoded(recording.bytes);
    ASSERT_FALSE(replay.actions.empty());
    // An ASSERT that fails within the change returns from the change alone; the rest of this test
    // still runs.
    GetParam().change(replay);
    engine::DataFolder files;
    WriteAll(files.Root() / "changed.replay", app::EncodeReplay(replay));

    const RunResult run = RunAndCapture(ReplayOf(files.Root() / "changed.replay"));
    EXPECT_EQ(run.status, app::kReplayMismatchStatus) << run.out;
    const std::string line = PrintedLine(run.out, "replay ");
    // Must hold before the next check, because substr throws when it is given npos as its start.
    ASSERT_NE(line.find("hash="), std::string::npos) << run.out;
    // Compares from "hash=" onwards, so a difference earlier in the line cannot make the check
    // pass.
    EXPECT_NE(line.substr(line.find("hash=")),
              recording.replayLine.substr(recording.replayLine.find("hash=")));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedInputTest,
    testing::Values(
        ChangeCase{"TheThrottleOpenedASecondLater",
                   [](app::Replay& r) {
                       auto it = FindAction(r, app::HudOp::Accelerate, true);
                       ASSERT_NE(it, r.actions.end());
                       // A press at frame 30, for example, moves to frame 90. Its release stays
                       // where it was.
                       it->frame += 60;
                       // Decoding refuses actions that are out of order, so the moved press has to
                       // be sorted back into place. The sort is stable because actions of the same
                       // frame and phase must keep the order they were recorded in.
                       std::stable_sort(r.actions.begin(), r.actions.end(), [](const auto& a, const auto& b) {
                           return std::pair{a.frame, a.phase} < std::pair{b.frame, b.phase};
                       });
                   }},
        ChangeCase{"ARotationTurnedTheOtherWay",
                   [](app::Replay& r) {
                       auto it = FindAction(r, app::HudOp::RotateBack, true);
                       // Either rotation serves the test, so a race without a press of the
                       // backward one uses the forward one.
                       if (it == r.actions.end()) it = FindAction(r, app::HudOp::RotateForward, true);
                       ASSERT_NE(it, r.actions.end());
                       // The release that follows lets go of the other rotation instead.
                       const uint8_t from = it->action.op;
                       // The original operation is kept in a copy of its own, because the loop
                       // below overwrites it->action.op on its first pass and still has to
                       // recognise the matching release.
                       const uint8_t to = static_cast<uint8_t>(
                           from == static_cast<uint8_t>(app::HudOp::RotateBack) ? app::HudOp::RotateForward
                                                                                : app::HudOp::RotateBack);
                       // Changes the press and what follows of the same operation up to its first
                       // release, then stops. A press at frame 100 released at 130 becomes the
                       // other rotation for those 30 frames, and later rotations stay as recorded.
                       for (auto a = it; a != r.actions.end(); ++a)
                           if (a->action.kind == app::PlayerAction::Kind::Hud && a->action.op == from) {
                               a->action.op = to;
                               if (!a->action.on) break;
                           }
                   }},
        ChangeCase{"OneFrameLonger",
                   [](app::Replay& r) {
                       // The race starts from the clocks recorded at the end of the first frame, the
                       // one its scene loads in: the second is the race's first.
                       ASSERT_GT(r.frameRuns.front().count, 2u);
                       // Copied, not referenced, since the insertion below moves the elements of
                       // the vector.
                       const app::FrameRun first = r.frameRuns.front();
                       // Two frames are taken from the run and put back as single ones, the second
                       // twice as long. A run of 600 frames of length s becomes 1 of s, 1 of 2s
                       // and 598 of s: still 600 frames, so the actions keep their frame numbers.
                       r.frameRuns.front().count -= 2;
                       r.frameRuns.insert(r.frameRuns.begin(), {app::FrameRun{1, first.seconds},
                                                                app::FrameRun{1, first.seconds * 2.0}});
                   }}),
    NameOfCase);

/// Runs `options` as the window does, without drawing: frames of the display's varying length, the
/// keys of `keys` handed to the input before their frame, `frames` frames or until the run ends.
/// Returns what the run printed.
std::string RunTheWindowsWay(const app::RunOptions& options, const std::map<long, SDL_Event>& keys,
                             long frames) {
    // Used in turn, so no two neighbouring frames are equally long and the recording cannot fold
    // them into one run. The last is a long hitch among ordinary display frames.
    constexpr std::array<double, 4> kLengths = {1.0 / 50.0, 1.0 / 60.0, 1.0 / 75.0, 0.09};
    engine::Log::SetConsoleLevel("off");
    testing::internal::CaptureStdout();
    {
        // The session comes first because the boot and the monitor are built from its options. The
        // enclosing block destroys them all before the capture is read, so the text also has
        // whatever they print on the way out.
        app::ReplaySession session(options, true);
        app::GameBoot boot(session.options(), nullptr, session.SceneStarts());
        engine::Runtime& runtime = boot.runtime();
        app::RunMonitor monitor(session.options(), session.EndsOnRaceEnd());
        // The monitor notices the end of the race, and this passes the result to the session while
        // the runtime is still alive.
        monitor.raceEnded = [&](const app::RaceResult& result) { session.RaceEnded(runtime, result); };
        app::Input input(nullptr);
        long frame = 0;
        // The counter goes up after the frame that sets a status too, so after the loop it is the
        // number of frames run, which Finish is given.
        for (std::optional<int> status; !status && frame < frames; ++frame) {
            // Keys go in ahead of BeforeFrame and Frame, so that what they cause belongs to the
            // start of this frame and is recorded in the BeforeFrame phase.
            if (const auto key = keys.find(frame); key != keys.end()) input.Handle(key->second);
            const double length = kLengths[frame % kLengths.size()];
            // The session is told the number and length of a frame before the runtime plays it,
            // and looks at the runtime after it. The monitor comes last, so the frame that ends
            // the run has already passed through the session.
            session.BeforeFrame(frame, length);
            runtime.Frame(length);
            session.AfterFrame(runtime);
            status = monitor.AfterFrame(runtime);
        }
        EXPECT_EQ(session.Finish(runtime, frame, 0), 0);
    }
    return testing::internal::GetCapturedStdout();
}

// A player's race by default: no bot is set, so a test that wants the race finished without keys
// turns it on itself.
app::RunOptions WindowRace(const engine::DataFolder& data) {
    app::RunOptions options;
    options.dataDir = data.Root();
    options.autostart = app::Autostart{1, 1};
    options.logLevel = "off";
    options.record = data.Root() / "window.replay";
    return options;
}

// Plays 900 uneven frames with keys pressed along the way, then replays the file headless, where
// neither the keys nor the frame lengths are supplied again. An equal replay line means that both
// came from the file.
TEST(ReplayTest, UnevenFramesAndAPlayersKeysReplayAsTheyCame) {
    engine::DataFolder data;
    const app::RunOptions options = WindowRace(data);
    // Keyed by the frame an event is handed in before, so a frame has one event at most. All of
    // them fall within the 900 frames run below.
    const std::map<long, SDL_Event> keys = {
        {50, testing_support::Key(SDL_KEYDOWN, SDLK_RIGHT)},
        {200, testing_support::Key(SDL_KEYDOWN, SDLK_a)},
        {230, testing_support::Key(SDL_KEYUP, SDLK_a)},
        {300, testing_support::Key(SDL_KEYDOWN, SDLK_ESCAPE)},
        {340, testing_support::Key(SDL_KEYDOWN, SDLK_ESCAPE)},
        {500, testing_support::Key(SDL_KEYDOWN, SDLK_d)},
        {520, testing_support::Key(SDL_KEYUP, SDLK_d)},
    };
    const std::string recorded = RunTheWindowsWay(options, keys, 900);
    const app::Replay replay = Decoded(ReadAll(options.record));
    EXPECT_GT(replay.frameRuns.size(), 1u) << "every change of frame length is kept";
    // Shows that the keys really reached the recording; without this, a race in which nothing was
    // pressed would replay just as well.
    EXPECT_TRUE(std::any_of(replay.actions.begin(), replay.actions.end(), [](const app::RecordedAction& a) {
        return a.phase == app::ActionPhase::BeforeFrame && a.action.kind == app::PlayerAction::Kind::Hud;
    }));

    const RunResult replayed = RunAndCapture(ReplayOf(options.record));
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(PrintedLine(replayed.out, "replay "), PrintedLine(recorded, "replay ")) << recorded;
}

TEST(ReplayTest, AWindowRunsBestTimeEndsWhereItsRaceWasReported) {
    // In the window play goes on after the race; the best time's replay stops at its race line.
    engine::DataFolder data;
    app::RunOptions options = WindowRace(data);
    options.bot = true;
    // The four frame lengths average 0.035 s, so 1600 frames make 56 s of frame time, which has to
    // cover the whole race and leave some play after it.
    constexpr long kFrames = 1600;
    const std::string recorded = RunTheWindowsWay(options, {}, kFrames);
    ASSERT_NE(PrintedLine(recorded, "race ").find("outcome=finished"), std::string::npos) << recorded;
    const app::Replay best = Decoded(ReadAll(data.Root() / app::BestReplayName({1, 1})));
    // The recording asked for runs through all the frames, while the best time's replay has to
    // stop earlier, at the end of the race.
    EXPECT_LT(best.framesRun, kFrames);
    EXPECT_TRUE(best.window);

    const app::RunOptions watch = WatchBest(data, {1, 1});
    const RunResult watched = RunAndCapture(watch);
    EXPECT_EQ(watched.status, 0) << watched.out;
    // Just the race line is compared here: this replay ends sooner than the window's run, so its
    // final state is a different one.
    EXPECT_EQ(PrintedLine(watched.out, "race "), PrintedLine(recorded, "race "));
    // The full recording, with the play after the race, must reproduce the final state too.
    const RunResult whole = RunAndCapture(ReplayOf(options.record));
    EXPECT_EQ(whole.status, 0) << whole.out;
    EXPECT_EQ(PrintedLine(whole.out, "replay "), PrintedLine(recorded, "replay ")) << recorded;
}

// A way to spoil a replay file, or to ask for the wrong race, with the part of the error message
// that tells this refusal from the others.
struct RefusalCase {
    const char* name;
    /// Makes the file to replay from a good recording's bytes, in `folder`; returns its path.
    std::function<std::filesystem::path(const std::string& good, const std::filesystem::path& folder)> make;
    /// What the error says.
    const char* says;
    /// The race asked for along with the replay, when any.
    std::optional<app::Autostart> asked;
};

std::filesystem::path Written(const std::filesystem::path& folder, std::string_view bytes) {
    WriteAll(folder / "file.replay", bytes);
    return folder / "file.replay";
}

// Encoding after the change gives the file a checksum that fits, so the refusal has to come from
// the changed content and not from damage. The change is captured by value because the returned
// function outlives this call.
std::function<std::filesystem::path(const std::string&, const std::filesystem::path&)> Reencoded(
    std::function<void(app::Replay&)> change) {
    return [change](const std::string& good, const std::filesystem::path& folder) {
        app::Replay replay = Decoded(good);
        change(replay);
        return Written(folder, app::EncodeReplay(replay));
    };
}

class RefusedReplayTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedReplayTest, EndsTheRunBeforeItStartsWithAClearError) {
    engine::DataFolder folder;
    // Comes before the log capture below, as the first use of the shared recording runs a race
    // whose log lines do not belong to this test.
    const std::filesystem::path file = GetParam().make(CampaignRecording().bytes, folder.Root());
    app::RunOptions options = ReplayOf(file);
    options.autostart = GetParam().asked;
    engine::LogCapture log;
    const RunResult run = RunAndCapture(options);
    EXPECT_EQ(run.status, app::kReplayFileStatus) << run.out;
    EXPECT_TRUE(log.ContainsError(GetParam().says)) << (log.Lines().empty() ? "" : log.Lines().back().text);
    // The message must also name the file, so that the player can tell which one was refused.
    EXPECT_TRUE(log.ContainsError(file.string()));
    EXPECT_EQ(run.out.find("race "), std::string::npos) << "no race ran: " << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedReplayTest,
    testing::Values(
        RefusalCase{"CutInHalf",
                    [](const std::string& good, const std::filesystem::path& folder) {
                        return Written(folder, good.substr(0, good.size() / 2));
                    },
                    "cut short"},
        RefusalCase{"OneByteChanged",
                    [](const std::string& good, const std::filesystem::path& folder) {
                        std::string bytes = good;
                        // Flips a single bit in the middle and leaves the length alone, so the
                        // checksum is what gives the change away.
                        bytes[bytes.size() / 2] ^= 0x10;
                        return Written(folder, bytes);
                    },
                    "checksum does not match"},
        RefusalCase{"AnotherFormat",
                    [](const std::string& good, const std::filesystem::path& folder) {
                        std::string bytes = good;
                        // The format number follows the eight characters RRREPLAY, at index 8. The
                        // checksum is not brought up to date, so the expected message also
                        // requires the format to be looked at before the checksum.
                        bytes[8] = static_cast<char>(app::kReplayFormatVersion + 1);
                        return Written(folder, bytes);
                    },
                    "this build reads format"},
        RefusalCase{"NotAReplay",
                    [](const std::string&, const std::filesystem::path& folder) {
                        return Written(folder, "race mode=1 level=1\n");
                    },
                    "it is not a replay"},
        RefusalCase{"TooLarge",
                    [](const std::string& good, const std::filesystem::path& folder) {
                        const std::filesystem::path file = Written(folder, good);
                        // Growing a good replay to one byte past the limit tests the limit itself,
                        // without building a large string in memory.
                        std::filesystem::resize_file(file, app::kMaxReplayBytes + 1);
                        return file;
                    },
                    "larger than"},
        RefusalCase{"AFolder",
                    [](const std::string&, const std::filesystem::path& folder) {
                        std::filesystem::create_directory(folder / "file.replay");
                        return folder / "file.replay";
                    },
                    "cannot be read"},
        RefusalCase{"AnotherBuild", Reencoded([](app::Replay& r) { r.gameVersion = "0.0.1-old"; }),
                    "recorded by version 0.0.1-old"},
        RefusalCase{"TheLevelChangedSince", Reencoded([](app::Replay& r) { r.levelFingerprint ^= 1; }),
                    "has changed since it was recorded"},
        RefusalCase{"AFileTheGameDoesNotRead",
                    Reencoded([](app::Replay& r) { r.files.insert_or_assign("../prefs.db", "x"); }),
                    "a file the game does not read"},
        RefusalCase{"AnActionAfterTheLastFrame", Reencoded([](app::Replay& r) {
                        // Frames count from 0, so with 900 frames run the last is 899 and an
                        // action at 900 is one too late. Being the latest, it can go at the end
                        // without breaking the order.
                        r.actions.push_back({r.framesRun, app::ActionPhase::BeforeFrame, {}});
                    }),
                    "after its last frame"},
        RefusalCase{"OfAnotherLevelThanAsked",
                    [](const std::string& good, const std::filesystem::path& folder) {
                        // The file is left as it was recorded; it is refused because level 2 was
                        // asked for and it holds level 1.
                        return Written(folder, good);
                    },
                    "not of mode 1 level 2", app::Autostart{1, 2}}),
    NameOfCase);

TEST(ReplayFileTest, EveryCutOfAReplayIsRefused) {
    const std::string& good = CampaignRecording().bytes;
    // The whole file has to decode first, or the refusals below would say nothing about the cuts.
    ASSERT_TRUE(app::DecodeReplay(good).replay);
    // Runs from the empty file to the one lacking just its last byte.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(app::DecodeReplay(std::string_view(good).substr(0, size)).replay) << size << " bytes";
}

TEST(ReplayFileTest, ReadsBackWhatWasWritten) {
    app::Replay replay;
    replay.gameVersion = "9.9";
    // Fills all 64 bits, so a seed cut down to 32 on the way would not compare equal.
    replay.seed = 0xfeedfacecafebeefull;
    replay.race = {6, 30};
    replay.bot = true;
    replay.window = true;
    replay.levelFingerprint = 42;
    // The explicit length of 7 keeps the zero byte and the X after it; built from the literal
    // alone, the string would end at RIDER. The empty key and the negative number are edge cases
    // of their own.
    replay.prefs = {{"BikeNo", 7}, {"NameText", std::string("RIDER\0X", 7)}, {"", -1}};
    replay.files = {{"Currency.json", "{}"}, {"settings.toml", ""}};
    // The runs add up to 3 + 1 = 4 frames, in step with framesRun below and with the last action
    // at frame 3.
    replay.frameRuns = {{3, 1.0 / 60.0}, {1, 0.1}};
    replay.actions = {
        {0, app::ActionPhase::BeforeFrame, {app::PlayerAction::Kind::Focus, 0, true}},
        {0,
         app::ActionPhase::InFrame,
         {app::PlayerAction::Kind::Hud, static_cast<uint8_t>(app::HudOp::Brake), true}},
        {2, app::ActionPhase::BeforeFrame, {app::PlayerAction::Kind::Click, 0, false, 640.5f, -0.0f}},
        {3,
         app::ActionPhase::InFrame,
         {app::PlayerAction::Kind::Menu, static_cast<uint8_t>(app::MenuOp::Back)}},
    };
    replay.framesRun = 4;
    replay.stateHash = 0x0123456789abcdefull;
    replay.outcome = app::RaceOutcome::Finished;
    replay.clock = 12.25;
    const app::ReplayRead read = app::DecodeReplay(app::EncodeReplay(replay));
    ASSERT_TRUE(read.replay) << read.error;
    EXPECT_EQ(*read.replay, replay);
}

// Each changed replay is encoded with a fitting checksum, so the decoder has to find the bad value
// itself.
TEST(ReplayFileTest, ContentsNoRecordingHoldsAreRefused) {
    const app::Replay good = Decoded(CampaignRecording().bytes);
    // The first case places action 0 after action 1, so there must be two.
    ASSERT_GE(good.actions.size(), 2u);
    const struct {
        const char* name;
        std::function<void(app::Replay&)> change;
    } cases[] = {
        {"a later action first", [](app::Replay& r) { r.actions[0].frame = r.actions[1].frame + 1; }},
        {"unknown kind",
         [](app::Replay& r) { r.actions[0].action.kind = static_cast<app::PlayerAction::Kind>(9); }},
        {"unknown operation", [](app::Replay& r) { r.actions[0].action.op = 200; }},
        {"frame of no length", [](app::Replay& r) { r.frameRuns[0].seconds = 0.0; }},
        {"click at no point",
         [](app::Replay& r) {
             // A coordinate that is not a number passes neither side of a range comparison, which
             // makes it easy to let through.
             r.actions[0].action = {app::PlayerAction::Kind::Click, 0, false, std::nanf(""), 10.0f};
         }},
        {"more preferences than the game keeps",
         [](app::Replay& r) {
             for (int i = 0; i < 5000; ++i) r.prefs.insert_or_assign("key" + std::to_string(i), i);
         }},
    };
    for (const auto& c : cases) {
        // A new copy for each case, so that a refusal is due to that case's change alone.
        app::Replay replay = good;
        c.change(replay);
        EXPECT_FALSE(app::DecodeReplay(app::EncodeReplay(replay)).replay) << c.name;
    }
}

TEST(ReplayTest, ABestTimeCountsUpOrDownWithItsModesClock) {
    // For modes 1, 3 and 7 the higher clock wins, as 150 against 140 does; for mode 6 the lower
    // one does, 14 against 15. A tie, tried in modes 1 and 4, does not beat the best.
    const struct {
        int mode;
        double clock, best;
        bool beats;
    } cases[] = {
        {1, 150.0, 140.0, true}, {1, 140.0, 150.0, false}, {1, 150.0, 150.0, false},  // Campaign: time left
        {6, 14.0, 15.0, true},   {6, 15.0, 14.0, false},   {4, 20.0, 20.0, false},    // Challenge, Sky High
        {7, 230.0, 220.0, true}, {3, 161.0, 160.0, true},                             // line-up, Fun
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::BeatsBest(c.mode, c.clock, c.best), c.beats)
            << "mode " << c.mode << ": " << c.clock << " against " << c.best;
}

// What stands in the best time's place before the race, and what should have become of it
// afterwards.
struct BestCase {
    const char* name;
    /// The best-time file there before the run (from the recording of the same race), if any.
    std::function<std::optional<std::string>(const app::Replay& recorded)> before;
    /// Whether the run's replay takes its place.
    bool replaced;
    /// Whether the file that was there is set aside as .bad.
    bool setAside = false;
};

class BestTimeTest : public testing::TestWithParam<BestCase> {};

// Puts a prepared file in place, runs the race of the shared recording again and looks at which
// replay is there afterwards. The bot's race comes out the same each time, so the prepared clocks
// can be set relative to the recorded one.
TEST_P(BestTimeTest, IsKeptOnlyWhenTheFinishBeatsIt) {
    const app::Replay recorded = Decoded(CampaignRecording().bytes);
    engine::DataFolder data;
    const std::filesystem::path best = data.Root() / app::BestReplayName({1, 1});
    const std::optional<std::string> before = GetParam().before(recorded);
    if (before) WriteAll(best, *before);

    const RunResult run = RunAndCapture(app::HeadlessBotRace(data.Root(), {1, 1}));
    ASSERT_EQ(run.status, 0) << run.out;
    // The cases rest on this run having the same result as the recording; if it did not, faster
    // and slower would mean nothing.
    ASSERT_EQ(PrintedLine(run.out, "race "), CampaignRecording().raceLine);
    const std::string after = ReadAll(best);
    if (GetParam().replaced) {
        const app::Replay kept = Decoded(after);
        EXPECT_EQ(kept.clock, recorded.clock);
        EXPECT_EQ(kept.outcome, app::RaceOutcome::Finished);
        EXPECT_EQ(PrintedLine(run.out, "replay "), PrintedLine(CampaignRecording().replayLine, "replay "));
    } else {
        // Compares the bytes, so rewriting the old replay with other contents would fail even if
        // its clock stayed the same.
        EXPECT_EQ(after, before.value_or(""));
    }
    EXPECT_EQ(std::filesystem::exists(best.string() + ".bad"), GetParam().setAside);
}

// Takes a copy and changes its clock alone. If the race ended with 150 left, a best of 160 stands
// and one of 140 is replaced.
app::Replay WithClock(app::Replay replay, double clock) {
    replay.clock = clock;
    return replay;
}

// Campaign's clock is the time left: a higher clock is a faster finish.
INSTANTIATE_TEST_SUITE_P(
    Bests, BestTimeTest,
    testing::Values(
        BestCase{"NoneYet", [](const app::Replay&) { return std::nullopt; }, true},
        BestCase{"AFasterOneStands",
                 [](const app::Replay& r) { return app::EncodeReplay(WithClock(r, r.clock + 10.0)); }, false},
        BestCase{"AnEqualOneStands", [](const app::Replay& r) { return app::EncodeReplay(r); }, false},
        BestCase{"ASlowerOneIsBeaten",
                 [](const app::Replay& r) { return app::EncodeReplay(WithClock(r, r.clock - 10.0)); }, true},
        BestCase{"OneOfAnotherBuildIsReplaced",
                 [](const app::Replay& r) {
                     app::Replay old = WithClock(r, r.clock + 10.0);
                     // With its clock 10 higher, this best would stand on time alone, so its
                     // replacement must come from the differing version.
                     old.gameVersion = "0.0.1-old";
                     return app::EncodeReplay(old);
                 },
                 true},
        BestCase{"ADamagedOneIsSetAside", [](const app::Replay&) { return std::string("RRREPLAY\x01"); },
                 true, true}),
    NameOfCase);

TEST(ReplayTest, ARecordingThatCannotBeWrittenEndsTheRunWithAFailure) {
    // The recordings get a folder apart from the game's data, so the obstacles below do not get in
    // the way of the race itself.
    engine::DataFolder data, records;
    const struct {
        const char* name;
        std::filesystem::path file;
    } cases[] = {
        {"a folder in its place", records.Root() / "taken.replay"},
        {"its folder removed since", records.Root() / "gone" / "run.replay"},
    };
    // A directory with the recording's name cannot be opened as a file for writing.
    std::filesystem::create_directory(records.Root() / "taken.replay");
    for (const auto& c : cases) {
        app::RunOptions options = app::HeadlessBotRace(data.Root(), {1, 1});
        options.record = c.file;
        engine::LogCapture log;
        const RunResult run = RunAndCapture(options);
        EXPECT_EQ(run.status, app::kReplayFileStatus) << c.name;
        EXPECT_TRUE(log.ContainsError("record:")) << c.name;
        // The race is still run and reported in full; the failed recording shows in the status and
        // the log.
        EXPECT_NE(PrintedLine(run.out, "race ").find("outcome=finished"), std::string::npos) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(records.Root() / "gone")) << "no folder is made for it";
}

TEST(ReplayTest, ARaceThatDoesNotFinishKeepsNoBestTime) {
    engine::DataFolder data;
    app::RunOptions options = app::HeadlessBotRace(data.Root(), {1, 1});
    // Too short for the bot to reach the finish, so the run ends by its time limit.
    options.seconds = 4.0;
    const RunResult run = RunAndCapture(options);
    ASSERT_NE(PrintedLine(run.out, "race ").find("outcome=timeout"), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(data.Root() / app::BestReplayName({1, 1})));
}

TEST(ReplayTest, WatchingTheBestTimeReproducesItAndLeavesTheDataFolderAlone) {
    engine::DataFolder data;
    ASSERT_EQ(RunAndCapture(app::HeadlessBotRace(data.Root(), {1, 1})).status, 0);
    // Taken after the race, so it covers the best time's replay and whatever else the run left
    // there; watching must change none of it.
    const std::string folderBefore = testing_support::FileFingerprint(data.Root());

    app::RunOptions watch = WatchBest(data, {1, 1});
    const RunResult run = RunAndCapture(watch);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(PrintedLine(run.out, "race "), CampaignRecording().raceLine);
    EXPECT_EQ(testing_support::FileFingerprint(data.Root()), folderBefore);

    // Only level 1 has been raced in this folder, so asking for level 2 finds no replay, which
    // counts as a file error.
    watch.watchBest = app::Autostart{1, 2};
    engine::LogCapture log;
    EXPECT_EQ(RunAndCapture(watch).status, app::kReplayFileStatus);
    EXPECT_TRUE(log.ContainsError("no best time of mode 1 level 2"));
}

}  // namespace
