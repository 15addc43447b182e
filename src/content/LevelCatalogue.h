#pragma once
// Where each gameplay scene's level templates live, and loading them by resource path the way the
// race controller asks for them: its scene's prefix plus the template index ("Levels/Campaign/" + 0
// is Campaign level 1, file assets/levels/Campaign/0.json). Loaded templates are validated and
// cached; a missing or broken one is an error result, logged with every fault, never a crash.
//
// Reached as `Services::Get<LevelCatalogue>()` (the build's assets folder) or built on another
// folder in tools and tests. Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "content/LevelTemplate.h"

namespace content {

/// What a gameplay scene shows of each of its levels before one is played: the time limit and the
/// two background layers.
struct LevelSummary {
    float timeLimit = 0.0f;
    LevelBackground background;
    bool operator==(const LevelSummary& other) const {
        return timeLimit == other.timeLimit && background.far == other.background.far &&
               background.near == other.background.near;
    }
};

/// The templates of one gameplay scene.
struct LevelFolder {
    /// Build index of the gameplay scene (3 Campaign … 8 Challenge).
    int sceneIndex = 0;
    /// Folder under assets/levels/ and middle part of the resource prefix.
    std::string_view folder;
    /// Templates 0 … count − 1 exist.
    int templateCount = 0;
};

class LevelCatalogue final {
public:
    /// First part of every level resource path.
    static constexpr std::string_view kResourceRoot = "Levels/";

    /// The level folders of the gameplay scenes 3–8.
    static std::span<const LevelFolder> Folders();
    /// The resource prefix of a gameplay scene's templates ("Levels/Campaign/" for scene 3); empty
    /// for a scene without levels.
    static std::string PrefixForScene(int sceneIndex);

    /// On the build's assets/levels/ folder.
    LevelCatalogue();
    explicit LevelCatalogue(std::filesystem::path levelsFolder);

    const std::filesystem::path& levelsFolder() const { return folder_; }

    /// The file behind a resource path ("Levels/Campaign/0" → <folder>/Campaign/0.json); empty when
    /// the path is not of that form (only letters, digits and '_' in the folder, a whole number
    /// index, nothing that could leave the levels folder).
    std::filesystem::path FileFor(std::string_view resourcePath) const;

    /// Template `index` under `prefix` (level N is index N − 1).
    LevelResult Load(std::string_view prefix, int index);
    /// The template at `resourcePath`; a cached copy after the first successful load.
    LevelResult Load(std::string_view resourcePath);

    /// The summary of template `index` under `prefix`, read from the top of its file: the reading
    /// stops once "timeLimit" and "background" are found, so the rest is neither built nor checked
    /// (Load does both when the level is played). nullopt when the file cannot be read or either
    /// field is missing or not a number.
    std::optional<LevelSummary> Summary(std::string_view prefix, int index) const;

    /// Forgets every cached template (after the files changed on disk).
    void ClearCache() { cache_.clear(); }

private:
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const LevelTemplate>, std::less<>> cache_;
};

}  // namespace content
