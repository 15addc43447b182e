#pragma once
// Reading one of the game's JSON asset files, for the catalogues that check it with engine::JsonReader.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "storage/Json.h"

namespace content {

/// The parsed contents of `file`, or nullopt with the reason ("cannot be read: …", "cannot be
/// parsed: …") in `*error`.
std::optional<engine::Json> ParseAsset(const std::filesystem::path& file, std::string* error);

/// Every fault on one line.
std::string JoinedFaults(const std::vector<std::string>& faults);

}  // namespace content
