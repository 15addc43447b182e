/*
 * Maps level resource paths to JSON files and reads them in two ways. Load takes the file from
 * FileFor through the full template reader and caches successes. Summary also starts at FileFor
 * but feeds the text to SummaryReader, a SAX handler that can end the parse early, and leaves the
 * cache alone. Both depend on FileFor to turn down malformed paths, which it reports as an empty
 * path.
 */
#include "content/LevelCatalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "services/Log.h"
#include "storage/BoundedFile.h"
#include "storage/Json.h"

namespace content {

namespace {

// Scenes 3–8; modes 5 and 7 share scene 7's folder (Missile Attack 1–35, the line-up race 36–55).
constexpr std::array<LevelFolder, 6> kFolders = {{
    {3, "Campaign", 60},
    {4, "Pvp", 45},
    {5, "Fun", 50},
    {6, "SkyHigh", 30},
    {7, "MissileAttackAndMultiplayer", 55},
    {8, "Challenge", 30},
}};

bool IsName(std::string_view s) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes. An empty name is refused.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

/// Picks the summary fields out of a template's top level as the parser meets them, and stops the
/// parse once it has them all.
class SummaryReader final : public engine::Json::json_sax_t {
public:
    // Stays empty until all three values are in, so a file that ends or breaks before then yields
    // no summary.
    std::optional<LevelSummary> Result() const {
        if (!timeLimit_ || !far_ || !near_) return std::nullopt;
        return LevelSummary{*timeLimit_, {*far_, *near_}};
    }

    bool null() override { return Scalar(); }
    bool boolean(bool /*value*/) override { return Scalar(); }
    bool number_integer(number_integer_t value) override { return Number(static_cast<double>(value), true); }
    bool number_unsigned(number_unsigned_t value) override {
        return Number(static_cast<double>(value), true);
    }
    // Passes whole = false, so "far": 2.0 is not taken as a layer number, while a time limit may
    // be fractional.
    bool number_float(number_float_t value, const string_t& /*text*/) override {
        return Number(value, false);
    }
    bool string(string_t& /*value*/) override { return Scalar(); }
    bool binary(binary_t& /*value*/) override { return Scalar(); }
    bool start_object(std::size_t /*elements*/) override { return Open(true); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t /*elements*/) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool key(string_t& value) override {
        key_ = value;
        return true;
    }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) override {
        return false;
    }

private:
    // Where the parser is: the top-level object is depth 1, "background"'s own object depth 2.
    bool InBackground() const { return depth_ == 2 && inBackground_; }
    bool Scalar() { return true; }
    // Depth and key must both match: a "timeLimit" inside a prop sits deeper than 1 and is passed
    // over. The order of the fields in the file does not matter.
    bool Number(double value, bool whole) {
        if (depth_ == 1 && key_ == "timeLimit") timeLimit_ = static_cast<float>(value);
        if (InBackground() && whole && key_ == "far") far_ = static_cast<int>(value);
        if (InBackground() && whole && key_ == "near") near_ = static_cast<int>(value);
        return !Result();  // false ends the parse: everything wanted is read
    }
    bool Open(bool object) {
        ++depth_;
        // Set only on entering depth 2, so objects nested inside "background" leave the flag
        // alone; InBackground's depth test keeps their own "far" and "near" out.
        if (depth_ == 2) inBackground_ = object && key_ == "background";
        return true;
    }
    bool Close() {
        // Must run before the depth drops, since it tests the level being closed.
        if (depth_ == 2) inBackground_ = false;
        --depth_;
        return true;
    }

    int depth_ = 0;
    bool inBackground_ = false;
    std::string key_;
    std::optional<float> timeLimit_;
    std::optional<int> far_, near_;
};

}  // namespace

std::span<const LevelFolder> LevelCatalogue::Folders() {
    return kFolders;
}

std::string LevelCatalogue::PrefixForScene(int sceneIndex) {
    for (const LevelFolder& f : kFolders)
        if (f.sceneIndex == sceneIndex) return std::string(kResourceRoot) + std::string(f.folder) + "/";
    return {};
}

LevelCatalogue::LevelCatalogue() : LevelCatalogue(std::filesystem::path(RIDGERIDER_ASSETS_DIR) / "levels") {}

LevelCatalogue::LevelCatalogue(std::filesystem::path levelsFolder) : folder_(std::move(levelsFolder)) {}

// "Levels/Campaign/0" splits into folder "Campaign" and index "0". In "Levels/A/B/0" the index
// would be "B/0", which is not a number, so the path is refused.
std::filesystem::path LevelCatalogue::FileFor(std::string_view resourcePath) const {
    if (!resourcePath.starts_with(kResourceRoot)) return {};
    const std::string_view rest = resourcePath.substr(kResourceRoot.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view folder = rest.substr(0, slash), index = rest.substr(slash + 1);
    int value = 0;
    // from_chars stops at the first non-digit, so "12x" parses as 12 and is caught by the end
    // check. The file name is rebuilt from the number: "07" leads to 7.json.
    const auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), value);
    if (!IsName(folder) || index.empty() || ec != std::errc() || end != index.data() + index.size() ||
        value < 0)
        return {};
    return folder_ / std::string(folder) / (std::to_string(value) + ".json");
}

std::optional<LevelSummary> LevelCatalogue::Summary(std::string_view prefix, int index) const {
    const std::filesystem::path file = FileFor(std::string(prefix) + std::to_string(index));
    if (file.empty()) return std::nullopt;
    const engine::FileReadResult read = engine::ReadBoundedFile(file, engine::kMaxJsonFileBytes);
    if (!read.ok()) return std::nullopt;
    SummaryReader reader;
    // The return value is of no use here: it is false after a deliberate early stop as well as
    // after a syntax error. Result() tells the two apart.
    engine::Json::sax_parse(read.text, &reader);
    return reader.Result();
}

LevelResult LevelCatalogue::Load(std::string_view prefix, int index) {
    return Load(std::string(prefix) + std::to_string(index));
}

LevelResult LevelCatalogue::Load(std::string_view resourcePath) {
    // The key is the path text as given, so "07" and "7" are cached separately though they share a
    // file.
    if (auto it = cache_.find(resourcePath); it != cache_.end()) return {it->second, {}};
    const std::filesystem::path file = FileFor(resourcePath);
    LevelResult result;
    if (file.empty())
        result.errors.push_back(
            {std::string(resourcePath), "$", "not a level resource path (Levels/<Folder>/<index>)"});
    else
        result = ReadLevelTemplateFile(file);
    // Failures are not cached: each further call reads the file and logs its errors again, and
    // picks up a file repaired meanwhile.
    if (!result) {
        for (const LevelError& error : result.errors) engine::Log::Error("level {}", error.ToString());
        return result;
    }
    cache_.emplace(std::string(resourcePath), result.level);
    return result;
}

}  // namespace content
