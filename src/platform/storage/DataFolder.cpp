#include "storage/DataFolder.h"

#include "services/Log.h"
#include "storage/SyncCount.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

namespace engine {
namespace {

std::string FolderErrnoText(int error) {
    return std::generic_category().message(error);
}

/// Closes a POSIX file descriptor when it goes out of scope.
class Fd final {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    /// Closes now and reports the result (a close error can be the first sign of a failed write).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

/// Writes all of `text`, retrying short writes and EINTR. Returns false with errno set on failure.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// Temp files of `fileName` are this prefix, the writer's process id, '.' and a counter.
std::string TempPrefixFor(std::string_view fileName) {
    return fmt::format(".{}.tmp.", fileName);
}

/// A temp name beside the target that no other writer (thread or process) will pick.
std::string TempNameFor(std::string_view fileName) {
    static std::atomic<unsigned long> counter{0};
    return fmt::format("{}{}.{}", TempPrefixFor(fileName), ::getpid(), counter.fetch_add(1));
}

/// The writer's process id from what follows the temp prefix ("PID.N", both plain digits); nullopt for
/// anything else, which is not one of our temp files.
std::optional<pid_t> TempWriter(std::string_view rest) {
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto digits = [](std::string_view text) {
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view pid = rest.substr(0, dot);
    if (!digits(pid) || !digits(rest.substr(dot + 1))) return std::nullopt;
    pid_t value = 0;
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), value);
    if (error != std::errc() || end != pid.data() + pid.size() || value <= 0) return std::nullopt;
    return value;
}

/// Whether process `pid` exists (one we may not signal counts too).
bool ProcessRuns(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

DataFolder::DataFolder() : ownsRoot_(true) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "ridgerider-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        Log::Error("data folder: cannot create a temp folder under {}: {}", base.string(),
                   FolderErrnoText(errno));
        ownsRoot_ = false;
    }
    root_ = pattern;
}

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
    if (ec) Log::Error("data folder: cannot create {}: {}", root_.string(), ec.message());
}

DataFolder::~DataFolder() {
    if (!ownsRoot_) return;
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

std::filesystem::path DataFolder::DefaultUserRoot() {
    // The XDG base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "ridgerider";
    }
    std::filesystem::path home;
    if (const char* env = std::getenv("HOME"); env && env[0] != '\0') {
        home = env;
    } else if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        home = entry->pw_dir;
    } else {
        std::error_code ec;
        home = std::filesystem::temp_directory_path(ec);
        Log::Error("data folder: no home folder, keeping data under {}", home.string());
    }
    return home / ".local" / "share" / "ridgerider";
}

std::filesystem::path DataFolder::Combine(std::string_view fileName) const {
    const bool refused = fileName.empty() || fileName == "." || fileName.front() == '/' ||
                         fileName.find("..") != std::string_view::npos ||
                         fileName.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos;
    if (refused) {
        Log::Error("data folder: refused file name '{}' (must be a plain name inside the folder)", fileName);
        return {};
    }
    return root_ / fileName;
}

bool DataFolder::Exists(std::string_view fileName) const {
    const std::filesystem::path path = Combine(fileName);
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

FileReadResult DataFolder::ReadAllText(std::string_view fileName) const {
    const std::filesystem::path path = Combine(fileName);
    FileReadResult unreadable;
    unreadable.status = FileReadStatus::Unreadable;
    if (path.empty()) {
        unreadable.error = "refused file name";
        return unreadable;
    }
    if (const int injected = faultForTesting ? faultForTesting(FileStep::Read, fileName) : 0) {
        unreadable.error = FolderErrnoText(injected);
        return unreadable;
    }
    return ReadBoundedFile(path, kMaxReadBytes);
}

SaveResult DataFolder::WriteAllTextAtomic(std::string_view fileName, std::string_view text) {
    const std::filesystem::path target = Combine(fileName);
    if (target.empty()) return SaveResult::NotSaved;
    const std::filesystem::path temp = root_ / TempNameFor(fileName);

    // One step of the save: 0 when it went through, else the errno value (the test seam's first).
    const auto step = [&](FileStep which, auto&& call) -> int {
        if (faultForTesting) {
            if (const int injected = faultForTesting(which, fileName)) return injected;
        }
        return call() ? 0 : errno;
    };
    const auto fail = [&](const char* what, int error, bool removeTemp) {
        if (removeTemp) ::unlink(temp.c_str());
        Log::Error("data folder: saving {} failed ({}): {}; the old file is unchanged", target.string(), what,
                   FolderErrnoText(error));
        return SaveResult::NotSaved;
    };

    Fd file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.Valid()) return fail("create temp file", errno, false);
    if (const int e = step(FileStep::Write, [&] { return WriteAll(file.Get(), text); }))
        return fail("write", e, true);
    // The data must be on disk before the rename makes it visible, or a power cut could leave the new
    // name pointing at an empty file.
    CountStorageSync();
    if (const int e = step(FileStep::SyncFile, [&] { return ::fsync(file.Get()) == 0; }))
        return fail("fsync", e, true);
    if (!file.Close()) return fail("close", errno, true);
    if (const int e = step(FileStep::Rename, [&] { return ::rename(temp.c_str(), target.c_str()) == 0; }))
        return fail("rename", e, true);

    // The rename itself lives in the folder's entry list; sync it so the new file survives a power cut.
    CountStorageSync();
    const int e = step(FileStep::SyncFolder, [&] {
        Fd folder(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        return folder.Valid() && ::fsync(folder.Get()) == 0;
    });
    if (e != 0) {
        Log::Error("data folder: {} is in place but not yet durable: the folder could not be synced: {}",
                   target.string(), FolderErrnoText(e));
        return SaveResult::SavedNotDurable;
    }
    return SaveResult::Saved;
}

bool DataFolder::WriteAllTextPlain(std::string_view fileName, std::string_view text) {
    const std::filesystem::path target = Combine(fileName);
    if (target.empty()) return false;
    Fd file(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.Valid() || !WriteAll(file.Get(), text) || !file.Close()) {
        Log::Error("data folder: writing {} failed: {}", target.string(), FolderErrnoText(errno));
        return false;
    }
    return true;
}

bool DataFolder::MoveAside(std::string_view fileName, std::string_view suffix) {
    const std::filesystem::path from = Combine(fileName);
    const std::filesystem::path to = Combine(std::string(fileName) + std::string(suffix));
    if (from.empty() || to.empty()) return false;
    if (::rename(from.c_str(), to.c_str()) != 0) {
        Log::Error("data folder: cannot move {} aside to {}: {}", from.string(), to.string(),
                   FolderErrnoText(errno));
        return false;
    }
    return true;
}

int DataFolder::RemoveStaleTemps(std::string_view fileName) {
    if (Combine(fileName).empty()) return 0;
    const std::string prefix = TempPrefixFor(fileName);
    int removed = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(root_, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        const std::optional<pid_t> writer = TempWriter(std::string_view(name).substr(prefix.size()));
        if (!writer || (*writer != ::getpid() && ProcessRuns(*writer))) continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        if (::unlink(it->path().c_str()) == 0) {
            ++removed;
        } else {
            Log::Error("data folder: cannot remove the stale temp file {}: {}", it->path().string(),
                       FolderErrnoText(errno));
        }
    }
    if (removed > 0)
        Log::Info("data folder: removed {} temp files of {} left by an interrupted save", removed, fileName);
    return removed;
}

}  // namespace engine
