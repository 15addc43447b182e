#pragma once
// The application's persistent data folder (save files, preferences database). File names handed in
// are plain names inside the folder; anything that could reach outside it is refused.
// Saves go through WriteAllTextAtomic so a crash or power cut mid-save leaves the old file or the new
// one, never a torn mix.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "storage/BoundedFile.h"

namespace engine {

/// What became of an atomic save.
enum class SaveResult {
    Saved,            ///< the new content is on disk
    SavedNotDurable,  ///< the new file is in place, but the folder sync failed: a power cut could
                      ///< still bring back the old one
    NotSaved,         ///< the old file is as it was
};

/// The steps of a read or an atomic save, for a test that makes one of them fail.
enum class FileStep { Read, Write, SyncFile, Rename, SyncFolder };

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

    /// Files in the folder are small; anything larger is refused as unreadable.
    static constexpr std::size_t kMaxReadBytes = 4 * 1024 * 1024;

    /// The whole file when it is a regular file of at most kMaxReadBytes; otherwise why not (absent,
    /// not a regular file, too large, unreadable; a refused name is unreadable). Never blocks on a
    /// FIFO. Logs nothing: the caller knows what the file is for.
    FileReadResult ReadAllText(std::string_view fileName) const;

    /// Writes a unique temp file beside the target, fsyncs it, renames it over the target and fsyncs the
    /// folder. NotSaved (logged, temp file removed, old file as it was) when any step up to the rename
    /// fails; SavedNotDurable (logged as such) when only the folder sync after it does. Costs two fsyncs
    /// (a few ms on a disk): meant for saves, not per frame.
    SaveResult WriteAllTextAtomic(std::string_view fileName, std::string_view text);

    /// Open-truncate-write without syncing; a crash can leave a torn file. Only for measuring what the
    /// atomic write costs.
    bool WriteAllTextPlain(std::string_view fileName, std::string_view text);

    /// Renames fileName to fileName + suffix (e.g. ".bad"), replacing an older file of that name.
    bool MoveAside(std::string_view fileName, std::string_view suffix);

    /// Removes the temp files that saves of fileName killed between write and rename left behind
    /// (".NAME.tmp.PID.N", regular files only), except those of another process still running (it may
    /// be saving right now). Call before this process saves fileName. Returns how many were removed.
    int RemoveStaleTemps(std::string_view fileName);

    /// Test seam, empty in the game: called before each step of a read or an atomic save with the
    /// file name; a non-zero errno value fails that step as the system would have.
    std::function<int(FileStep step, std::string_view fileName)> faultForTesting;

private:
    std::filesystem::path root_;
    bool ownsRoot_ = false;  // temp folders are deleted on destruction, real ones never
};

}  // namespace engine
