#include "storage/DataFolder.h"

#include "services/Log.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int error) {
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

/// A temp name beside the target that no other writer (thread or process) will pick.
std::string TempNameFor(std::string_view fileName) {
    static std::atomic<unsigned long> counter{0};
    return fmt::format(".{}.tmp.{}.{}", fileName, ::getpid(), counter.fetch_add(1));
}

}  // namespace

DataFolder::DataFolder() : ownsRoot_(true) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "ridgerider-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        Log::Error("data folder: cannot create a temp folder under {}: {}", base.string(), ErrnoText(errno));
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

std::optional<std::string> DataFolder::ReadAllText(std::string_view fileName) const {
    const std::filesystem::path path = Combine(fileName);
    if (path.empty()) return std::nullopt;
    Fd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.Valid()) return std::nullopt;
    std::string text;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got == 0) return text;
        if (got < 0) {
            if (errno == EINTR) continue;
            Log::Error("data folder: cannot read {}: {}", path.string(), ErrnoText(errno));
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool DataFolder::WriteAllTextAtomic(std::string_view fileName, std::string_view text) {
    const std::filesystem::path target = Combine(fileName);
    if (target.empty()) return false;
    const std::filesystem::path temp = root_ / TempNameFor(fileName);

    const auto fail = [&](const char* step, int error, bool removeTemp) {
        if (removeTemp) ::unlink(temp.c_str());
        Log::Error("data folder: saving {} failed ({}): {}; the old file is unchanged", target.string(), step,
                   ErrnoText(error));
        return false;
    };

    Fd file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (!file.Valid()) return fail("create temp file", errno, false);
    if (!WriteAll(file.Get(), text)) return fail("write", errno, true);
    // The data must be on disk before the rename makes it visible, or a power cut could leave the new
    // name pointing at an empty file.
    if (::fsync(file.Get()) != 0) return fail("fsync", errno, true);
    if (!file.Close()) return fail("close", errno, true);
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail("rename", errno, true);

    // The rename itself lives in the folder's entry list; sync it so the new file survives a power cut.
    Fd folder(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid() || ::fsync(folder.Get()) != 0) {
        Log::Error("data folder: {} is saved but the folder could not be synced: {}", target.string(),
                   ErrnoText(errno));
        return false;
    }
    return true;
}

bool DataFolder::WriteAllTextPlain(std::string_view fileName, std::string_view text) {
    const std::filesystem::path target = Combine(fileName);
    if (target.empty()) return false;
    Fd file(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.Valid() || !WriteAll(file.Get(), text) || !file.Close()) {
        Log::Error("data folder: writing {} failed: {}", target.string(), ErrnoText(errno));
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
                   ErrnoText(errno));
        return false;
    }
    return true;
}

}  // namespace engine
