/*
 * Opens a file once, checks its type and size through that descriptor, then reads it in chunks
 * while counting against the limit. Each failure becomes a status plus a text, and no partial
 * contents are returned.
 */
#include "storage/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace engine {
namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

FileReadResult Failed(FileReadStatus status, std::string error) {
    FileReadResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

}  // namespace

FileReadResult ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return Failed(error == ENOENT ? FileReadStatus::Absent : FileReadStatus::Unreadable,
                      ErrnoText(error));
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &info) != 0) return Failed(FileReadStatus::Unreadable, ErrnoText(errno));
    if (!S_ISREG(info.st_mode)) return Failed(FileReadStatus::NotRegular, "not a regular file");
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        return Failed(FileReadStatus::TooLarge,
                      fmt::format("{} bytes, more than the {} allowed", info.st_size, maxBytes));
    }

    FileReadResult result;
    result.status = FileReadStatus::Ok;
    result.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Failed(FileReadStatus::Unreadable, ErrnoText(errno));
        }
        if (got == 0) break;
        // The reported size may be 0 or outdated, so the limit is enforced again. With a limit of
        // 20000, a first chunk of 16384 fits; a second of 4000 would make 20384 and is refused.
        // Exactly 20000 passes.
        if (result.text.size() + static_cast<std::size_t>(got) > maxBytes) {
            return Failed(FileReadStatus::TooLarge, fmt::format("more than the {} bytes allowed", maxBytes));
        }
        result.text.append(buffer, static_cast<std::size_t>(got));
    }
    return result;
}

}  // namespace engine
