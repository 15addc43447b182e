#include "content/BikeCatalogue.h"

#include <optional>
#include <string>

#include "services/Log.h"
#include "state/DataManager.h"
#include "state/SaveFields.h"
#include "storage/BoundedFile.h"
#include "storage/Json.h"

using engine::Json;
using engine::Log;

namespace content {

namespace {

/// The parsed contents of `file`, or nullopt with the reason in `*error`.
std::optional<Json> ParseAsset(const std::filesystem::path& file, std::string* error) {
    const engine::FileReadResult read = engine::ReadBoundedFile(file, engine::kMaxJsonFileBytes);
    if (!read.ok()) {
        *error = "cannot be read: " + read.error;
        return std::nullopt;
    }
    std::string parseError;
    std::optional<Json> json = engine::ParseJson(read.text, &parseError);
    if (!json) *error = "cannot be parsed: " + parseError;
    return json;
}

/// Reads the members of one catalogue entry; the first problem is kept in `error`.
class EntryReader final {
public:
    EntryReader(const Json& entry, std::string& error) : entry_(entry), error_(error) {}

    void Text(const char* name, std::string& out, bool required) {
        const Json* value = Member(name);
        if (!value) return;
        if (!value->is_string() || (required && value->get<std::string>().empty())) {
            Fail(name, required ? "a text that is not empty" : "a text");
            return;
        }
        out = value->get<std::string>();
    }
    void Int(const char* name, int32_t& out, int32_t min, int32_t max) {
        const Json* value = Member(name);
        if (!value) return;
        const std::optional<int32_t> number = save_fields::ReadInt32(*value);
        if (!number || *number < min || *number > max) {
            Fail(name,
                 min == max ? fmt::format("{}", min) : fmt::format("a whole number from {} to {}", min, max));
            return;
        }
        out = *number;
    }
    void Stat(const char* name, float& out) {
        const Json* value = Member(name);
        if (!value) return;
        if (!value->is_number() || value->get<double>() < 0.0 || value->get<double>() > 1.0e6) {
            Fail(name, "a number from 0 to 1000000");
            return;
        }
        out = value->get<float>();
    }
    void Flag(const char* name, bool& out) {
        const Json* value = Member(name);
        if (!value) return;
        if (!value->is_boolean()) {
            Fail(name, "true or false");
            return;
        }
        out = value->get<bool>();
    }
    void Fail(const char* name, std::string_view expected) {
        if (error_.empty()) error_ = fmt::format("\"{}\" must be {}", name, expected);
    }

private:
    const Json* Member(const char* name) {
        const auto it = entry_.find(name);
        if (it == entry_.end()) {
            if (error_.empty()) error_ = fmt::format("\"{}\" is missing", name);
            return nullptr;
        }
        return &*it;
    }

    const Json& entry_;
    std::string& error_;
};

/// The bike of catalogue entry `index`, or nullopt with the reason in `*error`.
std::optional<SeralizedBikes> ReadBike(const Json& entry, std::size_t index, std::string* error) {
    if (!entry.is_object()) {
        *error = "is not an object";
        return std::nullopt;
    }
    SeralizedBikes bike;
    std::string problem;
    EntryReader read(entry, problem);
    constexpr int32_t kMaxPrice = 1000000;
    read.Text("itemName", bike.itemName, true);
    read.Text("characterName", bike.characterName, true);
    read.Text("bikeImage", bike.bikeImage, true);
    read.Int("bikeId", bike.bikeId, static_cast<int32_t>(index), static_cast<int32_t>(index));
    read.Stat("health", bike.health);
    read.Stat("armour", bike.armour);
    read.Stat("damage", bike.damage);
    read.Int("teir", bike.teir, 1, 4);
    read.Int("watchVideoToUnlock", bike.watchVideoToUnlock, 0, 100);
    read.Text("characterDescription", bike.characterDescription, false);
    read.Flag("unlockCondition", bike.unlockCondition);
    read.Text("unlockConditionDescription", bike.unlockConditionDescription, false);
    read.Int("priceGems", bike.priceGems, 0, kMaxPrice);
    if (bike.unlockCondition && bike.unlockConditionDescription.empty()) {
        read.Fail("unlockConditionDescription", "set when unlockCondition is true");
    }
    if (!problem.empty()) {
        *error = problem;
        return std::nullopt;
    }
    return bike;
}

/// Why `defaults` cannot be used as the starting progress, or an empty text when it can.
std::string DefaultsProblem(const BikeData& bikeData) {
    for (std::size_t i = 0; i < bikeData.bikeLevel.size(); ++i) {
        if (bikeData.bikeLevel[i] != BikeData::kMinLevel) {
            return fmt::format("bike {} starts at level {}; the catalogue stats are level-1 stats", i,
                               bikeData.bikeLevel[i]);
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
    const auto fallBack = [&file](std::string_view why) {
        Log::Error("bike catalogue {} {}; using the {} plain built-in bikes", file.string(), why, kBikeCount);
        return FallbackBikes();
    };
    std::string error;
    const std::optional<Json> json = ParseAsset(file, &error);
    if (!json) return fallBack(error);
    const auto list = json->find("bikes");
    if (!json->is_object() || list == json->end() || !list->is_array()) {
        return fallBack("is not an object with a \"bikes\" array");
    }
    if (list->size() != kBikeCount)
        return fallBack(fmt::format("holds {} bikes instead of {}", list->size(), kBikeCount));
    std::vector<SeralizedBikes> bikes;
    bikes.reserve(kBikeCount);
    for (std::size_t i = 0; i < kBikeCount; ++i) {
        std::optional<SeralizedBikes> bike = ReadBike((*list)[i], i, &error);
        if (!bike) return fallBack(fmt::format("bike {}: {}", i, error));
        bikes.push_back(std::move(*bike));
    }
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
    if (!json->is_object() || !json->contains("localCurrency") || !json->contains("bikeData")) {
        return fallBack("is not an object with \"localCurrency\" and \"bikeData\"");
    }
    // The same readers as the save files, but nothing may need mending: a default is authored once.
    const Currency::Read currency =
        Currency::FromJson(json->at("localCurrency"), Currency{}, "$.localCurrency");
    if (currency.wrongShape || !currency.faults.empty())
        return fallBack(fmt::format("{}", fmt::join(currency.faults, "; ")));
    const BikeData::Read bikeData =
        BikeData::FromJson(json->at("bikeData"), BikeData{}, kBikeCount, "$.bikeData");
    if (bikeData.wrongShape || !bikeData.faults.empty())
        return fallBack(fmt::format("{}", fmt::join(bikeData.faults, "; ")));
    if (const std::string problem = DefaultsProblem(bikeData.value); !problem.empty())
        return fallBack(problem);
    return Defaults{bikeData.value, currency.value};
}

std::vector<SeralizedBikes> BikeCatalogue::FallbackBikes() {
    std::vector<SeralizedBikes> bikes(kBikeCount);
    for (std::size_t i = 0; i < kBikeCount; ++i) {
        SeralizedBikes& bike = bikes[i];
        const auto n = static_cast<int32_t>(i);
        bike.teir = 1 + n / 7;
        bike.itemName = fmt::format("BIKE {}", n + 1);
        bike.characterName = fmt::format("RIDER {}", n + 1);
        bike.bikeImage = fmt::format("bike_{:02}", n);
        bike.bikeId = n;
        bike.health = 40.0f + 2.0f * static_cast<float>(n);
        bike.damage = 10.0f + static_cast<float>(n);
        bike.armour = 5.0f + static_cast<float>(n / 2);
        bike.priceGems = n == 0 ? 0 : 20 * bike.teir * bike.teir + 5 * n;
    }
    return bikes;
}

BikeCatalogue::Defaults BikeCatalogue::FallbackDefaults() {
    Defaults defaults;
    defaults.localCurrency = Currency{500, 10};
    defaults.bikeData = BikeData::Fitted(BikeData{}, kBikeCount);
    return defaults;
}

void BikeCatalogue::Author(DataManager& manager) {
    manager.Bikes = LoadBikes();
    const Defaults defaults = LoadDefaults();
    manager.bikeData = defaults.bikeData;
    manager.localCurrency = defaults.localCurrency;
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
