#include "content/LevelCatalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "services/Log.h"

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
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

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

std::filesystem::path LevelCatalogue::FileFor(std::string_view resourcePath) const {
    if (!resourcePath.starts_with(kResourceRoot)) return {};
    const std::string_view rest = resourcePath.substr(kResourceRoot.size());
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return {};
    const std::string_view folder = rest.substr(0, slash), index = rest.substr(slash + 1);
    int value = 0;
    const auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), value);
    if (!IsName(folder) || index.empty() || ec != std::errc() || end != index.data() + index.size() ||
        value < 0)
        return {};
    return folder_ / std::string(folder) / (std::to_string(value) + ".json");
}

LevelResult LevelCatalogue::Load(std::string_view prefix, int index) {
    return Load(std::string(prefix) + std::to_string(index));
}

LevelResult LevelCatalogue::Load(std::string_view resourcePath) {
    if (auto it = cache_.find(resourcePath); it != cache_.end()) return {it->second, {}};
    const std::filesystem::path file = FileFor(resourcePath);
    LevelResult result;
    if (file.empty())
        result.errors.push_back(
            {std::string(resourcePath), "$", "not a level resource path (Levels/<Folder>/<index>)"});
    else
        result = ReadLevelTemplateFile(file);
    if (!result) {
        for (const LevelError& error : result.errors) engine::Log::Error("level {}", error.ToString());
        return result;
    }
    cache_.emplace(std::string(resourcePath), result.level);
    return result;
}

}  // namespace content
