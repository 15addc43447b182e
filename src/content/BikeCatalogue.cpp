/*
 * Builds the bike list and the starting progress from two JSON files and hands both to a
 * DataManager. Each loader walks its file with a JsonReader that collects faults, and a single
 * fault discards the whole file in favour of the built-in fallback, so authored and built-in bikes
 * are never mixed in one list. Author runs both loaders and then copies the starting cards, level
 * and unlock state into the bikes. That copy depends on both sides having kBikeCount entries.
 */
#include "content/BikeCatalogue.h"

#include <optional>
#include <string>

#include "content/AssetFile.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "storage/Json.h"
#include "storage/JsonReader.h"

using engine::Json;
using engine::JsonNode;
using engine::Log;

namespace content {

namespace {

// Names are shown on cards and panels; a description is a few lines at most.
constexpr std::size_t kMaxNameBytes = 64;
constexpr std::size_t kMaxDescriptionBytes = 500;
constexpr float kMaxStat = 1.0e6f;
constexpr int32_t kMaxPrice = 1000000;

/// The bike of catalogue entry `index`; its faults go to the entry's reader.
SeralizedBikes ReadBike(const JsonNode& entry, std::size_t index) {
    SeralizedBikes bike;
    // A half-read bike may be returned from here on; LoadBikes drops the list when the reader
    // holds a fault.
    if (!entry.IsObject()) return bike;
    constexpr auto kRequired = engine::JsonNeed::Required;
    entry.Read("itemName", kRequired, bike.itemName, kMaxNameBytes, 1);
    entry.Read("characterName", kRequired, bike.characterName, kMaxNameBytes, 1);
    entry.Read("bikeImage", kRequired, bike.bikeImage, kMaxNameBytes, 1);
    // Lower and upper bound are both the index, so the fourth entry must carry bikeId 3. Code that
    // indexes the list by bike id depends on this.
    entry.Read("bikeId", kRequired, bike.bikeId, static_cast<int32_t>(index), static_cast<int32_t>(index));
    entry.Read("health", kRequired, bike.health, 0.0f, kMaxStat);
    entry.Read("armour", kRequired, bike.armour, 0.0f, kMaxStat);
    entry.Read("damage", kRequired, bike.damage, 0.0f, kMaxStat);
    entry.Read("teir", kRequired, bike.teir, 1, 4);
    entry.Read("watchVideoToUnlock", kRequired, bike.watchVideoToUnlock, 0, 100);
    entry.Read("characterDescription", kRequired, bike.characterDescription, kMaxDescriptionBytes);
    entry.Read("unlockCondition", kRequired, bike.unlockCondition);
    // Remembers whether the text could be read, so that the rule below does not add a second fault
    // to a description that is already reported.
    const bool described = entry.Read("unlockConditionDescription", kRequired,
                                      bike.unlockConditionDescription, kMaxDescriptionBytes);
    entry.Read("priceGems", kRequired, bike.priceGems, 0, kMaxPrice);
    if (described && bike.unlockCondition && bike.unlockConditionDescription.empty()) {
        // The member can be dereferenced without a test, since `described` is true only after it
        // was read.
        entry.Member("unlockConditionDescription", kRequired)
            ->Fail("must not be empty when unlockCondition is true");
    }
    return bike;
}

/// Why `defaults` cannot be used as the starting progress, or an empty text when it can.
std::string DefaultsProblem(const BikeData& bikeData) {
    for (std::size_t i = 0; i < bikeData.bikeLevel.size(); ++i) {
        // Stops at the first bike that is not at the minimum level, so the message names one bike
        // even when several are wrong.
        if (bikeData.bikeLevel[i] != BikeData::kMinLevel) {
            return fmt::format(
                "$.bikeData.bikeLevel[{}]: bike {} starts at level {}; the catalogue stats are "
                "level-1 stats",
                i, i, bikeData.bikeLevel[i]);
        }
    }
    return {};
}

}  // namespace

std::filesystem::path BikeCatalogue::CatalogueFile() {
    return std::filesystem::path(RIDGERIDER_ASSETS_DIR) / "bikes" / "catalogue.json";
}

std::filesystem::path BikeCatalogue::DefaultsFile() {
    return std::filesystem::path(RIDGERIDER_ASSETS_DIR) / "bikes" / "defaults.json";
}

std::vector<SeralizedBikes> BikeCatalogue::LoadBikes(const std::filesystem::path& file) {
    // Logs the reason and supplies the replacement in one step, so each failing path is a single
    // return.
    const auto fallBack = [&file](std::string_view why) {
        Log::Error("bike catalogue {} {}; using the {} plain built-in bikes", file.string(), why, kBikeCount);
        return FallbackBikes();
    };
    std::string error;
    const std::optional<Json> json = ParseAsset(file, &error);
    if (!json) return fallBack(error);
    engine::JsonReader reader(*json);
    const JsonNode root = reader.Root();
    std::vector<SeralizedBikes> bikes;
    if (root.IsObject()) {
        const auto list = root.Member("bikes", engine::JsonNeed::Required);
        // Exactly 28 entries are accepted. They are appended in file order, which keeps the
        // position in the vector equal to the bikeId checked in ReadBike.
        if (list && list->IsArray(kBikeCount, kBikeCount))
            list->Items([&](std::size_t i, const JsonNode& entry) { bikes.push_back(ReadBike(entry, i)); });
    }
    // Tested after the whole walk, so one log line lists the faults of many bikes together.
    if (!reader.ok()) return fallBack(JoinedFaults(reader.Messages()));
    return bikes;
}

BikeCatalogue::Defaults BikeCatalogue::LoadDefaults(const std::filesystem::path& file) {
    const auto fallBack = [&file](std::string_view why) {
        Log::Error("starting progress {} {}; using the built-in defaults", file.string(), why);
        return FallbackDefaults();
    };
    std::string error;
    const std::optional<Json> json = ParseAsset(file, &error);
    if (!json) return fallBack(error);
    engine::JsonReader reader(*json);
    const JsonNode root = reader.Root();
    // Kept outside the block because JsonNode is filled only when the root is an object; both are
    // needed again further down.
    std::optional<JsonNode> currencyPart, bikePart;
    if (root.IsObject()) {
        currencyPart = root.Member("localCurrency", engine::JsonNeed::Required);
        bikePart = root.Member("bikeData", engine::JsonNeed::Required);
    }
    // Must stay ahead of the dereferences below: a missing required part is a fault, so past this
    // line both optionals hold a value.
    if (!reader.ok()) return fallBack(JoinedFaults(reader.Messages()));
    // The same readers as the save files, but nothing may need mending: a default is authored once.
    const Currency::Read currency =
        Currency::FromJson(currencyPart->json(), Currency{}, currencyPart->path());
    // Faults alone are enough to reject the file, even where the reader could deliver a mended
    // value.
    if (currency.wrongShape || !currency.faults.empty()) return fallBack(JoinedFaults(currency.faults));
    const BikeData::Read bikeData =
        BikeData::FromJson(bikePart->json(), BikeData{}, kBikeCount, bikePart->path());
    if (bikeData.wrongShape || !bikeData.faults.empty()) return fallBack(JoinedFaults(bikeData.faults));
    if (const std::string problem = DefaultsProblem(bikeData.value); !problem.empty())
        return fallBack(problem);
    return Defaults{bikeData.value, currency.value};
}

std::vector<SeralizedBikes> BikeCatalogue::FallbackBikes() {
    std::vector<SeralizedBikes> bikes(kBikeCount);
    for (std::size_t i = 0; i < kBikeCount; ++i) {
        SeralizedBikes& bike = bikes[i];
        const auto n = static_cast<int32_t>(i);
        // Integer division makes blocks of seven: bikes 0–6 give 1, bikes 7–13 give 2, and bike 27
        // gives 1 + 3 = 4.
        bike.teir = 1 + n / 7;
        bike.itemName = fmt::format("BIKE {}", n + 1);
        bike.characterName = fmt::format("RIDER {}", n + 1);
        bike.bikeImage = fmt::format("bike_{:02}", n);
        bike.bikeId = n;
        bike.health = 40.0f + 2.0f * static_cast<float>(n);
        bike.damage = 10.0f + static_cast<float>(n);
        // The division is done on integers, so armour rises on every second bike: bikes 4 and 5
        // both get 7.
        bike.armour = 5.0f + static_cast<float>(n / 2);
        // Grows with the square of the tier plus 5 per bike: bike 1 costs 20 + 5 = 25, bike 27
        // costs 20 × 16 + 135 = 455.
        bike.priceGems = n == 0 ? 0 : 20 * bike.teir * bike.teir + 5 * n;
    }
    return bikes;
}

BikeCatalogue::Defaults BikeCatalogue::FallbackDefaults() {
    Defaults defaults;
    defaults.localCurrency = Currency{500, 10};
    // Sizes the progress arrays to the bike count, which the copy loop in Author needs.
    defaults.bikeData = BikeData::Fitted(BikeData{}, kBikeCount);
    return defaults;
}

void BikeCatalogue::Author(DataManager& manager) {
    manager.Bikes = LoadBikes();
    const Defaults defaults = LoadDefaults();
    manager.bikeData = defaults.bikeData;
    manager.localCurrency = defaults.localCurrency;
    // Runs after Bikes is assigned, as the assignment replaces the mirrors. The progress arrays
    // are indexed without a bounds test, so they must be as long as Bikes.
    for (std::size_t i = 0; i < manager.Bikes.size(); ++i) {
        manager.Bikes[i].cardAmount = defaults.bikeData.bikeCards[i];
        manager.Bikes[i].level = defaults.bikeData.bikeLevel[i];
        manager.Bikes[i].unlocked = defaults.bikeData.bikeUnlock[i];
    }
}

engine::Template BikeCatalogue::DataManagerTemplate() {
    return engine::Template{"DataManager",
                            [](engine::GameObject& root) { Author(root.AddComponent<DataManager>()); }};
}

}  // namespace content
