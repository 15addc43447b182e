/*
 * Turns the chest JSON into a fixed array of chests, all or nothing: Load calls Read, Read parses
 * the file and hands each array entry to ReadChest, and a single fault swaps the whole set for
 * Fallback. Faults gather in the JSON reader while reading goes on, so one pass can report
 * several. Load decides whether to log by the fault list alone.
 */
#include "content/ChestCatalogue.h"

#include <optional>

#include "content/AssetFile.h"
#include "services/Log.h"
#include "storage/JsonReader.h"

namespace content {

using engine::JsonNeed;
using engine::JsonNode;

namespace {

constexpr int kCheapestTier = 1;

// The results of the plain reads are ignored: a bad field counts through reader.ok() in Read,
// which then drops the chest returned here.
SeralizedChest ReadChest(std::size_t index, const JsonNode& entry) {
    SeralizedChest chest;
    if (!entry.IsObjectOf({"chestName", "chestBase", "chestClosedLid", "chestOpenLid", "teir", "chestLevel"}))
        return chest;
    constexpr auto kRequired = JsonNeed::Required;
    constexpr std::size_t kSprite = ChestCatalogue::kMaxSpriteBytes;
    entry.Read("chestName", kRequired, chest.chestName, ChestCatalogue::kMaxNameBytes, 1);
    entry.Read("chestBase", kRequired, chest.chestBase, kSprite, 1);
    entry.Read("chestClosedLid", kRequired, chest.chestClosedLid, kSprite, 1);
    entry.Read("chestOpenLid", kRequired, chest.chestOpenLid, kSprite, 1);
    entry.Read("chestLevel", kRequired, chest.chestLevel, 1, ChestCatalogue::kMaxLevel);
    // The two sides differ exactly when the tier rule is broken: chest 0 with tier 2 gives true !=
    // false, chest 3 with tier 1 gives false != true. A tier that did not read is not tested
    // against the rule.
    if (entry.Read("teir", kRequired, chest.teir, 1, ChestCatalogue::kMaxTier) &&
        (index == 0) != (chest.teir == kCheapestTier))
        entry.Member("teir", kRequired)
            ->Fail(index == 0 ? "chest 0 must have tier 1" : "only chest 0 has tier 1");
    return chest;
}

}  // namespace

std::filesystem::path ChestCatalogue::File() {
    return std::filesystem::path(RIDGERIDER_ASSETS_DIR) / "chests" / "chests.json";
}

// `faults` must point to a list, since both failure paths write through it. A parse error is
// appended; reader faults replace what the list held.
ChestCatalogue::Chests ChestCatalogue::Read(const std::filesystem::path& file,
                                            std::vector<std::string>* faults) {
    std::string error;
    const std::optional<engine::Json> json = ParseAsset(file, &error);
    if (!json) {
        faults->push_back(error);
        return Fallback();
    }
    engine::JsonReader reader(*json);
    const JsonNode root = reader.Root();
    Chests chests;
    if (root.IsObjectOf({"chests"})) {
        const auto list = root.Member("chests", JsonNeed::Required);
        if (list && list->IsArray(kCount, kCount))
            list->Items([&](std::size_t i, const JsonNode& entry) { chests[i] = ReadChest(i, entry); });
    }
    if (!reader.ok()) {
        *faults = reader.Messages();
        return Fallback();
    }
    return chests;
}

ChestCatalogue::Chests ChestCatalogue::Load(const std::filesystem::path& file) {
    std::vector<std::string> faults;
    Chests chests = Read(file, &faults);
    if (!faults.empty())
        engine::Log::Error("chest catalogue {} {}; using the built-in chests", file.string(),
                           JoinedFaults(faults));
    return chests;
}

ChestCatalogue::Chests ChestCatalogue::Fallback() {
    constexpr int kLevels[kCount] = {1, 2, 2, 3, 1, 3};
    Chests chests;
    for (std::size_t i = 0; i < kCount; ++i) {
        chests[i].chestName = "CHEST " + std::to_string(i + 1);
        chests[i].chestBase = BaseSprite(i);
        chests[i].chestClosedLid = ClosedLidSprite(i);
        chests[i].chestOpenLid = OpenLidSprite(i);
        // Keeps the rule ReadChest enforces on files: tier 1 for chest 0 alone.
        chests[i].teir = i == 0 ? kCheapestTier : kCheapestTier + 1;
        chests[i].chestLevel = kLevels[i];
    }
    return chests;
}

std::string ChestCatalogue::BaseSprite(std::size_t index) {
    return "chest_base_" + std::to_string(index);
}

std::string ChestCatalogue::ClosedLidSprite(std::size_t index) {
    return "chest_lid_closed_" + std::to_string(index);
}

std::string ChestCatalogue::OpenLidSprite(std::size_t index) {
    return "chest_lid_open_" + std::to_string(index);
}

}  // namespace content
