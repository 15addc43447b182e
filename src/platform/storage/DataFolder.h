#pragma once
// The application's persistent data folder (save files, preferences database). File names handed in
// are plain names inside the folder; anything that could reach outside it is refused.
// Saves go through WriteAllTextAtomic so a crash or power cut mid-save leaves the old file or the new
// one, never a torn mix.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DataFolder final {
public:
    /// A fresh, unique folder under the system temp folder, removed with everything in it on
    /// destruction (tests and the Services default).
    DataFolder();
    /// A real folder, created (with parents) if missing; failure to create is logged, not thrown.
    explicit DataFolder(std::filesystem::path root);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    /// $XDG_DATA_HOME/ridgerider when XDG_DATA_HOME is an absolute path, else ~/.local/share/ridgerider.
    static std::filesystem::path DefaultUserRoot();

    const std::filesystem::path& Root() const { return root_; }

    /// Root() / fileName; an empty path (and a logged error) when the name is empty, absolute, or
    /// contains "..", a path separator or a NUL byte.
    std::filesystem::path Combine(std::string_view fileName) const;

    bool Exists(std::string_view fileName) const;

    /// The whole file; nullopt when it is absent, unreadable or the name is refused.
    std::optional<std::string> ReadAllText(std::string_view fileName) const;

    /// Writes a unique temp file beside the target, fsyncs it, renames it over the target and fsyncs the
    /// folder. On failure returns false, logs, removes the temp file and leaves the old file as it was;
    /// the one exception is a failed folder sync after the rename (new file in place, not yet durable,
    /// still false). Costs two fsyncs (a few ms on a disk): meant for saves, not per frame.
    bool WriteAllTextAtomic(std::string_view fileName, std::string_view text);

    /// Open-truncate-write without syncing; a crash can leave a torn file. Only for measuring what the
    /// atomic write costs.
    bool WriteAllTextPlain(std::string_view fileName, std::string_view text);

    /// Renames fileName to fileName + suffix (e.g. ".bad"), replacing an older file of that name.
    bool MoveAside(std::string_view fileName, std::string_view suffix);

private:
    std::filesystem::path root_;
    bool ownsRoot_ = false;  // temp folders are deleted on destruction, real ones never
};

}  // namespace engine
