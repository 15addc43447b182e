/*
 * Turns the opponents JSON into three opponent lists, all or nothing. A JsonReader walks the
 * parsed document and collects faults while small helpers fill one record each; any fault makes
 * Read return an empty catalogue plus the fault list. Load handles that outcome by logging the
 * faults and swapping in the built-in Fallback set, which keeps to the same list sizes and value
 * ranges that Read demands.
 */
#include "content/OpponentCatalogue.h"

#include <cmath>
#include <optional>

#include <spdlog/fmt/fmt.h>

#include "content/AssetFile.h"
#include "services/Log.h"
#include "storage/JsonReader.h"

namespace content {

namespace {

using engine::JsonNeed;
using engine::JsonNode;

// Bounds that keep a mistyped figure from flinging a bike off the level: the speeds the driving
// sets are 15–55 and the scheduled accelerations 60–165.
constexpr float kMaxSpeed = 100.0f;
// Bounds maxspeed as well as accelration, since maxspeed caps the scheduled acceleration and is
// not a speed.
constexpr float kMaxAcceleration = 400.0f;
constexpr int kMaxLook = 255;
// Applied to x and y separately, so a bike at (50, -50) still passes.
constexpr float kMaxParkedOffset = 50.0f;

// An entry of the wrong shape comes back as plain defaults. They go no further: the fault stays
// with the reader, and Read then drops the whole catalogue.
OpponentProfile ReadProfile(const JsonNode& entry) {
    OpponentProfile profile;
    if (!entry.IsObjectOf({"AIlevel", "speed", "accelration", "maxspeed", "OppoHealth", "look"}))
        return profile;
    constexpr auto kRequired = JsonNeed::Required;
    entry.Read("AIlevel", kRequired, profile.AIlevel, 1, 3);
    entry.Read("speed", kRequired, profile.speed, 0.0f, kMaxSpeed);
    entry.Read("accelration", kRequired, profile.accelration, 0.0f, kMaxAcceleration);
    entry.Read("maxspeed", kRequired, profile.maxspeed, 0.0f, kMaxAcceleration);
    entry.Read("OppoHealth", kRequired, profile.OppoHealth, -2, 1);
    entry.Read("look", kRequired, profile.look, 0, kMaxLook);
    return profile;
}

// Both bounds are inclusive: the race list passes 19 twice, so it must hold exactly 19 entries.
// File order is kept, because opponents are picked by index.
std::vector<OpponentProfile> ReadProfiles(const JsonNode& root, const char* key, std::size_t min,
                                          std::size_t max) {
    std::vector<OpponentProfile> profiles;
    const auto list = root.Member(key, JsonNeed::Required);
    if (list && list->IsArray(min, max))
        list->Items([&](std::size_t, const JsonNode& entry) { profiles.push_back(ReadProfile(entry)); });
    return profiles;
}

ParkedOpponent ReadParked(const JsonNode& entry) {
    ParkedOpponent parked;
    if (!entry.IsObjectOf({"look", "at"})) return parked;
    entry.Read("look", JsonNeed::Required, parked.look, 0, kMaxLook);
    // The offset test runs once the point has been read, so the second Member call finds it again;
    // that call is there to pin the fault on the path of "at".
    if (entry.Read("at", JsonNeed::Required, parked.at) &&
        (std::abs(parked.at.x) > kMaxParkedOffset || std::abs(parked.at.y) > kMaxParkedOffset))
        entry.Member("at", JsonNeed::Required)
            ->Fail(fmt::format("must lie within {} units", kMaxParkedOffset));
    return parked;
}

}  // namespace

std::filesystem::path OpponentCatalogue::File() {
    return std::filesystem::path(RIDGERIDER_ASSETS_DIR) / "opponents" / "opponents.json";
}

// `faults` must be non-null and start empty: success leaves it untouched, and Load takes an empty
// list to mean success.
OpponentCatalogue OpponentCatalogue::Read(const std::filesystem::path& file,
                                          std::vector<std::string>* faults) {
    std::string error;
    const std::optional<engine::Json> json = ParseAsset(file, &error);
    if (!json) {
        faults->push_back(error);
        return {};
    }
    engine::JsonReader reader(*json);
    const JsonNode root = reader.Root();
    OpponentCatalogue catalogue;
    if (root.IsObjectOf({"race", "missileAttack", "lineUpGroup"})) {
        catalogue.race = ReadProfiles(root, "race", kRaceOpponents, kRaceOpponents);
        catalogue.missileAttack =
            ReadProfiles(root, "missileAttack", kMinMissileAttackOpponents, kMaxOpponents);
        const auto group = root.Member("lineUpGroup", JsonNeed::Required);
        if (group && group->IsArray(1, kMaxParked))
            group->Items([&](std::size_t, const JsonNode& entry) {
                catalogue.lineUpGroup.push_back(ReadParked(entry));
            });
    }
    // Tested after all three lists are walked, so one run reports the faults of each.
    if (!reader.ok()) {
        *faults = reader.Messages();
        return {};
    }
    return catalogue;
}

OpponentCatalogue OpponentCatalogue::Load(const std::filesystem::path& file) {
    std::vector<std::string> faults;
    OpponentCatalogue catalogue = Read(file, &faults);
    if (faults.empty()) return catalogue;
    engine::Log::Error("opponent catalogue {} {}; using the plain built-in opponents", file.string(),
                       JoinedFaults(faults));
    return Fallback();
}

OpponentCatalogue OpponentCatalogue::Fallback() {
    // Race opponents take the profiles in turn; the Missile Attack set in blocks of seven, so the
    // line-up classes 1, 2 and 3 (indices 0–5, 7–12, 14–18) draw profiles 1, 2 and 3.
    const auto plain = [](std::size_t count, auto profileOf) {
        // Fields not set below keep the struct defaults, such as speed 20 and health 1.
        std::vector<OpponentProfile> profiles(count);
        for (std::size_t i = 0; i < count; ++i) {
            profiles[i].AIlevel = profileOf(static_cast<int>(i));
            profiles[i].look = static_cast<int>(i);
        }
        return profiles;
    };
    OpponentCatalogue catalogue;
    catalogue.race = plain(kRaceOpponents, [](int i) { return 1 + i % 3; });
    // As in the shipped file, the race opponents' cap keeps their held pace under the player's top
    // speed, harder by profile; without it they would run away from every player.
    constexpr float kRaceCapByProfile[] = {118.0f, 130.0f, 142.0f};
    // The table lookup relies on AIlevel being 1 to 3: opponent 4 has profile 1 + 4 % 3 = 2 and
    // gets 130.
    for (OpponentProfile& profile : catalogue.race)
        profile.maxspeed = kRaceCapByProfile[static_cast<std::size_t>(profile.AIlevel - 1)];
    // The last index, 18, gives 1 + 18 / 7 = 3. More than 21 entries would yield profile 4, which
    // ReadProfile rejects.
    catalogue.missileAttack = plain(kMinMissileAttackOpponents, [](int i) { return 1 + i / 7; });
    catalogue.lineUpGroup = {{0, {-4.0f, 0.0f}}, {1, {-8.0f, 0.0f}}, {2, {-12.0f, 0.0f}}};
    return catalogue;
}

}  // namespace content
