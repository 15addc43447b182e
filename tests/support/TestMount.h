#pragma once
// Disks that misbehave, for tests of what the game does when a write or an open fails: a small tmpfs
// that can be filled up, and a read-only view of a folder. Mounting needs privileges (root in the CI
// container); where the process may not mount, the factories return nullptr and the test skips.

#include <cstddef>
#include <filesystem>
#include <memory>

namespace testing_support {

class TestMount final {
public:
    /// A tmpfs of `bytes` at a fresh folder; nullptr when this process cannot mount.
    static std::unique_ptr<TestMount> SmallDisk(std::size_t bytes);
    /// `folder` seen through a read-only bind mount at a fresh folder; nullptr when it cannot mount.
    static std::unique_ptr<TestMount> ReadOnlyView(const std::filesystem::path& folder);
    ~TestMount();
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    /// Takes every free byte of the disk with a filler file, so the next write that needs space fails.
    void FillUp();
    /// Removes the filler again.
    void MakeRoom();

private:
    explicit TestMount(std::filesystem::path root) : root_(std::move(root)) {}

    std::filesystem::path root_;
};

}  // namespace testing_support
