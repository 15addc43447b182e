/*
 * Converts per-bike progress to its JSON save form and back. Reading begins with a default record
 * fitted to the bike count, then lays each of the three arrays over it entry by entry, so an
 * unreadable entry leaves the default in place. Values out of range are clamped on the way in.
 * Problems are reported through the JSON nodes and gathered from the reader at the end, beside a
 * flag that tells a wrongly shaped file from one that only needed mending.
 */
#include "state/BikeData.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <spdlog/fmt/fmt.h>

#include "storage/JsonReader.h"

namespace {

using engine::JsonNode;

/// Reads member `name` of `root` into `entries` (already holding the defaults), one entry per bike;
/// `parse` gives an entry's value, or nullopt (reported) when it is unreadable and keeps its default.
/// False when the member is missing or not an array.
template <class T, class Parse>
bool ReadArray(const JsonNode& root, const char* name, std::vector<T>& entries, Parse parse) {
    const auto member = root.Member(name, engine::JsonNeed::Required);
    if (!member || !member->IsArray()) return false;
    const std::size_t count = entries.size();
    const std::size_t held = member->json().size();
    // With 25 entries for 28 bikes, the message names bikes 25-27.
    if (held < count) {
        member->Fail(fmt::format("holds {} entries for {} bikes; bikes {}-{} keep their defaults", held,
                                 count, held, count - 1));
    } else if (held > count) {
        member->Fail(
            fmt::format("holds {} entries for {} bikes; the last {} are ignored", held, count, held - count));
    }
    // Stopping at the shorter length keeps the index valid in both the JSON array and `entries`.
    for (std::size_t i = 0; i < std::min(held, count); ++i) {
        const std::optional<JsonNode> item = member->Item(i);
        if (!item) break;
        if (const std::optional<T> value = parse(*item)) entries[i] = *value;
    }
    // A wrong length still counts as success: it is reported as a fault but does not make the
    // file's shape wrong.
    return true;
}

/// A whole number brought into `min`–`max` (the mending reported), or nullopt when it is none.
std::optional<int32_t> ReadClamped(const JsonNode& item, int32_t min, int32_t max, std::string_view range) {
    const auto number = item.Int();
    if (!number) return std::nullopt;
    const int32_t clamped = std::clamp(*number, min, max);
    if (clamped != *number) item.Fail(fmt::format("{} brought into the range {}", *number, range));
    return clamped;
}

// The upper bound is the type's own maximum, so only negative counts change: -3 becomes 0.
std::optional<int32_t> ReadCards(const JsonNode& item) {
    return ReadClamped(item, 0, std::numeric_limits<int32_t>::max(), "0 and up");
}

// A saved level 9 becomes 6 and a 0 becomes 1, each with a fault.
std::optional<int32_t> ReadLevel(const JsonNode& item) {
    static const std::string range = fmt::format("{}-{}", BikeData::kMinLevel, BikeData::kMaxLevel);
    return ReadClamped(item, BikeData::kMinLevel, BikeData::kMaxLevel, range);
}

std::optional<bool> ReadUnlock(const JsonNode& item) {
    return item.Bool();
}

}  // namespace

engine::OrderedJson BikeData::ToJson() const {
    engine::OrderedJson json = engine::OrderedJson::object();
    json["bikeCards"] = bikeCards;
    json["bikeLevel"] = bikeLevel;
    json["bikeUnlock"] = bikeUnlock;
    return json;
}

BikeData BikeData::Fitted(const BikeData& defaults, std::size_t bikeCount) {
    // Resizing cuts surplus defaults and pads missing ones, leaving the entries in between
    // unchanged.
    BikeData fitted = defaults;
    fitted.bikeCards.resize(bikeCount, 0);
    fitted.bikeLevel.resize(bikeCount, kMinLevel);
    fitted.bikeUnlock.resize(bikeCount, false);
    if (bikeCount > 0) fitted.bikeUnlock[0] = true;
    return fitted;
}

BikeData::Read BikeData::FromJson(const engine::Json& json, const BikeData& defaults, std::size_t bikeCount,
                                  std::string rootPath) {
    // Fitting first matters: ReadArray takes the number of bikes from the size of these arrays.
    Read read{Fitted(defaults, bikeCount), false, {}};
    engine::JsonReader reader(json, std::move(rootPath));
    const JsonNode root = reader.Root();
    if (!root.IsObject()) {
        read.wrongShape = true;
    } else {
        // Each array is read even when another is missing: what is readable is kept.
        const bool cards = ReadArray(root, "bikeCards", read.value.bikeCards, ReadCards);
        const bool levels = ReadArray(root, "bikeLevel", read.value.bikeLevel, ReadLevel);
        const bool unlocks = ReadArray(root, "bikeUnlock", read.value.bikeUnlock, ReadUnlock);
        read.wrongShape = !(cards && levels && unlocks);
        // Checked after the arrays are read, since a saved false has by then replaced the unlocked
        // default.
        if (bikeCount > 0 && !read.value.bikeUnlock[0]) {
            read.value.bikeUnlock[0] = true;
            reader.Fail(engine::JsonItemPath(engine::JsonMemberPath(root.path(), "bikeUnlock"), 0),
                        "bike 0 was locked; the starter bike is always owned");
        }
    }
    // Collected last, so that the starter bike's message is included.
    read.faults = reader.Messages();
    return read;
}
