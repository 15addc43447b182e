#pragma once
// Per-bike progress (cards, level, owned), saved as "BikeData.json".

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/Json.h"

/// Progress of every catalogue bike, indexed by bike index 0–27; each array holds one entry per bike.
/// Plain record: the serialiser writes the fields in this order,
/// e.g. {"bikeCards":[3,0,…],"bikeLevel":[2,1,…],"bikeUnlock":[true,false,…]}.
struct BikeData {
    /// Lowest and highest level a saved bike can have. The garage stops at 5; 6 is the last level
    /// with a stat step, so a saved 6 is kept.
    static constexpr int32_t kMinLevel = 1;
    static constexpr int32_t kMaxLevel = 6;

    /// Cards of each bike the player holds (spent on upgrades); never below 0.
    std::vector<int32_t> bikeCards;
    /// Each bike's level, kMinLevel to kMaxLevel.
    std::vector<int32_t> bikeLevel;
    /// Whether the player owns each bike. Bike 0, the starter, is always owned.
    std::vector<bool> bikeUnlock;

    /// The save-file form: one object, members in declaration order.
    engine::OrderedJson ToJson() const;

    /// What reading a save file made of it, and what it had to mend on the way.
    struct Read;
    /// Reads `json` for `bikeCount` bikes over `defaults` (entries past the end of `defaults` default to
    /// 0 cards, level 1, locked). Every readable entry is kept: levels are clamped to kMinLevel–kMaxLevel,
    /// cards raised to 0, bike 0 is unlocked; entries of the wrong type, and entries a short array lacks,
    /// keep their default; entries past `bikeCount` are ignored. `wrongShape` when `json` is not an
    /// object whose three members are all arrays. Faults name their place from `rootPath`, where `json`
    /// stands in its file.
    static Read FromJson(const engine::Json& json, const BikeData& defaults, std::size_t bikeCount,
                         std::string rootPath = "$");

    /// `defaults` (or 0 cards, level 1, locked past its end) sized to `bikeCount`, bike 0 unlocked.
    static BikeData Fitted(const BikeData& defaults, std::size_t bikeCount);

    bool operator==(const BikeData&) const = default;
};

struct BikeData::Read {
    BikeData value;
    /// Not an object of three arrays: the file is not one of ours and should be moved aside.
    bool wrongShape = false;
    /// One line per thing that was mended, "$.path: what", for the log; empty for a clean file.
    std::vector<std::string> faults;
};
