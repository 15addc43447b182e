#pragma once
// Paths that look like a data file but must not be read as one: a FIFO nobody writes to (opening it
// the ordinary way blocks for ever), a link to /dev/zero (reads without end), a folder, and a file
// above the reader's size limit. Every reader of outside files is checked against the whole set.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct HostileFile {
    std::string name;
    std::filesystem::path path;
};

/// Makes the set under `folder`, named `<stem>.<kind><extension>`; the large file (sparse, so it takes
/// no disk) is `tooLargeBytes` long.
std::vector<HostileFile> MakeHostileFiles(const std::filesystem::path& folder, const std::string& stem,
                                          const std::string& extension, std::size_t tooLargeBytes);

}  // namespace testing_support
