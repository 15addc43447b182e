/*
 * Reads a JSON asset through a size-limited reader and then the parser, turning either failure
 * into one line of text.
 */
#include "content/AssetFile.h"

#include <spdlog/fmt/fmt.h>

#include "storage/BoundedFile.h"

namespace content {

// `error` must not be null: it is written without a test on failure, and left untouched on
// success.
std::optional<engine::Json> ParseAsset(const std::filesystem::path& file, std::string* error) {
    const engine::FileReadResult read = engine::ReadBoundedFile(file, engine::kMaxJsonFileBytes);
    if (!read.ok()) {
        *error = "cannot be read: " + read.error;
        return std::nullopt;
    }
    std::string parseError;
    std::optional<engine::Json> json = engine::ParseJson(read.text, &parseError);
    if (!json) *error = "cannot be parsed: " + parseError;
    return json;
}

std::string JoinedFaults(const std::vector<std::string>& faults) {
    return fmt::format("{}", fmt::join(faults, "; "));
}

}  // namespace content
