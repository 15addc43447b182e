#include "state/BikeData.h"

#include <algorithm>
#include <optional>

#include "state/SaveFields.h"

namespace {

/// One entry as read: its value, and whether it had to be brought into range.
template <class T>
struct Entry {
    T value;
    bool adjusted = false;
};

/// Reads member `name` of `json` into `entries` (already holding the defaults), one entry per bike;
/// `parse` turns a JSON value into an Entry, or nullopt when it is of the wrong type.
template <class T, class Parse>
void ReadArray(const engine::Json& json, const char* name, const char* range, std::vector<T>& entries,
               Parse parse, BikeData::Read& read) {
    const auto member = json.find(name);
    if (member == json.end()) {
        read.wrongShape = true;
        read.faults.push_back(fmt::format("has no \"{}\"", name));
        return;
    }
    if (!member->is_array()) {
        read.wrongShape = true;
        read.faults.push_back(fmt::format("\"{}\" is a {} instead of an array", name, member->type_name()));
        return;
    }
    const std::size_t count = entries.size();
    const std::size_t held = member->size();
    if (held < count) {
        read.faults.push_back(
            fmt::format("\"{}\" holds {} entries for {} bikes; bikes {}-{} keep their defaults", name, held,
                        count, held, count - 1));
    } else if (held > count) {
        read.faults.push_back(fmt::format("\"{}\" holds {} entries for {} bikes; the last {} are ignored",
                                          name, held, count, held - count));
    }
    int wrongType = 0;
    int adjusted = 0;
    for (std::size_t i = 0; i < std::min(held, count); ++i) {
        const std::optional<Entry<T>> entry = parse((*member)[i]);
        if (!entry) {
            ++wrongType;
            continue;
        }
        entries[i] = entry->value;
        if (entry->adjusted) ++adjusted;
    }
    if (wrongType > 0) {
        read.faults.push_back(
            fmt::format("\"{}\": {} entries of the wrong type keep their defaults", name, wrongType));
    }
    if (adjusted > 0) {
        read.faults.push_back(
            fmt::format("\"{}\": {} entries brought into the range {}", name, adjusted, range));
    }
}

std::optional<Entry<int32_t>> ReadCards(const engine::Json& value) {
    const auto cards = save_fields::ReadInt32(value);
    if (!cards) return std::nullopt;
    return Entry<int32_t>{std::max(*cards, 0), *cards < 0};
}

std::optional<Entry<int32_t>> ReadLevel(const engine::Json& value) {
    const auto level = save_fields::ReadInt32(value);
    if (!level) return std::nullopt;
    const int32_t clamped = std::clamp(*level, BikeData::kMinLevel, BikeData::kMaxLevel);
    return Entry<int32_t>{clamped, clamped != *level};
}

std::optional<Entry<bool>> ReadUnlock(const engine::Json& value) {
    if (!value.is_boolean()) return std::nullopt;
    return Entry<bool>{value.get<bool>(), false};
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
    BikeData fitted = defaults;
    fitted.bikeCards.resize(bikeCount, 0);
    fitted.bikeLevel.resize(bikeCount, kMinLevel);
    fitted.bikeUnlock.resize(bikeCount, false);
    if (bikeCount > 0) fitted.bikeUnlock[0] = true;
    return fitted;
}

BikeData::Read BikeData::FromJson(const engine::Json& json, const BikeData& defaults, std::size_t bikeCount) {
    Read read{Fitted(defaults, bikeCount), false, {}};
    if (!json.is_object()) {
        read.wrongShape = true;
        read.faults.push_back(fmt::format("holds a JSON {} instead of an object", json.type_name()));
        return read;
    }
    const std::string levelRange = fmt::format("{}-{}", kMinLevel, kMaxLevel);
    ReadArray(json, "bikeCards", "0 and up", read.value.bikeCards, ReadCards, read);
    ReadArray(json, "bikeLevel", levelRange.c_str(), read.value.bikeLevel, ReadLevel, read);
    ReadArray(json, "bikeUnlock", "true/false", read.value.bikeUnlock, ReadUnlock, read);
    if (bikeCount > 0 && !read.value.bikeUnlock[0]) {
        read.value.bikeUnlock[0] = true;
        read.faults.push_back("bike 0 was locked; the starter bike is always owned");
    }
    return read;
}
