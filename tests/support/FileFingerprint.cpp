/*
 * Turns whatever sits at a path into a string that a test can compare before and after, choosing
 * by file type how to read it.
 */
#include "support/FileFingerprint.h"

#include <fstream>
#include <sstream>

namespace testing_support {

std::string FileFingerprint(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    // symlink_status describes the link itself; status would follow it and report the target's
    // type.
    switch (fs::symlink_status(path).type()) {
        case fs::file_type::symlink:
            return "link to " + fs::read_symlink(path).string();
        // Named without being opened, since opening a FIFO that has no writer would block.
        case fs::file_type::fifo:
            return "fifo";
        case fs::file_type::directory: {
            std::string names = "folder:";
            for (const auto& entry : fs::directory_iterator(path))
                names += " " + entry.path().filename().string();
            return names;
        }
        case fs::file_type::regular: {
            std::ostringstream bytes;
            bytes << std::ifstream(path, std::ios::binary).rdbuf();
            return "file: " + bytes.str();
        }
        case fs::file_type::not_found:
            return "nothing";
        default:
            return "something else";
    }
}

}  // namespace testing_support
