#include "state/DataManager.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "core/Runtime.h"
#include "core/Services.h"
#include "services/Log.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"

using engine::Log;

namespace {

/// The one line that says a save file is kept as it is for the run, and why.
void LogKeptAsIs(std::string_view file, std::string_view why) {
    Log::Error("{} {}; it is left as it is and not written this run, which keeps its progress in memory only",
               file, why);
}

/// Reads save file `file` and turns it into a record with `read(json)` (a Currency::Read or a
/// BikeData::Read). nullopt when the file is absent: the authored defaults stay. The player's bytes
/// are never lost: a file that cannot be parsed, or is not shaped like ours, is moved aside as
/// file + ".bad" so the next save starts clean; a mended one is copied there first. A file that exists
/// but cannot be read, or whose bytes could not be set aside, sets `keptAsIs`: it must not be written
/// over this run. Everything mended or refused is logged as an error, once.
template <class Record, class ReadFn>
std::optional<Record> LoadSaveFile(std::string_view file, const Record& defaults, ReadFn read,
                                   bool& keptAsIs) {
    auto& folder = engine::Services::Get<engine::DataFolder>();
    folder.RemoveStaleTemps(file);
    const engine::FileReadResult text = folder.ReadAllText(file);
    if (text.status == engine::FileReadStatus::Absent) return std::nullopt;
    const auto keep = [&](std::string_view why) {
        keptAsIs = true;
        LogKeptAsIs(file, why);
        return defaults;
    };
    if (!text.ok()) return keep(fmt::format("could not be read ({})", text.error));

    const std::string aside = std::string(file) + std::string(DataManager::kBadSuffix);
    std::string parseError;
    const std::optional<engine::Json> json = engine::ParseJson(text.text, &parseError);
    if (!json) {
        if (!folder.MoveAside(file, DataManager::kBadSuffix))
            return keep(fmt::format("cannot be parsed ({}) nor moved aside", parseError));
        Log::Error("{} cannot be parsed ({}); moved aside to {}, starting from the defaults", file,
                   parseError, aside);
        return defaults;
    }
    auto result = read(*json);
    const std::string faults = fmt::format("{}", fmt::join(result.faults, "; "));
    if (result.wrongShape) {
        if (!folder.MoveAside(file, DataManager::kBadSuffix))
            return keep(fmt::format("has the wrong shape ({}) and cannot be moved aside", faults));
        Log::Error(
            "{} has the wrong shape ({}); moved aside to {}, kept what was readable, defaults for the rest",
            file, faults, aside);
    } else if (!result.faults.empty()) {
        // The next save writes the mended record over the file: its bytes go aside first.
        if (folder.WriteAllTextAtomic(aside, text.text) == engine::SaveResult::NotSaved)
            return keep(fmt::format("needs mending ({}) but cannot be copied aside", faults));
        Log::Error("{} was mended ({}); copied to {}, kept what was readable, defaults for the rest", file,
                   faults, aside);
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
    Load(bikeDataFile_, &DataManager::LoadBikeData);
    Load(currencyFile_, &DataManager::LoadCurrency);
}

void DataManager::OnDestroy() {
    if (Instance.ptr() == this) SaveUnsaved();
}

void DataManager::Load(SaveFile& file, void (DataManager::*load)()) {
    try {
        (this->*load)();
    } catch (const std::exception& e) {
        file.keptAsIs = true;
        LogKeptAsIs(file.name, fmt::format("could not be loaded ({})", e.what()));
    }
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
        [&](const engine::Json& json) { return BikeData::FromJson(json, defaults, Bikes.size()); },
        bikeDataFile_.keptAsIs);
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
    if (const std::optional<Currency> saved = LoadSaveFile(
            kCurrencyFile, defaults,
            [&](const engine::Json& json) { return Currency::FromJson(json, defaults); },
            currencyFile_.keptAsIs)) {
        localCurrency = *saved;
    }
}

void DataManager::SaveCurrency() {
    Save(currencyFile_);
}

void DataManager::BikeDataSaver() {
    Save(bikeDataFile_);
}

bool DataManager::SaveUnsaved() {
    for (SaveFile* file : {&currencyFile_, &bikeDataFile_})
        if (file->unsaved) Write(*file);
    return ProgressSaved();
}

bool DataManager::ProgressSaved() const {
    return !currencyFile_.unsaved && !bikeDataFile_.unsaved;
}

void DataManager::Save(SaveFile& changed) {
    Write(changed);
    SaveFile& other = &changed == &currencyFile_ ? bikeDataFile_ : currencyFile_;
    if (other.unsaved) Write(other);
}

void DataManager::Write(SaveFile& file) {
    // A file kept as it is was reported once at load; its saves only keep the change in memory.
    if (file.keptAsIs) {
        file.unsaved = true;
        return;
    }
    const bool currency = &file == &currencyFile_;
    const std::string text = engine::DumpCompact(currency ? localCurrency.ToJson() : bikeData.ToJson());
    file.unsaved = engine::Services::Get<engine::DataFolder>().WriteAllTextAtomic(file.name, text) ==
                   engine::SaveResult::NotSaved;
    if (!file.unsaved) {
        if (file.failureLogged) Log::Info("{} is saved again", file.name);
        file.failureLogged = false;
        return;
    }
    // A full disk fails every retry the same way: one line per run of failures, not one per change.
    if (file.failureLogged) return;
    file.failureLogged = true;
    if (currency) {
        Log::Error(
            "{} was not saved; {} coins and {} gems are kept in memory; the save is tried again with the "
            "next change and at exit",
            file.name, localCurrency.coins, localCurrency.gems);
    } else {
        Log::Error(
            "{} was not saved; bike progress is kept in memory; the save is tried again with the next change "
            "and at exit",
            file.name);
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
