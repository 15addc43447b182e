#pragma once
// A race's replay on disk: what the race started from as its scene began to load (seed, race, the
// random source's state, the engine clocks, the statics the menus set, the player's preferences and
// save files), every frame's length from that frame on, every action of the player (or the bot) with
// the frame it came in, the frames the game stood paused, and a hash of the state at the end. Played
// again on the same build it reproduces the race bit for bit.
//
// Binary, little-endian:
//   "RRREPLAY"  u32 format version  str game version  u64 seed  i32 mode  i32 level  u8 bot  u8 window
//   u64 level fingerprint  u64 random state  str clocks  u32 n × (str static's name, i32 value)
//   u32 n × (str key, u8 kind 0 int | 1 text, i32 | str)  u32 n × (str file name, str contents)
//   u32 n × (u32 frames, f64 seconds)  u32 n × (u32 frame, u8 phase, u8 kind, u8 op, u8 on, f32 x, f32 y)
//   u32 n × (u32 first paused frame, u32 frames)
//   u32 frames run  u64 state hash  u8 outcome  f64 race clock  u64 checksum of all that comes before
// where str is a u32 length and that many bytes. Reading checks every length against what is left, so
// a damaged file is refused, never read past its end.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Input.h"
#include "app/RaceReport.h"
#include "app/RunOptions.h"
#include "storage/PlayerPrefs.h"

namespace app {

/// The format this build writes and reads; a file of another is refused.
inline constexpr uint32_t kReplayFormatVersion = 2;
/// Replays larger than this are refused unread, and a recording that would grow past it is not
/// written (bytes; about 12 hours of a window's frames).
inline constexpr size_t kMaxReplayBytes = 32u * 1024u * 1024u;

/// When in its frame an action came: before the frame (the window's events) or during it, in the
/// Update of the driver that stands in the bot's place.
enum class ActionPhase : uint8_t { BeforeFrame, InFrame };

struct RecordedAction {
    /// Frame index from the start of the run (0 is the first frame).
    uint32_t frame = 0;
    ActionPhase phase = ActionPhase::BeforeFrame;
    PlayerAction action;
    bool operator==(const RecordedAction&) const = default;
};

/// `count` frames in a row, each `seconds` long.
struct FrameRun {
    uint32_t count = 0;
    double seconds = 0.0;
    bool operator==(const FrameRun&) const = default;
};

/// `count` frames in a row from frame `first` on.
struct FrameSpan {
    uint32_t first = 0;
    uint32_t count = 0;
    bool operator==(const FrameSpan&) const = default;
};

struct Replay {
    std::string gameVersion;
    uint64_t seed = 1;
    /// The race recorded.
    Autostart race;
    /// The bot drove: its driver object took its place in the gameplay scene.
    bool bot = false;
    /// Recorded in the window, where the race's end does not end the run (RunMonitor).
    bool window = false;
    /// Fingerprint of the race's level template (LevelFingerprint) when it was recorded.
    uint64_t levelFingerprint = 0;
    /// As the race's scene began to load: the random source's state, the bytes of the engine's clocks
    /// (Runtime::Clock, as this build lays them out) and the statics the menus set that a race reads,
    /// by name.
    uint64_t randomState = 0;
    std::string clocks;
    std::map<std::string, int32_t, std::less<>> statics;
    /// The preferences and the data folder's files the run started from (by file name).
    std::map<std::string, engine::PrefStore::Value, std::less<>> prefs;
    std::map<std::string, std::string, std::less<>> files;
    std::vector<FrameRun> frameRuns;
    std::vector<RecordedAction> actions;
    /// The frames the game stood paused in (a full-screen ad the launch showed holds it), in order.
    std::vector<FrameSpan> pausedFrames;
    /// Frames the run lasted and the state hash after the last.
    uint32_t framesRun = 0;
    uint64_t stateHash = 0;
    /// How the race ended and the race clock then (s).
    RaceOutcome outcome = RaceOutcome::Timeout;
    double clock = 0.0;

    bool operator==(const Replay&) const = default;
};

/// The replay as the file's bytes.
std::string EncodeReplay(const Replay& replay);

/// A replay read back, or why it was refused.
struct ReplayRead {
    std::optional<Replay> replay;
    std::string error;
};
/// Parses `bytes`; refuses anything but a whole, undamaged file of this format version.
ReplayRead DecodeReplay(std::string_view bytes);
/// Reads `file` (a regular file of at most kMaxReplayBytes) and parses it; the error names the file.
ReplayRead ReadReplayFile(const std::filesystem::path& file);

/// FNV-1a, 64 bits, of `bytes`, continuing from `hash`.
uint64_t Fnv1a(std::string_view bytes, uint64_t hash = 14695981039346656037ull);

}  // namespace app
