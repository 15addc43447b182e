/*
 * Turns a recorded run into one block of bytes and back, and refuses input that does not hold
 * together. The writer and the reader walk the same fields in the same order with no names or
 * offsets in between, so the two must change together. Decoding checks size, magic, format and
 * checksum before it reads any section, then checks the timeline across sections once all are in.
 * A short read only marks the shared reader, which is tested at the end, while a bad value stops
 * decoding at once with a reason.
 */
#include "app/ReplayFile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>

#include <spdlog/fmt/fmt.h>

#include "storage/BoundedFile.h"

namespace app {

static_assert(std::endian::native == std::endian::little, "replays are written in the machine's byte order");

namespace {

constexpr std::string_view kMagic = "RRREPLAY";
// These tags are stored in the file, so changing one would make existing replays read wrongly.
constexpr uint8_t kIntPref = 0;
constexpr uint8_t kTextPref = 1;
// The highest values accepted from a file. Bytes are compared with these before they are cast, so
// an enumerator added after one of them must be named here or its recordings are refused.
constexpr uint8_t kLastKind = static_cast<uint8_t>(PlayerAction::Kind::Focus);
constexpr uint8_t kLastPhase = static_cast<uint8_t>(ActionPhase::InFrame);
constexpr uint8_t kLastOutcome = static_cast<uint8_t>(RaceOutcome::Timeout);

/// The last operation an action of `kind` can name (0 for the kinds without one).
uint8_t LastOp(uint8_t kind) {
    switch (static_cast<PlayerAction::Kind>(kind)) {
        case PlayerAction::Kind::Hud:
            return static_cast<uint8_t>(HudOp::PauseOrBack);
        case PlayerAction::Kind::Menu:
            return static_cast<uint8_t>(MenuOp::Back);
        default:
            return 0;
    }
}

class Writer final {
public:
    // Writes exactly sizeof(T) bytes, so the type of the argument decides the layout. That is why
    // callers cast sizes, enums and flags to fixed-width types first.
    template <class T>
    void Put(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out_.append(bytes, sizeof(T));
    }
    // A four-byte length comes first and no terminator follows: "ab" takes 6 bytes.
    void PutText(std::string_view text) {
        Put(static_cast<uint32_t>(text.size()));
        out_.append(text);
    }
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

/// Reads values off the front of the file; once a read runs past the end every later one fails too.
class Reader final {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    // On failure the value keeps what it held, so callers give their variables a harmless start
    // value and may check the reader later.
    template <class T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (rest_.size() < sizeof(T)) return Fail();
        std::memcpy(&value, rest_.data(), sizeof(T));
        rest_.remove_prefix(sizeof(T));
        return true;
    }
    bool GetText(std::string& text) {
        uint32_t size = 0;
        // The length is compared with what is left before anything is copied, so a wrong length
        // cannot cause a huge allocation.
        if (!Get(size) || size > rest_.size()) return Fail();
        text.assign(rest_.substr(0, size));
        rest_.remove_prefix(size);
        return true;
    }
    /// A count of entries at least `entryBytes` long each: refused when the rest cannot hold them.
    bool GetCount(uint32_t& count, size_t entryBytes) {
        if (!Get(count)) return false;
        // Dividing avoids the overflow that multiplying the count could bring. With 100 bytes left
        // and entries of 12, a count of 8 passes and 9 fails.
        return count <= rest_.size() / entryBytes || Fail();
    }
    bool ok() const { return ok_; }
    size_t left() const { return rest_.size(); }

private:
    bool Fail() {
        ok_ = false;
        // Dropping the rest is what makes later reads fail too, even ones small enough to have
        // fitted.
        rest_ = {};
        return false;
    }
    std::string_view rest_;
    bool ok_ = true;
};

ReplayRead Refuse(std::string error) {
    return {std::nullopt, std::move(error)};
}

// A replay's preferences are laid out one by one before it plays: far more than the game keeps.
constexpr uint32_t kMostPrefs = 4096;
// Entry sizes at their smallest, to bound counts before anything is allocated.
constexpr size_t kPrefBytes = sizeof(uint32_t) + 1 + sizeof(int32_t);
// Two empty texts, which still take their length fields.
constexpr size_t kFileBytes = 2 * sizeof(uint32_t);
constexpr size_t kStaticBytes = sizeof(uint32_t) + sizeof(int32_t);
constexpr size_t kSpanBytes = 2 * sizeof(uint32_t);
constexpr size_t kRunBytes = sizeof(uint32_t) + sizeof(double);
// The frame, four single bytes (phase, kind, operation, on) and two coordinates: 16 bytes.
constexpr size_t kActionBytes = sizeof(uint32_t) + 4 + 2 * sizeof(float);

}  // namespace

// Passing an earlier result as the hash continues it over further bytes. The cast matters where
// char is signed: a byte above 127 would otherwise be sign-extended and change the upper bits.
uint64_t Fnv1a(std::string_view bytes, uint64_t hash) {
    for (const char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// DecodeReplay reads these fields in this very order; a change to the order or to a width needs a
// new kReplayFormatVersion, or older files would be misread.
std::string EncodeReplay(const Replay& replay) {
    Writer w;
    w.bytes().append(kMagic);
    w.Put(kReplayFormatVersion);
    w.PutText(replay.gameVersion);
    w.Put(replay.seed);
    w.Put(static_cast<int32_t>(replay.race.mode));
    w.Put(static_cast<int32_t>(replay.race.level));
    w.Put(static_cast<uint8_t>(replay.bot));
    w.Put(static_cast<uint8_t>(replay.window));
    w.Put(replay.levelFingerprint);
    w.Put(replay.randomState);
    w.PutText(replay.clocks);
    w.Put(static_cast<uint32_t>(replay.statics.size()));
    for (const auto& [name, value] : replay.statics) {
        w.PutText(name);
        w.Put(value);
    }
    w.Put(static_cast<uint32_t>(replay.prefs.size()));
    for (const auto& [key, value] : replay.prefs) {
        w.PutText(key);
        // A value is either a number or a text; with any other alternative std::get would throw.
        if (const int* number = std::get_if<int>(&value)) {
            w.Put(kIntPref);
            w.Put(static_cast<int32_t>(*number));
        } else {
            w.Put(kTextPref);
            w.PutText(std::get<std::string>(value));
        }
    }
    w.Put(static_cast<uint32_t>(replay.files.size()));
    for (const auto& [name, text] : replay.files) {
        w.PutText(name);
        w.PutText(text);
    }
    w.Put(static_cast<uint32_t>(replay.frameRuns.size()));
    for (const FrameRun& run : replay.frameRuns) {
        w.Put(run.count);
        w.Put(run.seconds);
    }
    w.Put(static_cast<uint32_t>(replay.actions.size()));
    for (const RecordedAction& a : replay.actions) {
        w.Put(a.frame);
        w.Put(static_cast<uint8_t>(a.phase));
        w.Put(static_cast<uint8_t>(a.action.kind));
        w.Put(a.action.op);
        w.Put(static_cast<uint8_t>(a.action.on));
        w.Put(a.action.x);
        w.Put(a.action.y);
    }
    w.Put(static_cast<uint32_t>(replay.pausedFrames.size()));
    for (const FrameSpan& span : replay.pausedFrames) {
        w.Put(span.first);
        w.Put(span.count);
    }
    w.Put(replay.framesRun);
    w.Put(replay.stateHash);
    w.Put(static_cast<uint8_t>(replay.outcome));
    w.Put(replay.clock);
    // The hash is computed before Put appends it, so it covers everything from the magic on but
    // not itself.
    w.Put(Fnv1a(w.bytes()));
    return std::move(w.bytes());
}

namespace {

// Each section reader takes its part of the file into `replay`; a fault that makes the file
// unusable comes back as the reason (a short read only marks the reader, checked at the end).
using Fault = std::optional<std::string>;

void ReadStatics(Reader& r, Replay& replay) {
    uint32_t count = 0;
    if (!r.GetCount(count, kStaticBytes)) return;
    for (uint32_t i = 0; i < count && r.ok(); ++i) {
        std::string name;
        int32_t value = 0;
        r.GetText(name);
        r.Get(value);
        // If a name comes twice the later value wins. An entry half read at the end of the data
        // may land here too, but DecodeReplay then discards the whole replay.
        replay.statics.insert_or_assign(std::move(name), value);
    }
}

Fault ReadPrefs(Reader& r, Replay& replay) {
    uint32_t count = 0;
    // The limit is tested only on a count the reader accepted; one too large for the remaining
    // bytes is reported as a short read instead.
    if (r.GetCount(count, kPrefBytes) && count > kMostPrefs)
        return fmt::format("it holds {} preferences (the game keeps far fewer)", count);
    if (!r.ok()) return std::nullopt;
    for (uint32_t i = 0; i < count && r.ok(); ++i) {
        std::string key;
        uint8_t kind = 0;
        r.GetText(key);
        r.Get(kind);
        // A failed read leaves the kind at 0, the number tag, so a file that ends here is not
        // reported as having an unknown kind.
        if (kind == kIntPref) {
            int32_t number = 0;
            r.Get(number);
            replay.prefs.insert_or_assign(std::move(key), engine::PrefStore::Value(number));
        } else if (kind == kTextPref) {
            std::string text;
            r.GetText(text);
            replay.prefs.insert_or_assign(std::move(key), engine::PrefStore::Value(std::move(text)));
        } else {
            return fmt::format("preference {} is of unknown kind {}", i, kind);
        }
    }
    return std::nullopt;
}

void ReadFiles(Reader& r, Replay& replay) {
    uint32_t count = 0;
    if (!r.GetCount(count, kFileBytes)) return;
    for (uint32_t i = 0; i < count && r.ok(); ++i) {
        std::string name, text;
        r.GetText(name);
        r.GetText(text);
        replay.files.insert_or_assign(std::move(name), std::move(text));
    }
}

Fault ReadFrameRuns(Reader& r, Replay& replay) {
    uint32_t count = 0;
    if (!r.GetCount(count, kRunBytes)) return std::nullopt;
    // GetCount has already bounded the count by the bytes left, so the resize stays in proportion
    // to the file.
    replay.frameRuns.resize(count);
    for (FrameRun& run : replay.frameRuns) {
        r.Get(run.count);
        r.Get(run.seconds);
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well. After a short read the length means nothing, so it is not reported.
        if (!(run.seconds >= kShortestFrameSeconds && run.seconds <= kLongestFrameSeconds) && r.ok())
            return fmt::format("a frame of {} s is out of range", run.seconds);
    }
    return std::nullopt;
}

Fault ReadActions(Reader& r, Replay& replay) {
    uint32_t count = 0;
    if (r.GetCount(count, kActionBytes)) {
        replay.actions.resize(count);
        for (RecordedAction& a : replay.actions) {
            uint8_t phase = 0, kind = 0, on = 0;
            r.Get(a.frame);
            r.Get(phase);
            r.Get(kind);
            r.Get(a.action.op);
            r.Get(on);
            r.Get(a.action.x);
            r.Get(a.action.y);
            // Leaves before the checks, which would otherwise judge values that were never read.
            if (!r.ok()) break;
            // The kind is tested before LastOp is asked about it, so LastOp sees only known kinds.
            // For kinds without operations the operation must be 0.
            if (phase > kLastPhase || kind > kLastKind || a.action.op > LastOp(kind))
                return "it holds an action of an unknown kind";
            if (!std::isfinite(a.action.x) || !std::isfinite(a.action.y))
                return "it holds a click off every screen";
            a.phase = static_cast<ActionPhase>(phase);
            a.action.kind = static_cast<PlayerAction::Kind>(kind);
            a.action.on = on != 0;
        }
    }
    // Actions are done in the order they came: a file out of that order was not recorded.
    const auto when = [](const RecordedAction& a) { return std::pair{a.frame, a.phase}; };
    // Pairs compare by frame and then by phase. Equal neighbours pass, so several actions may
    // share one moment.
    for (size_t i = 1; i < replay.actions.size(); ++i)
        if (when(replay.actions[i]) < when(replay.actions[i - 1])) return "its actions are out of order";
    return std::nullopt;
}

void ReadPausedFrames(Reader& r, Replay& replay) {
    uint32_t count = 0;
    if (!r.GetCount(count, kSpanBytes)) return;
    replay.pausedFrames.resize(count);
    for (FrameSpan& span : replay.pausedFrames) {
        r.Get(span.first);
        r.Get(span.count);
    }
}

/// The frame lengths, actions and paused frames must all fit in the frames the run ran.
Fault CheckTimeline(const Replay& replay) {
    // Summed in 64 bits, so large run counts cannot wrap round to a total that happens to match.
    uint64_t frames = 0;
    for (const FrameRun& run : replay.frameRuns) frames += run.count;
    if (frames != replay.framesRun) return "its frame lengths do not cover the frames it ran";
    // ReadActions has already checked the order, so the last action has the highest frame and
    // stands for all.
    if (!replay.actions.empty() && replay.actions.back().frame >= replay.framesRun)
        return "it holds actions after its last frame";
    uint64_t pausedEnd = 0;
    for (const FrameSpan& span : replay.pausedFrames) {
        // A span may start right where the one before ended: after first 3, count 2 the next may
        // start at 5, but 4 is refused as an overlap. Empty spans are refused too.
        if (span.first < pausedEnd || span.count == 0) return "its paused frames are out of order";
        // Widened before adding, so a span near the 32-bit limit cannot wrap to a small end.
        pausedEnd = uint64_t{span.first} + span.count;
    }
    if (pausedEnd > replay.framesRun) return "it holds paused frames after its last frame";
    return std::nullopt;
}

}  // namespace

ReplayRead DecodeReplay(std::string_view bytes) {
    if (bytes.size() > kMaxReplayBytes)
        return Refuse(fmt::format("it is larger than {} bytes", kMaxReplayBytes));
    // On input shorter than the magic substr returns what there is, so the comparison fails
    // without reading past the end.
    if (bytes.substr(0, kMagic.size()) != kMagic) return Refuse("it is not a replay");
    Reader r(bytes.substr(kMagic.size()));
    uint32_t version = 0;
    if (!r.Get(version)) return Refuse("it is cut short");
    // Tested before the checksum, so a replay of another format is named as such and not called
    // damaged.
    if (version != kReplayFormatVersion)
        return Refuse(fmt::format("it is of replay format {}; this build reads format {}", version,
                                  kReplayFormatVersion));
    // The checksum before anything else: a damaged file must not pass for a different run.
    uint64_t checksum = 0;
    // The subtraction below needs this: magic, version and checksum take 20 bytes, and with less
    // the checksum would overlap the header.
    if (bytes.size() < kMagic.size() + sizeof(version) + sizeof(checksum)) return Refuse("it is cut short");
    const std::string_view body = bytes.substr(0, bytes.size() - sizeof(checksum));
    std::memcpy(&checksum, bytes.data() + body.size(), sizeof(checksum));
    if (checksum != Fnv1a(body)) return Refuse("it is damaged or cut short (its checksum does not match)");

    Replay replay;
    int32_t mode = 0, level = 0;
    uint8_t bot = 0, window = 0;
    r.GetText(replay.gameVersion);
    r.Get(replay.seed);
    r.Get(mode);
    r.Get(level);
    r.Get(bot);
    r.Get(window);
    r.Get(replay.levelFingerprint);
    r.Get(replay.randomState);
    r.GetText(replay.clocks);
    ReadStatics(r, replay);
    replay.race = {mode, level};
    replay.bot = bot != 0;
    replay.window = window != 0;
    // The reader does not go back, so each section must be read in its place even if its values
    // are only checked later.
    if (Fault fault = ReadPrefs(r, replay)) return Refuse(std::move(*fault));
    ReadFiles(r, replay);
    if (Fault fault = ReadFrameRuns(r, replay)) return Refuse(std::move(*fault));
    if (Fault fault = ReadActions(r, replay)) return Refuse(std::move(*fault));
    ReadPausedFrames(r, replay);
    uint8_t outcome = 0;
    r.Get(replay.framesRun);
    r.Get(replay.stateHash);
    r.Get(outcome);
    r.Get(replay.clock);
    // The reader was given the checksum as well, so exactly those 8 bytes must remain; fewer or
    // more means the sections do not match the file's length.
    if (!r.ok() || r.left() != sizeof(checksum)) return Refuse("its contents do not add up to a replay");
    if (outcome > kLastOutcome) return Refuse("it ends in an unknown outcome");
    replay.outcome = static_cast<RaceOutcome>(outcome);
    // Has to come last, because the number of frames run is stored after the lists it is compared
    // with.
    if (Fault fault = CheckTimeline(replay)) return Refuse(std::move(*fault));
    return {std::move(replay), {}};
}

ReplayRead ReadReplayFile(const std::filesystem::path& file) {
    const engine::FileReadResult read = engine::ReadBoundedFile(file, kMaxReplayBytes);
    if (read.status == engine::FileReadStatus::TooLarge)
        return Refuse(
            fmt::format("replay {} is refused: it is larger than {} bytes", file.string(), kMaxReplayBytes));
    if (!read.ok()) return Refuse(fmt::format("replay {} cannot be read: {}", file.string(), read.error));
    ReplayRead parsed = DecodeReplay(read.text);
    // DecodeReplay knows no file name, so the path is put in front of its reason here.
    if (!parsed.replay) parsed.error = fmt::format("replay {} is refused: {}", file.string(), parsed.error);
    return parsed;
}

}  // namespace app
