/*
 * Makes a temporary folder, mounts a tmpfs or a read-only bind over it, and hands the mount to an
 * object whose destructor takes both away. A factory that fails part way cleans up what it made
 * and returns nullptr. FillUp and MakeRoom work as a pair through one filler file in the mount.
 */
#include "support/TestMount.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_support {
namespace {

// mkdtemp replaces the X's in the string itself; an empty path means that no folder was made.
std::filesystem::path FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rr-mount-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

constexpr const char* kFiller = "filler";

}  // namespace

std::unique_ptr<TestMount> TestMount::SmallDisk(std::size_t bytes) {
    const std::filesystem::path root = FreshFolder();
    if (root.empty()) return nullptr;
    const std::string options = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", root.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        std::filesystem::remove(root);
        return nullptr;
    }
    return std::unique_ptr<TestMount>(new TestMount(root));
}

std::unique_ptr<TestMount> TestMount::ReadOnlyView(const std::filesystem::path& folder) {
    const std::filesystem::path root = FreshFolder();
    if (root.empty()) return nullptr;
    if (::mount(folder.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        std::filesystem::remove(root);
        return nullptr;
    }
    auto mount = std::unique_ptr<TestMount>(new TestMount(root));
    // Linux ignores the read-only flag on the first bind call, so a second remount sets it. If
    // that fails, the unique_ptr's destructor undoes the bind.
    if (::mount(nullptr, root.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return nullptr;
    return mount;
}

// Unmounts first, since a mount point cannot be removed. The error_code overload keeps the
// destructor from throwing.
TestMount::~TestMount() {
    ::umount2(root_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::remove(root_, ec);
}

void TestMount::FillUp() {
    const int fd = ::open((root_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const std::vector<char> block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // tmpfs may still take a few bytes into a partly used page.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

void TestMount::MakeRoom() {
    std::error_code ec;
    std::filesystem::remove(root_ / kFiller, ec);
}

}  // namespace testing_support
