/*
 * Builds four awkward paths in a folder and returns them with labels; the creation steps pick
 * entries by index, so the order of the list matters.
 */
#include "support/HostileFiles.h"

#include <sys/stat.h>

#include <fstream>
#include <system_error>

namespace testing_support {

std::vector<HostileFile> MakeHostileFiles(const std::filesystem::path& folder, const std::string& stem,
                                          const std::string& extension, std::size_t tooLargeBytes) {
    // With stem "a" and extension ".png", the first path ends in "a.fifo.png".
    const auto at = [&](const char* kind) { return folder / (stem + "." + kind + extension); };
    std::vector<HostileFile> files = {
        {"FIFO", at("fifo")},
        {"link to /dev/zero", at("zero")},
        {"folder", at("folder")},
        {"too large", at("large")},
    };
    std::error_code ec;
    ::mkfifo(files[0].path.c_str(), 0600);
    std::filesystem::create_symlink("/dev/zero", files[1].path, ec);
    std::filesystem::create_directory(files[2].path, ec);
    { std::ofstream(files[3].path.c_str()); }
    // Resizing needs an existing file, hence the stream opened and closed just before.
    std::filesystem::resize_file(files[3].path, tooLargeBytes, ec);
    return files;
}

}  // namespace testing_support
