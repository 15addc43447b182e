#include "state/DataManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "services/Log.h"
#include "core/Runtime.h"
#include "core/Services.h"

using engine::Log;

namespace {

/// Reads save file `file` and turns it into a record with `read(json)` (a Currency::Read or a
/// BikeData::Read). nullopt when the file is absent: the authored defaults stay. A file that cannot be
/// parsed, or is not shaped like ours, is moved aside as file + ".bad" so the next save starts clean
/// and the player's old bytes are still there to look at; everything mended is logged as an error.
template <class Record, class ReadFn>
std::optional<Record> LoadSaveFile(std::string_view file, const Record& defaults, ReadFn read) {
    auto& folder = engine::Services::Get<engine::DataFolder>();
    if (!folder.Exists(file)) return std::nullopt;

    const std::optional<std::string> text = folder.ReadAllText(file);
    if (!text) {
        // Not moved aside: the bytes may be fine and readable on the next launch.
        Log::Error("{} could not be read; this run starts from the defaults", file);
        return defaults;
    }
    const std::string aside = std::string(file) + std::string(DataManager::kBadSuffix);
    std::string parseError;
    const std::optional<engine::Json> json = engine::ParseJson(*text, &parseError);
    if (!json) {
        folder.MoveAside(file, DataManager::kBadSuffix);
        Log::Error("{} cannot be parsed ({}); moved aside to {}, starting from the defaults", file,
                   parseError, aside);
        return defaults;
    }
    auto result = read(*json);
    if (result.wrongShape) {
        folder.MoveAside(file, DataManager::kBadSuffix);
        Log::Error(
            "{} has the wrong shape ({}); moved aside to {}, kept what was readable, defaults for the rest",
            file, fmt::join(result.faults, "; "), aside);
    } else if (!result.faults.empty()) {
        Log::Error("{} was mended ({}); kept what was readable, defaults for the rest", file,
                   fmt::join(result.faults, "; "));
    }
    return std::move(result.value);
}

}  // namespace

void DataManager::Awake() {
    if (Instance) {
        // A second copy (its scene was entered again): the first one already loaded, and loading
        // again would apply the level steps twice.
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::DontDestroyOnLoad(gameObject());
    LoadBikeData();
    LoadCurrency();
}

void DataManager::LoadBikeData() {
    if (bikeData.bikeCards.size() != Bikes.size() || bikeData.bikeLevel.size() != Bikes.size() ||
        bikeData.bikeUnlock.size() != Bikes.size()) {
        Log::Error(
            "default bike progress does not cover the {} catalogue bikes; missing entries start at "
            "level 1, locked",
            Bikes.size());
    }
    const BikeData defaults = BikeData::Fitted(bikeData, Bikes.size());
    bikeData = defaults;
    const std::optional<BikeData> saved = LoadSaveFile(
        kBikeDataFile, defaults,
        [&](const engine::Json& json) { return BikeData::FromJson(json, defaults, Bikes.size()); });
    if (!saved) return;
    bikeData = *saved;
    for (std::size_t i = 0; i < Bikes.size(); ++i) {
        Bikes[i].cardAmount = bikeData.bikeCards[i];
        Bikes[i].level = bikeData.bikeLevel[i];
        Bikes[i].unlocked = bikeData.bikeUnlock[i];
        BikeUpgrade(static_cast<int>(i));
    }
}

void DataManager::LoadCurrency() {
    const Currency defaults = localCurrency;
    if (const std::optional<Currency> saved =
            LoadSaveFile(kCurrencyFile, defaults,
                         [&](const engine::Json& json) { return Currency::FromJson(json, defaults); })) {
        localCurrency = *saved;
    }
}

void DataManager::SaveCurrency() {
    if (!engine::Services::Get<engine::DataFolder>().WriteAllTextAtomic(
            kCurrencyFile, engine::DumpCompact(localCurrency.ToJson()))) {
        Log::Error("{} was not saved; {} coins and {} gems are kept in memory for the next save",
                   kCurrencyFile, localCurrency.coins, localCurrency.gems);
    }
}

void DataManager::BikeDataSaver() {
    if (!engine::Services::Get<engine::DataFolder>().WriteAllTextAtomic(
            kBikeDataFile, engine::DumpCompact(bikeData.ToJson()))) {
        Log::Error("{} was not saved; bike progress is kept in memory for the next save", kBikeDataFile);
    }
}

void DataManager::BikeUpgrade(int bikeSelect) {
    if (bikeSelect < 0 || static_cast<std::size_t>(bikeSelect) >= Bikes.size()) {
        Log::Error("BikeUpgrade: no catalogue bike {} (the catalogue has {})", bikeSelect, Bikes.size());
        return;
    }
    SeralizedBikes& bike = Bikes[static_cast<std::size_t>(bikeSelect)];
    const int last = std::min(bike.level, BikeData::kMaxLevel);
    for (int step = 2; step <= last; ++step) ApplyLevelStep(bike, step);
}

void DataManager::ApplyLevelStep(SeralizedBikes& bike, int level) {
    // The catalogue loader only lets tiers 1–4 through; the clamp keeps a hand-made record from
    // dividing by zero.
    const int tier = std::clamp(bike.teir, 1, 4);
    const auto tierF = static_cast<float>(tier);
    switch (level) {
        case 2:
            bike.health += static_cast<float>(5 / tier);
            break;
        case 3:
            bike.damage += bike.damage / 10.0f * tierF;
            break;
        case 4:
            bike.armour += static_cast<float>(tier / 2);
            break;
        case 5:
            bike.armour += 1.0f;
            break;
        case 6:
            bike.health += bike.health / 20.0f * tierF;
            bike.damage += bike.damage / 10.0f * tierF;
            break;
        default:
            break;
    }
}
