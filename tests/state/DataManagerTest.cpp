// Saved progress: first launch, the save-file format, stat growth by level, restarts, duplicates, and
// mending of damaged save files.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/BikeCatalogue.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "services/Log.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "state/DataManager.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"

using content::BikeCatalogue;
using engine::DataFolder;
using engine::LogCapture;
using engine::OrderedJson;
using engine::Services;

namespace {

using testing_support::PrintTo;  // table cases print as their names

constexpr std::string_view kCurrency = DataManager::kCurrencyFile;
constexpr std::string_view kBikes = DataManager::kBikeDataFile;
const std::string kBikesAside = std::string(kBikes) + ".bad";
const std::string kCurrencyAside = std::string(kCurrency) + ".bad";

/// A balance file as our serialiser writes it, distinct from the defaults.
constexpr std::string_view kSavedCurrency = R"({"coins":1234,"gems":56})";

class DataManagerTest : public testing_support::EngineFixture {
protected:
    DataFolder& folder() { return Services::Get<DataFolder>(); }
    void Write(std::string_view file, std::string_view text) {
        ASSERT_TRUE(folder().WriteAllTextAtomic(file, text));
    }
    std::optional<std::string> Read(std::string_view file) { return folder().ReadAllText(file); }
    static std::string Dump(const OrderedJson& json) { return engine::DumpCompact(json); }

    /// Starts the game: the persistent object authored from the assets, with `edit` applied to its
    /// authored fields before it wakes (as the editor would have set them).
    DataManager& Launch(const std::function<void(DataManager&)>& edit = {}) {
        engine::Template blueprint = BikeCatalogue::DataManagerTemplate();
        if (edit) {
            blueprint.build = [inner = blueprint.build, edit](engine::GameObject& root) {
                inner(root);
                edit(*root.GetComponent<DataManager>());
            };
        }
        return *engine::Instantiate(blueprint).GetComponent<DataManager>();
    }
    /// Ends the run as a process exit would (nothing is saved) and starts a new one.
    DataManager& Restart(DataManager& running, const std::function<void(DataManager&)>& edit = {}) {
        runtime().DestroyImmediate(running.gameObject());
        return Launch(edit);
    }

    const BikeCatalogue::Defaults defaults = BikeCatalogue::LoadDefaults();
};

std::string JoinJson(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
    return "[" + out + "]";
}

TEST_F(DataManagerTest, FirstLaunchUsesTheDefaultsAndSavesWriteTheSerializerForm) {
    LogCapture log;
    DataManager& dm = Launch();
    EXPECT_EQ(DataManager::Instance->id(), dm.id());
    EXPECT_EQ(dm.localCurrency, defaults.localCurrency);
    EXPECT_EQ(dm.bikeData, defaults.bikeData);
    ASSERT_EQ(dm.Bikes.size(), BikeCatalogue::kBikeCount);
    EXPECT_TRUE(dm.Bikes[0].unlocked);
    EXPECT_EQ(dm.Bikes[0].level, 1);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    // Nothing is written at load: each file appears with its first save.
    EXPECT_FALSE(folder().Exists(kCurrency));
    EXPECT_FALSE(folder().Exists(kBikes));

    dm.localCurrency.coins += 2500;
    dm.SaveCurrency();
    EXPECT_EQ(Read(kCurrency), fmt::format(R"({{"coins":{},"gems":{}}})", defaults.localCurrency.coins + 2500,
                                           defaults.localCurrency.gems));
    EXPECT_FALSE(folder().Exists(kBikes));

    dm.bikeData.bikeCards[1] = 3;
    dm.bikeData.bikeLevel[1] = 2;
    dm.bikeData.bikeUnlock[1] = true;
    dm.BikeDataSaver();
    std::vector<std::string> cards, levels, unlocks;
    for (std::size_t i = 0; i < BikeCatalogue::kBikeCount; ++i) {
        cards.push_back(std::to_string(dm.bikeData.bikeCards[i]));
        levels.push_back(std::to_string(dm.bikeData.bikeLevel[i]));
        unlocks.push_back(dm.bikeData.bikeUnlock[i] ? "true" : "false");
    }
    EXPECT_EQ(Read(kBikes), R"({"bikeCards":)" + JoinJson(cards) + R"(,"bikeLevel":)" + JoinJson(levels) +
                                R"(,"bikeUnlock":)" + JoinJson(unlocks) + "}");
}

TEST_F(DataManagerTest, StatStepsPerTierFollowTheGrowthTable) {
    // Authored stats 40 health, 20 damage, 10 armour; expected {health, damage, armour} at levels 1–7.
    struct Stats {
        float health, damage, armour;
    };
    struct TierCase {
        int tier;
        Stats atLevel[7];
    };
    const TierCase cases[] = {
        {1,
         {{40, 20, 10},
          {45, 20, 10},
          {45, 22, 10},
          {45, 22, 10},
          {45, 22, 11},
          {47.25f, 24.2f, 11},
          {47.25f, 24.2f, 11}}},
        {2,
         {{40, 20, 10},
          {42, 20, 10},
          {42, 24, 10},
          {42, 24, 11},
          {42, 24, 12},
          {46.2f, 28.8f, 12},
          {46.2f, 28.8f, 12}}},
        {3,
         {{40, 20, 10},
          {41, 20, 10},
          {41, 26, 10},
          {41, 26, 11},
          {41, 26, 12},
          {47.15f, 33.8f, 12},
          {47.15f, 33.8f, 12}}},
        {4,
         {{40, 20, 10},
          {41, 20, 10},
          {41, 28, 10},
          {41, 28, 12},
          {41, 28, 13},
          {49.2f, 39.2f, 13},
          {49.2f, 39.2f, 13}}},
    };
    DataManager& dm = Launch();
    for (const TierCase& c : cases) {
        SeralizedBikes stepped = dm.Bikes[5];
        stepped.teir = c.tier;
        stepped.health = 40;
        stepped.damage = 20;
        stepped.armour = 10;
        for (int level = 1; level <= 7; ++level) {
            SCOPED_TRACE(fmt::format("tier {} level {}", c.tier, level));
            // The load brings the authored bike to `level` in one go ...
            SeralizedBikes& loaded = dm.Bikes[5];
            loaded = stepped;
            loaded.health = 40;
            loaded.damage = 20;
            loaded.armour = 10;
            loaded.level = level;
            dm.BikeUpgrade(5);
            const Stats& want = c.atLevel[level - 1];
            EXPECT_FLOAT_EQ(loaded.health, want.health);
            EXPECT_FLOAT_EQ(loaded.damage, want.damage);
            EXPECT_FLOAT_EQ(loaded.armour, want.armour);
            // ... and the garage, one level at a time, lands on exactly the same stats.
            DataManager::ApplyLevelStep(stepped, level);
            EXPECT_EQ(stepped.health, loaded.health);
            EXPECT_EQ(stepped.damage, loaded.damage);
            EXPECT_EQ(stepped.armour, loaded.armour);
        }
    }
}

TEST_F(DataManagerTest, SavedLevelIsReachedFromTheAuthoredStatsAndAnUpgradeSurvivesARestart) {
    constexpr std::size_t kBike = 17;
    const auto workedExample = [](DataManager& dm) {
        SeralizedBikes& bike = dm.Bikes[kBike];
        bike.teir = 3;
        bike.health = 50;
        bike.damage = 20;
        bike.armour = 10;
    };
    BikeData saved = defaults.bikeData;
    saved.bikeLevel[kBike] = 4;
    saved.bikeUnlock[kBike] = true;
    saved.bikeCards[kBike] = 7;
    Write(kBikes, Dump(saved.ToJson()));

    DataManager& dm = Launch(workedExample);
    SeralizedBikes& bike = dm.Bikes[kBike];
    EXPECT_FLOAT_EQ(bike.health, 51);  // level 2: 5 div 3 = 1
    EXPECT_FLOAT_EQ(bike.damage, 26);  // level 3: 20 + 20 / 10 x 3
    EXPECT_FLOAT_EQ(bike.armour, 11);  // level 4: 3 div 2 = 1
    EXPECT_EQ(bike.level, 4);
    EXPECT_TRUE(bike.unlocked);
    EXPECT_EQ(bike.cardAmount, 7);

    // The garage's upgrade: the array entry and the mirror move together, then only step 5 applies.
    dm.bikeData.bikeLevel[kBike] = 5;
    bike.level = 5;
    DataManager::ApplyLevelStep(bike, 5);
    dm.BikeDataSaver();
    EXPECT_FLOAT_EQ(bike.armour, 12);
    EXPECT_FLOAT_EQ(bike.health, 51);
    EXPECT_FLOAT_EQ(bike.damage, 26);
    const SeralizedBikes beforeRestart = bike;

    DataManager& restarted = Restart(dm, workedExample);
    EXPECT_EQ(restarted.Bikes[kBike], beforeRestart);
    EXPECT_EQ(restarted.bikeData.bikeLevel[kBike], 5);
}

TEST_F(DataManagerTest, ASecondDataManagerDestroysItselfAndLoadsNothing) {
    BikeData saved = defaults.bikeData;
    saved.bikeLevel[3] = 3;
    Write(kBikes, Dump(saved.ToJson()));
    Write(kCurrency, kSavedCurrency);
    DataManager& first = Launch();
    const std::vector<SeralizedBikes> bikes = first.Bikes;
    const BikeData progress = first.bikeData;
    const Currency balance = first.localCurrency;

    saved.bikeLevel[3] = 5;
    Write(kBikes, Dump(saved.ToJson()));
    Write(kCurrency, R"({"coins":1,"gems":1})");
    DataManager& second = Launch();
    EXPECT_TRUE(second.gameObject().destroyRequested());
    EXPECT_EQ(second.localCurrency, defaults.localCurrency);
    EXPECT_EQ(second.bikeData, defaults.bikeData);
    Frames(1);

    EXPECT_EQ(runtime().FindObjectsOfType<DataManager>().size(), 1u);
    EXPECT_EQ(DataManager::Instance->id(), first.id());
    EXPECT_EQ(first.Bikes, bikes);
    EXPECT_EQ(first.bikeData, progress);
    EXPECT_EQ(first.localCurrency, balance);
}

TEST_F(DataManagerTest, ReenteringTheFirstSceneKeepsTheOneDataManagerAndItsStats) {
    runtime().RegisterScene(0, "Loading", [] { engine::Instantiate(BikeCatalogue::DataManagerTemplate()); });
    runtime().RegisterScene(2, "Home", [] {});
    BikeData saved = defaults.bikeData;
    saved.bikeLevel[20] = 6;
    Write(kBikes, Dump(saved.ToJson()));

    runtime().LoadSceneImmediately(0);
    ASSERT_TRUE(DataManager::Instance);
    DataManager* dm = DataManager::Instance.get().get();
    const std::vector<SeralizedBikes> bikes = dm->Bikes;
    for (int scene : {2, 0, 2}) {
        runtime().LoadScene(scene);
        Frames(2);
        ASSERT_TRUE(DataManager::Instance);
        EXPECT_EQ(DataManager::Instance.get().get(), dm);
        EXPECT_EQ(runtime().FindObjectsOfType<DataManager>().size(), 1u);
        EXPECT_EQ(dm->Bikes, bikes);
    }
}

TEST_F(DataManagerTest, AFailedWriteIsLoggedAndKeepsTheStateInMemory) {
    // A folder squatting on the file name makes the rename over it fail (and the read at load too).
    std::filesystem::create_directory(folder().Combine(kCurrency));
    DataManager& dm = Launch();
    dm.localCurrency.gems += 5;
    const Currency balance = dm.localCurrency;
    LogCapture log;
    dm.SaveCurrency();
    EXPECT_TRUE(log.ContainsError("Currency.json was not saved"));
    EXPECT_EQ(dm.localCurrency, balance);

    std::filesystem::remove(folder().Combine(kCurrency));
    dm.SaveCurrency();
    EXPECT_EQ(Read(kCurrency), Dump(balance.ToJson()));
}

// --- Damaged "BikeData.json" -----------------------------------------------------------------------

struct BrokenBikeFile {
    const char* label;
    std::function<std::string(const BikeData& defaults)> text;
    /// Turns the defaults into what must be loaded.
    std::function<void(BikeData&)> expect;
    bool movedAside;
    const char* logged;
};

OrderedJson Arrays(const OrderedJson& cards, const OrderedJson& levels, const OrderedJson& unlocks) {
    OrderedJson json = OrderedJson::object();
    json["bikeCards"] = cards;
    json["bikeLevel"] = levels;
    json["bikeUnlock"] = unlocks;
    return json;
}

OrderedJson Full(const BikeData& d) {
    return d.ToJson();
}

const BrokenBikeFile kBrokenBikeFiles[] = {
    {"Garbage", [](const BikeData&) { return std::string("this is not a save file"); }, [](BikeData&) {},
     true, "cannot be parsed"},
    {"Truncated", [](const BikeData&) { return std::string(R"({"bikeCards":[3,0,0],"bikeLevel":[2,)"); },
     [](BikeData&) {}, true, "cannot be parsed"},
    {"TenEntries",
     [](const BikeData&) {
         return engine::DumpCompact(
             Arrays(std::vector<int>(10, 4), std::vector<int>(10, 3), std::vector<bool>(10, true)));
     },
     [](BikeData& d) {
         for (int i = 0; i < 10; ++i) {
             d.bikeCards[i] = 4;
             d.bikeLevel[i] = 3;
             d.bikeUnlock[i] = true;
         }
     },
     false, "holds 10 entries for 28 bikes"},
    {"FortyEntries",
     [](const BikeData&) {
         return engine::DumpCompact(
             Arrays(std::vector<int>(40, 2), std::vector<int>(40, 2), std::vector<bool>(40, true)));
     },
     [](BikeData& d) {
         d.bikeCards.assign(28, 2);
         d.bikeLevel.assign(28, 2);
         d.bikeUnlock.assign(28, true);
     },
     false, "the last 12 are ignored"},
    {"WrongTypes",
     [](const BikeData& d) {
         OrderedJson json = Full(d);
         json["bikeCards"][1] = "7";
         json["bikeCards"][2] = 2.5;
         json["bikeCards"][3] = 9;
         json["bikeLevel"][1] = "3";
         json["bikeLevel"][2] = true;
         json["bikeLevel"][3] = 4;
         json["bikeUnlock"][1] = 1;
         json["bikeUnlock"][2] = "yes";
         json["bikeUnlock"][3] = true;
         return engine::DumpCompact(json);
     },
     [](BikeData& d) {
         d.bikeCards[3] = 9;
         d.bikeLevel[3] = 4;
         d.bikeUnlock[3] = true;
     },
     false, "entries of the wrong type keep their defaults"},
    {"OutOfRange",
     [](const BikeData& d) {
         OrderedJson json = Full(d);
         json["bikeCards"][1] = -5;
         json["bikeCards"][2] = 3;
         json["bikeLevel"][1] = 0;
         json["bikeLevel"][2] = 99;
         json["bikeLevel"][3] = 5000000000LL;  // beyond 32 bits: unreadable, not clamped
         return engine::DumpCompact(json);
     },
     [](BikeData& d) {
         d.bikeCards[1] = 0;
         d.bikeCards[2] = 3;
         d.bikeLevel[1] = 1;
         d.bikeLevel[2] = 6;
     },
     false, "brought into the range"},
    {"StarterBikeLocked",
     [](const BikeData& d) {
         OrderedJson json = Full(d);
         json["bikeUnlock"][0] = false;
         json["bikeUnlock"][5] = true;
         json["bikeLevel"][0] = 2;
         return engine::DumpCompact(json);
     },
     [](BikeData& d) {
         d.bikeUnlock[5] = true;
         d.bikeLevel[0] = 2;
     },
     false, "bike 0 was locked"},
    {"NotAnObject", [](const BikeData&) { return std::string("[1,2,3]"); }, [](BikeData&) {}, true,
     "wrong shape"},
    {"MemberNotAnArray",
     [](const BikeData& d) {
         OrderedJson json = Full(d);
         json["bikeCards"] = std::vector<int>(28, 6);
         json["bikeLevel"] = 3;
         return engine::DumpCompact(json);
     },
     [](BikeData& d) { d.bikeCards.assign(28, 6); }, true, "wrong shape"},
};

class BrokenBikeFileTest : public DataManagerTest, public ::testing::WithParamInterface<BrokenBikeFile> {};

TEST_P(BrokenBikeFileTest, KeepsWhatIsReadableAndNeverTouchesTheBalance) {
    const BrokenBikeFile& c = GetParam();
    const std::string text = c.text(defaults.bikeData);
    Write(kBikes, text);
    Write(kCurrency, kSavedCurrency);
    BikeData expected = defaults.bikeData;
    c.expect(expected);

    LogCapture log;
    DataManager& dm = Launch();
    EXPECT_EQ(dm.bikeData, expected);
    EXPECT_TRUE(dm.bikeData.bikeUnlock[0]);
    for (std::size_t i = 0; i < dm.Bikes.size(); ++i) {
        EXPECT_EQ(dm.Bikes[i].cardAmount, expected.bikeCards[i]) << "bike " << i;
        EXPECT_EQ(dm.Bikes[i].level, expected.bikeLevel[i]) << "bike " << i;
        EXPECT_EQ(dm.Bikes[i].unlocked, expected.bikeUnlock[i]) << "bike " << i;
    }
    EXPECT_TRUE(log.ContainsError("BikeData.json")) << "nothing logged";
    EXPECT_TRUE(log.ContainsError(c.logged));
    if (c.movedAside) {
        EXPECT_EQ(Read(kBikesAside), text);
        EXPECT_FALSE(folder().Exists(kBikes));
    } else {
        EXPECT_EQ(Read(kBikes), text);
        EXPECT_FALSE(folder().Exists(kBikesAside));
    }
    EXPECT_EQ(Read(kCurrency), std::string(kSavedCurrency));
    EXPECT_EQ(dm.localCurrency, (Currency{1234, 56}));

    // The next save writes a clean file that loads without complaint.
    dm.BikeDataSaver();
    DataManager& restarted = Restart(dm);
    EXPECT_EQ(restarted.bikeData, expected);
}

INSTANTIATE_TEST_SUITE_P(DamagedSaves, BrokenBikeFileTest, ::testing::ValuesIn(kBrokenBikeFiles),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// --- Damaged "Currency.json" -----------------------------------------------------------------------

struct BrokenCurrencyFile {
    const char* label;
    const char* text;
    /// Members that survive; nullopt keeps the default.
    std::optional<int32_t> coins, gems;
    bool movedAside;
    const char* logged;
};

const BrokenCurrencyFile kBrokenCurrencyFiles[] = {
    {"Garbage", R"({"coins":12)", std::nullopt, std::nullopt, true, "cannot be parsed"},
    {"NotAnObject", "[1234,56]", std::nullopt, std::nullopt, true, "wrong shape"},
    {"MissingGems", R"({"coins":99})", 99, std::nullopt, true, "has no \"gems\""},
    {"WrongType", R"({"coins":"lots","gems":7})", std::nullopt, 7, false, "\"coins\" is not a whole number"},
    {"Negative", R"({"coins":-20,"gems":3})", 0, 3, false, "raised to 0"},
};

class BrokenCurrencyFileTest : public DataManagerTest,
                               public ::testing::WithParamInterface<BrokenCurrencyFile> {};

TEST_P(BrokenCurrencyFileTest, KeepsWhatIsReadableAndNeverTouchesTheBikeFile) {
    const BrokenCurrencyFile& c = GetParam();
    BikeData saved = defaults.bikeData;
    saved.bikeUnlock[2] = true;
    saved.bikeLevel[2] = 3;
    const std::string bikeText = Dump(saved.ToJson());
    Write(kBikes, bikeText);
    Write(kCurrency, c.text);

    LogCapture log;
    DataManager& dm = Launch();
    EXPECT_EQ(dm.localCurrency.coins, c.coins.value_or(defaults.localCurrency.coins));
    EXPECT_EQ(dm.localCurrency.gems, c.gems.value_or(defaults.localCurrency.gems));
    EXPECT_TRUE(log.ContainsError("Currency.json"));
    EXPECT_TRUE(log.ContainsError(c.logged));
    EXPECT_EQ(folder().Exists(kCurrencyAside), c.movedAside);
    if (c.movedAside) {
        EXPECT_EQ(Read(kCurrencyAside), std::string(c.text));
    }
    EXPECT_EQ(Read(kBikes), bikeText);
    EXPECT_EQ(dm.bikeData, saved);
}

INSTANTIATE_TEST_SUITE_P(DamagedSaves, BrokenCurrencyFileTest, ::testing::ValuesIn(kBrokenCurrencyFiles),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

}  // namespace
