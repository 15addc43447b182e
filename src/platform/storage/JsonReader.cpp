/*
 * Checks a parsed JSON document value by value and hands out typed results, collecting faults
 * instead of stopping at the first. A walk starts at the reader's root node, checks the container
 * kind, steps down to members or items, and ends in a typed read that gives an empty optional or
 * false on failure. Every node points back to its reader, so faults found anywhere in the walk
 * land in one list. Steps down go through Child, which carries the path and counts the depth. An
 * empty result alone does not say whether a fault was recorded; the reader's ok() does.
 */
#include "storage/JsonReader.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "services/Log.h"

namespace engine {
namespace {

/// A faulty value as a message quotes it: short, however long the value is.
std::string Quoted(const Json& value) {
    // By default dump throws on invalid UTF-8; with replace, reporting a bad string cannot itself
    // fail.
    return Excerpt(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string IntExpected(int32_t min, int32_t max) {
    constexpr auto kLowest = std::numeric_limits<int32_t>::min();
    constexpr auto kHighest = std::numeric_limits<int32_t>::max();
    if (min == max) return fmt::format("must be {}", min);
    // Limits left at their defaults are not worth quoting. A lower limit at its default beside a
    // real upper one is still printed as a number, by the last line.
    if (min == kLowest && max == kHighest) return "must be a whole number";
    if (max == kHighest) return fmt::format("must be a whole number of at least {}", min);
    return fmt::format("must be a whole number from {} to {}", min, max);
}

template <class T>
std::string NumberExpected(const Json& value, T min, T max) {
    if (min != -std::numeric_limits<T>::max() || max != std::numeric_limits<T>::max())
        return fmt::format("must be a number from {} to {}", min, max);
    // With the default limits a number gets here by being too large for T or not finite: 1e300
    // read as a float is told "must be a finite number".
    return value.is_number() ? "must be a finite number" : "must be a number";
}

/// `node` as a number of type T from `min` to `max`.
template <class T>
std::optional<T> NumberOf(const JsonNode& node, T min, T max) {
    const Json& value = node.json();
    // Integers pass too, so 2 reads as 2.0. A float limit is widened for the comparison: 0.1f
    // becomes about 0.1000000015, so a JSON 0.1 falls below a minimum of 0.1f.
    if (value.is_number()) {
        const double number = value.get<double>();
        // Compared as a double first: a value beyond float range has no float to convert to.
        if (std::isfinite(number) && number >= min && number <= max) return static_cast<T>(number);
    }
    node.Fail(fmt::format("{}, got {}", NumberExpected(value, min, max), Quoted(value)));
    return std::nullopt;
}

}  // namespace

std::string JsonError::ToString() const {
    return path + ": " + message;
}

std::string JsonMemberPath(std::string_view base, std::string_view key) {
    return fmt::format("{}.{}", base, Excerpt(key));
}

std::string JsonItemPath(std::string_view base, std::size_t index) {
    return fmt::format("{}[{}]", base, index);
}

JsonReader::JsonReader(const Json& document, std::string rootPath)
    : document_(document), rootPath_(std::move(rootPath)) {}

void JsonReader::Fail(std::string path, std::string message) {
    // Faults stay in the order the reads met them, and none is removed, so ok() remains false
    // after the first.
    errors_.push_back({std::move(path), std::move(message)});
}

std::vector<std::string> JsonReader::Messages() const {
    std::vector<std::string> messages;
    for (const JsonError& error : errors_) messages.push_back(error.ToString());
    return messages;
}

void JsonNode::Fail(std::string message) const {
    reader_->Fail(path_, std::move(message));
}

std::optional<JsonNode> JsonNode::Child(const Json& value, std::string path) const {
    // The root has depth 0. In 64 nested arrays the innermost has depth 63 and its items 64, so
    // whatever ParseJson accepts can be walked in full. The fault is reported at the parent, since
    // no child node is made.
    if (depth_ >= kMaxJsonDepth) {
        Fail(fmt::format("nested deeper than {} levels", kMaxJsonDepth));
        return std::nullopt;
    }
    return JsonNode(*reader_, value, std::move(path), depth_ + 1);
}

bool JsonNode::IsObject() const {
    if (value_->is_object()) return true;
    Fail(fmt::format("must be an object, got {}", value_->type_name()));
    return false;
}

bool JsonNode::IsObjectOf(std::initializer_list<std::string_view> allowed) const {
    if (!IsObject()) return false;
    for (const auto& [key, member] : value_->items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            reader_->Fail(JsonMemberPath(path_, key), "unknown field");
    }
    // An unknown field does not fail the check, but it is in the error list, so the document as a
    // whole is no longer ok().
    return true;
}

bool JsonNode::IsArray(std::size_t minItems, std::size_t maxItems) const {
    if (!value_->is_array()) {
        Fail(fmt::format("must be a list, got {}", value_->type_name()));
        return false;
    }
    const std::size_t size = value_->size();
    if (size >= minItems && size <= maxItems) return true;
    if (minItems == maxItems)
        Fail(fmt::format("must hold exactly {} items, got {}", minItems, size));
    else if (maxItems == std::numeric_limits<std::size_t>::max())
        Fail(fmt::format("must hold at least {} items, got {}", minItems, size));
    else
        Fail(fmt::format("must hold {} to {} items, got {}", minItems, maxItems, size));
    return false;
}

std::optional<JsonNode> JsonNode::Member(std::string_view key, JsonNeed need) const {
    // A member holding null counts as present: even an optional one goes on to its typed read,
    // which reports it.
    const auto it = value_->find(key);
    if (it == value_->end()) {
        if (need == JsonNeed::Required) reader_->Fail(JsonMemberPath(path_, key), "missing required field");
        return std::nullopt;
    }
    return Child(*it, JsonMemberPath(path_, key));
}

std::optional<JsonNode> JsonNode::Item(std::size_t index) const {
    // The const operator[] checks no range, so an index past the end is undefined behaviour, not a
    // reported fault.
    return Child((*value_)[index], JsonItemPath(path_, index));
}

std::optional<int32_t> JsonNode::Int(int32_t min, int32_t max) const {
    // Integers only, as our serialisers write them: 2.0 or "2" is not a count.
    std::optional<int64_t> wide;
    // Unsigned is tested first because is_number_integer is also true for unsigned values. Above
    // the int64 range `wide` stays empty; a plain cast would turn 18446744073709551615 into -1 and
    // let it pass.
    if (value_->is_number_unsigned()) {
        const auto number = value_->get<uint64_t>();
        if (number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            wide = static_cast<int64_t>(number);
    } else if (value_->is_number_integer()) {
        wide = value_->get<int64_t>();
    }
    // Compared in 64 bits before narrowing, so 2147483648 is refused rather than wrapped.
    if (wide && *wide >= min && *wide <= max) return static_cast<int32_t>(*wide);
    Fail(fmt::format("{}, got {}", IntExpected(min, max), Quoted(*value_)));
    return std::nullopt;
}

std::optional<float> JsonNode::Float(float min, float max) const {
    return NumberOf(*this, min, max);
}

std::optional<double> JsonNode::Double(double min, double max) const {
    return NumberOf(*this, min, max);
}

std::optional<std::string> JsonNode::String(std::size_t maxBytes, std::size_t minBytes) const {
    if (!value_->is_string()) {
        Fail(fmt::format("must be a string, got {}", value_->type_name()));
        return std::nullopt;
    }
    const auto& text = value_->get_ref<const std::string&>();
    // Lengths are bytes of UTF-8, not characters: "é" counts as 2.
    if (text.size() >= minBytes && text.size() <= maxBytes) return text;
    if (minBytes == 1 && text.empty())
        Fail("must not be empty");
    else
        Fail(fmt::format("must be {} to {} bytes long, got {}: {}", minBytes, maxBytes, text.size(),
                         Quoted(*value_)));
    return std::nullopt;
}

std::optional<bool> JsonNode::Bool() const {
    if (value_->is_boolean()) return value_->get<bool>();
    Fail(fmt::format("must be true or false, got {}", value_->type_name()));
    return std::nullopt;
}

std::optional<Vector2> JsonNode::Point() const {
    if (!value_->is_array() || value_->size() != 2) {
        Fail(fmt::format("must be a point [x, y], got {}", Quoted(*value_)));
        return std::nullopt;
    }
    std::optional<float> coordinates[2];
    // The size check above keeps `i` inside the two slots. Both coordinates are read before either
    // is judged, so ["a", "b"] yields two faults, at [0] and [1].
    Items([&](std::size_t i, const JsonNode& coordinate) { coordinates[i] = coordinate.Float(); });
    if (!coordinates[0] || !coordinates[1]) return std::nullopt;
    return Vector2{*coordinates[0], *coordinates[1]};
}

namespace {

/// Member `key` of `node` read with `read`, into `out` when it is there and sound.
template <class T, class ReadFn>
bool ReadMember(const JsonNode& node, std::string_view key, JsonNeed need, T& out, ReadFn read) {
    const std::optional<JsonNode> member = node.Member(key, need);
    if (!member) return false;
    auto value = read(*member);
    // `out` is assigned only after a sound read, so a default set beforehand survives. False
    // covers both an absent optional member and a faulty one.
    if (!value) return false;
    out = std::move(*value);
    return true;
}

}  // namespace

bool JsonNode::Read(std::string_view key, JsonNeed need, int32_t& out, int32_t min, int32_t max) const {
    return ReadMember(*this, key, need, out, [&](const JsonNode& n) { return n.Int(min, max); });
}

bool JsonNode::Read(std::string_view key, JsonNeed need, float& out, float min, float max) const {
    return ReadMember(*this, key, need, out, [&](const JsonNode& n) { return n.Float(min, max); });
}

bool JsonNode::Read(std::string_view key, JsonNeed need, std::string& out, std::size_t maxBytes,
                    std::size_t minBytes) const {
    return ReadMember(*this, key, need, out, [&](const JsonNode& n) { return n.String(maxBytes, minBytes); });
}

bool JsonNode::Read(std::string_view key, JsonNeed need, bool& out) const {
    return ReadMember(*this, key, need, out, [](const JsonNode& n) { return n.Bool(); });
}

bool JsonNode::Read(std::string_view key, JsonNeed need, Vector2& out) const {
    // The point is replaced as a whole: [1, "a"] leaves both x and y of `out` as they were.
    return ReadMember(*this, key, need, out, [](const JsonNode& n) { return n.Point(); });
}

}  // namespace engine
