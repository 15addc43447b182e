#pragma once
// What is at a path, for tests that check a file was left exactly as it was.

#include <filesystem>
#include <string>

namespace testing_support {

/// Its type and, byte for byte, what it holds: a link's target, a folder's names, a file's bytes.
std::string FileFingerprint(const std::filesystem::path& path);

}  // namespace testing_support
