#pragma once
// Reading a parsed JSON document into the game's records, with every fault reported the same way:
// the JSON path of the value and what is wrong with it, "$.terrain[3].points[1]: must be a point [x, y]".
// A read that fails reports and gives nothing; the caller keeps its default and goes on, so one pass
// finds every fault of a file. Values from the file are quoted as short excerpts only.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "storage/Json.h"

namespace engine {

/// One fault of a document.
struct JsonError {
    /// JSON path of the faulty value: "$" for the document, "$.bikes[3].teir" inside it.
    std::string path;
    std::string message;

    /// "path: message".
    std::string ToString() const;
    bool operator==(const JsonError&) const = default;
};

/// Whether a member must be there: a missing required one is a fault, a missing optional one is not.
enum class JsonNeed { Required, Optional };

class JsonReader;

/// One value of the document being read, with its path. Cheap to copy; valid while its reader and
/// the document live.
class JsonNode final {
public:
    const Json& json() const { return *value_; }
    const std::string& path() const { return path_; }
    /// Reports `message` about this value.
    void Fail(std::string message) const;

    /// True for an object; else reports "must be an object".
    bool IsObject() const;
    /// True for an object; else reports. Every member not in `allowed` is reported as unknown (a
    /// misspelt field would otherwise be silently ignored), but the object is still read.
    bool IsObjectOf(std::initializer_list<std::string_view> allowed) const;
    /// True for an array of `minItems` to `maxItems` items; else reports.
    bool IsArray(std::size_t minItems = 0,
                 std::size_t maxItems = std::numeric_limits<std::size_t>::max()) const;

    /// Member `key` of this object (check IsObject first); nullopt when it is absent (reported when
    /// it is required) or past the depth bound.
    std::optional<JsonNode> Member(std::string_view key, JsonNeed need) const;
    /// Item `index` of this array (check IsArray and the size first); nullopt past the depth bound,
    /// which a walk of a fixed schema a few levels deep never reaches.
    std::optional<JsonNode> Item(std::size_t index) const;
    /// Calls `visit(index, item)` for each item of this array (check IsArray first).
    template <class Visit>
    void Items(Visit visit) const;
    /// Calls `visit(key, member)` for each member of this object (check IsObject first).
    template <class Visit>
    void Members(Visit visit) const;

    /// A JSON integer from `min` to `max`.
    std::optional<int32_t> Int(int32_t min = std::numeric_limits<int32_t>::min(),
                               int32_t max = std::numeric_limits<int32_t>::max()) const;
    /// A JSON number that is finite as a float and lies from `min` to `max`.
    std::optional<float> Float(float min = -std::numeric_limits<float>::max(),
                               float max = std::numeric_limits<float>::max()) const;
    /// A finite JSON number from `min` to `max`, compared and kept as read: for a bound no float
    /// holds (0.1) or a value that must not lose its double.
    std::optional<double> Double(double min = -std::numeric_limits<double>::max(),
                                 double max = std::numeric_limits<double>::max()) const;
    /// A JSON string of `minBytes` to `maxBytes` bytes.
    std::optional<std::string> String(std::size_t maxBytes, std::size_t minBytes = 0) const;
    std::optional<bool> Bool() const;
    /// A point [x, y] of two finite numbers.
    std::optional<Vector2> Point() const;

    /// Reads member `key` of this object into `out` with the read of its type above; false, and `out`
    /// untouched, when it is absent or faulty.
    bool Read(std::string_view key, JsonNeed need, int32_t& out,
              int32_t min = std::numeric_limits<int32_t>::min(),
              int32_t max = std::numeric_limits<int32_t>::max()) const;
    bool Read(std::string_view key, JsonNeed need, float& out, float min = -std::numeric_limits<float>::max(),
              float max = std::numeric_limits<float>::max()) const;
    bool Read(std::string_view key, JsonNeed need, std::string& out, std::size_t maxBytes,
              std::size_t minBytes = 0) const;
    bool Read(std::string_view key, JsonNeed need, bool& out) const;
    bool Read(std::string_view key, JsonNeed need, Vector2& out) const;

private:
    friend class JsonReader;
    JsonNode(JsonReader& reader, const Json& value, std::string path, int depth)
        : reader_(&reader), value_(&value), path_(std::move(path)), depth_(depth) {}
    /// The child at `path`, or nullopt (reported) past kMaxJsonDepth: a document not from ParseJson
    /// may nest deeper than any walk should go.
    std::optional<JsonNode> Child(const Json& value, std::string path) const;

    JsonReader* reader_;
    const Json* value_;
    std::string path_;
    int depth_;
};

/// Reads one document and collects its faults.
class JsonReader final {
public:
    /// Reads `document` (which must outlive the reader); its paths start with `rootPath`, so a part of
    /// a larger file ("$.bikeData") is reported where it stands in that file.
    explicit JsonReader(const Json& document, std::string rootPath = "$");

    JsonNode Root() { return JsonNode(*this, document_, rootPath_, 0); }
    void Fail(std::string path, std::string message);
    bool ok() const { return errors_.empty(); }
    const std::vector<JsonError>& errors() const { return errors_; }
    /// Each fault as "path: message".
    std::vector<std::string> Messages() const;

private:
    const Json& document_;
    std::string rootPath_;
    std::vector<JsonError> errors_;
};

/// "base.key", the key cut to an excerpt: keys come from the file too.
std::string JsonMemberPath(std::string_view base, std::string_view key);
/// "base[index]".
std::string JsonItemPath(std::string_view base, std::size_t index);

template <class Visit>
void JsonNode::Items(Visit visit) const {
    for (std::size_t i = 0; i < value_->size(); ++i) {
        const std::optional<JsonNode> item = Item(i);
        if (!item) return;
        visit(i, *item);
    }
}

template <class Visit>
void JsonNode::Members(Visit visit) const {
    for (const auto& [key, member] : value_->items()) {
        const std::optional<JsonNode> child = Child(member, JsonMemberPath(path_, key));
        if (!child) return;
        visit(key, *child);
    }
}

}  // namespace engine
