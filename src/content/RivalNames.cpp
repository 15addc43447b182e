/*
 * Supplies the list of rider names, either from the rivals JSON or generated. Read accepts the
 * file whole or returns nothing but faults, and Load turns any fault into a log line and the
 * Fallback list, so its callers get kCount names either way.
 */
#include "content/RivalNames.h"

#include <optional>

#include "content/AssetFile.h"
#include "services/Log.h"
#include "storage/JsonReader.h"

namespace content {

using engine::JsonNeed;

std::filesystem::path RivalNames::File() {
    return std::filesystem::path(RIDGERIDER_ASSETS_DIR) / "opponents" / "rivals.json";
}

std::vector<std::string> RivalNames::Read(const std::filesystem::path& file,
                                          std::vector<std::string>* faults) {
    std::string error;
    const std::optional<engine::Json> json = ParseAsset(file, &error);
    if (!json) {
        faults->push_back(error);
        return {};
    }
    engine::JsonReader reader(*json);
    const engine::JsonNode root = reader.Root();
    std::vector<std::string> names;
    if (root.IsObjectOf({"names"})) {
        const auto list = root.Member("names", JsonNeed::Required);
        if (list && list->IsArray(kCount, kCount))
            list->Items([&](std::size_t, const engine::JsonNode& entry) {
                // A bad entry adds an empty placeholder; the reader holds its fault, so the check
                // after the walk discards the list.
                names.push_back(entry.String(kMaxNameBytes, 1).value_or(""));
            });
    }
    if (!reader.ok()) {
        *faults = reader.Messages();
        return {};
    }
    return names;
}

std::vector<std::string> RivalNames::Load(const std::filesystem::path& file) {
    std::vector<std::string> faults;
    std::vector<std::string> names = Read(file, &faults);
    if (faults.empty()) return names;
    engine::Log::Error("rival names {} {}; using plain names", file.string(), JoinedFaults(faults));
    return Fallback();
}

// Numbering starts at 1, so index 0 holds "RIDER 1".
std::vector<std::string> RivalNames::Fallback() {
    std::vector<std::string> names;
    for (std::size_t i = 1; i <= kCount; ++i) names.push_back("RIDER " + std::to_string(i));
    return names;
}

// Uses the index as given, with no range check: 0 gives "flag_0".
std::string RivalNames::FlagSprite(std::size_t index) {
    return "flag_" + std::to_string(index);
}

}  // namespace content
