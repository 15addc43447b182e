#pragma once
// Reading a file the player (or anyone) can put in our way: a save, a settings file, a level, the
// memory-information file. Opened without blocking, so a FIFO cannot hang the game; only regular
// files are read, so a link to /dev/zero cannot read without end; and nothing above `maxBytes` is
// accepted, so a huge file cannot eat the memory.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class FileReadStatus {
    Ok,          ///< `text` holds the whole file
    Absent,      ///< no such file (nor a dangling link's target)
    NotRegular,  ///< a folder, FIFO, socket or device
    TooLarge,    ///< more than the limit
    Unreadable,  ///< exists but could not be opened or read (permission, I/O error)
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Absent;
    std::string text;
    /// Why it was not read, in words for the log ("not a regular file", "Permission denied").
    std::string error;

    bool ok() const { return status == FileReadStatus::Ok; }
    /// The file is there but we could not take its contents: keep it, do not write over it.
    bool existsButUnread() const { return status != FileReadStatus::Ok && status != FileReadStatus::Absent; }
};

/// Reads all of `path` when it is a regular file of at most `maxBytes` bytes. Files that report
/// size 0 but stream content (/proc) are read up to the limit too. Never blocks on a special file.
FileReadResult ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace engine
