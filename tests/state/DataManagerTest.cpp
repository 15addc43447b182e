// Saved progress: first launch, the save-file format, stat growth by level, restarts, duplicates,
// mending of damaged save files, files that cannot be read, and saves that fail.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "content/BikeCatalogue.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"
#include "support/FileFingerprint.h"

using content::BikeCatalogue;
using engine::DataFolder;
using engine::FileStep;
using engine::LogCapture;
using engine::OrderedJson;
using engine::SaveResult;
using engine::Services;
using testing_support::FileFingerprint;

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
        ASSERT_EQ(folder().WriteAllTextAtomic(file, text), SaveResult::Saved);
    }
    std::optional<std::string> Read(std::string_view file) {
        engine::FileReadResult read = folder().ReadAllText(file);
        return read.ok() ? std::optional(std::move(read.text)) : std::nullopt;
    }
    /// Makes `step` of every read or save of `file` fail with `error`.
    void Fail(FileStep step, std::string_view file, int error) {
        folder().faultForTesting = [=](FileStep at, std::string_view name) {
            return at == step && name == file ? error : 0;
        };
    }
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
    /// Ends the run as a process exit would (only a save that failed is tried again) and starts a new one.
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
    EXPECT_FALSE(folder().Exists(kBikesAside)) << "a clean file is not set aside";
    EXPECT_FALSE(folder().Exists(kCurrencyAside)) << "a clean file is not set aside";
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
    DataManager* dm = DataManager::Instance.ptr();
    const std::vector<SeralizedBikes> bikes = dm->Bikes;
    for (int scene : {2, 0, 2}) {
        runtime().LoadScene(scene);
        Frames(2);
        ASSERT_TRUE(DataManager::Instance);
        EXPECT_EQ(DataManager::Instance.ptr(), dm);
        EXPECT_EQ(runtime().FindObjectsOfType<DataManager>().size(), 1u);
        EXPECT_EQ(dm->Bikes, bikes);
    }
}

TEST_F(DataManagerTest, AFailedSaveIsRetriedWithTheNextChangeAndAtTheEndOfTheRun) {
    struct Case {
        const char* label;
        /// What retries; false when it ended the run.
        std::function<bool(DataManager&)> retry;
    };
    const Case cases[] = {
        {"the next balance change",
         [](DataManager& dm) {
             dm.SaveCurrency();
             return true;
         }},
        {"the next bike change",
         [](DataManager& dm) {
             dm.BikeDataSaver();
             return true;
         }},
        {"the end of the run",
         [this](DataManager& dm) {
             runtime().DestroyImmediate(dm.gameObject());
             return false;
         }},
    };
    Write(kCurrency, kSavedCurrency);
    DataManager* dm = &Launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<std::string> onDisk = Read(kCurrency);
        Fail(FileStep::Write, kCurrency, ENOSPC);
        dm->localCurrency.gems += 5;
        const Currency balance = dm->localCurrency;
        {
            LogCapture log;
            dm->SaveCurrency();
            EXPECT_TRUE(log.ContainsError("Currency.json was not saved"));
        }
        EXPECT_FALSE(dm->ProgressSaved());
        EXPECT_EQ(Read(kCurrency), onDisk) << "the old file stays";
        EXPECT_EQ(dm->localCurrency, balance);

        folder().faultForTesting = {};
        if (c.retry(*dm)) {
            EXPECT_TRUE(dm->ProgressSaved());
        } else {
            dm = &Launch();
        }
        EXPECT_EQ(Read(kCurrency), Dump(balance.ToJson()));
    }
}

TEST_F(DataManagerTest, ARunOfFailedSavesIsLoggedOnceAndItsEndOnce) {
    const auto errorsAbout = [](const LogCapture& log) {
        return std::count_if(log.Lines().begin(), log.Lines().end(), [](const LogCapture::Line& line) {
            return line.level == engine::LogLevel::Error &&
                   line.text.find("Currency.json was not saved") != std::string::npos;
        });
    };
    DataManager& dm = Launch();
    LogCapture log;
    Fail(FileStep::Write, kCurrency, ENOSPC);
    for (int change = 0; change < 3; ++change) {
        dm.localCurrency.coins += 1;
        dm.SaveCurrency();
    }
    dm.BikeDataSaver();  // retries the currency file too
    EXPECT_EQ(errorsAbout(log), 1) << "a full disk is reported once, not once per retry";

    folder().faultForTesting = {};
    dm.SaveCurrency();
    EXPECT_TRUE(dm.ProgressSaved());
    EXPECT_TRUE(log.Contains("Currency.json is saved again"));

    Fail(FileStep::Write, kCurrency, ENOSPC);
    dm.localCurrency.coins += 1;
    dm.SaveCurrency();
    EXPECT_EQ(errorsAbout(log), 2) << "a new run of failures after a good save is reported again";
}

TEST_F(DataManagerTest, AFolderSyncFailureAfterTheRenameIsNotASaveFailure) {
    DataManager& dm = Launch();
    int currencyWrites = 0;
    folder().faultForTesting = [&](FileStep step, std::string_view name) {
        if (name == kCurrency && step == FileStep::Write) ++currencyWrites;
        return step == FileStep::SyncFolder ? EIO : 0;
    };
    dm.localCurrency.coins += 10;
    LogCapture log;
    dm.SaveCurrency();
    EXPECT_TRUE(log.ContainsError("Currency.json is in place but not yet durable"));
    EXPECT_FALSE(log.ContainsError("not saved"));
    EXPECT_TRUE(dm.ProgressSaved());
    EXPECT_EQ(Read(kCurrency), Dump(dm.localCurrency.ToJson()));
    dm.BikeDataSaver();
    EXPECT_EQ(currencyWrites, 1) << "a file in place is not written again";
}

TEST_F(DataManagerTest, TheLoadRemovesStaleTempFilesOfTheSaveFilesOnly) {
    const std::string pid = std::to_string(getpid());
    const std::vector<std::string> stale = {"." + std::string(kCurrency) + ".tmp." + pid + ".4",
                                            "." + std::string(kBikes) + ".tmp." + pid + ".0"};
    const std::vector<std::string> kept = {".prefs.db.tmp." + pid + ".1",
                                           "." + std::string(kCurrency) + ".tmp.notes"};
    for (const auto& names : {stale, kept})
        for (const std::string& name : names) std::ofstream(folder().Combine(name)) << "{\"coins\":";
    Launch();
    for (const std::string& name : stale) EXPECT_FALSE(folder().Exists(name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(folder().Exists(name)) << name;
}

// --- Damaged "BikeData.json" -----------------------------------------------------------------------

struct BrokenBikeFile {
    const char* label;
    std::function<std::string(const BikeData& defaults)> text;
    /// Turns the defaults into what must be loaded.
    std::function<void(BikeData&)> expect;
    /// Moved aside (not ours); else copied aside (mended).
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
     false, "$.bikeCards[1]: must be a whole number"},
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
    EXPECT_EQ(Read(kBikesAside), text);
    EXPECT_EQ(Read(kBikes), c.movedAside ? std::nullopt : std::optional(text));
    EXPECT_EQ(Read(kCurrency), std::string(kSavedCurrency));
    EXPECT_EQ(dm.localCurrency, (Currency{1234, 56}));

    // The next save writes a clean file that loads without complaint; the player's bytes stay aside.
    dm.BikeDataSaver();
    EXPECT_TRUE(dm.ProgressSaved());
    LogCapture restartLog;
    DataManager& restarted = Restart(dm);
    EXPECT_EQ(restarted.bikeData, expected);
    EXPECT_FALSE(restartLog.ContainsError("BikeData.json"));
    EXPECT_EQ(Read(kBikesAside), text);
}

INSTANTIATE_TEST_SUITE_P(DamagedSaves, BrokenBikeFileTest, ::testing::ValuesIn(kBrokenBikeFiles),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// --- Damaged "Currency.json" -----------------------------------------------------------------------

struct BrokenCurrencyFile {
    const char* label;
    const char* text;
    /// Members that survive; nullopt keeps the default.
    std::optional<int32_t> coins, gems;
    /// Moved aside (not ours); else copied aside (mended).
    bool movedAside;
    const char* logged;
};

const BrokenCurrencyFile kBrokenCurrencyFiles[] = {
    {"Garbage", R"({"coins":12)", std::nullopt, std::nullopt, true, "cannot be parsed"},
    {"NotAnObject", "[1234,56]", std::nullopt, std::nullopt, true, "wrong shape"},
    {"MissingGems", R"({"coins":99})", 99, std::nullopt, true, "$.gems: missing required field"},
    {"WrongType", R"({"coins":"lots","gems":7})", std::nullopt, 7, false, "$.coins: must be a whole number"},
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
    EXPECT_EQ(Read(kCurrencyAside), std::string(c.text));
    EXPECT_EQ(folder().Exists(kCurrency), !c.movedAside);
    EXPECT_EQ(Read(kBikes), bikeText);
    EXPECT_EQ(dm.bikeData, saved);
}

INSTANTIATE_TEST_SUITE_P(DamagedSaves, BrokenCurrencyFileTest, ::testing::ValuesIn(kBrokenCurrencyFiles),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(DataManagerTest, ADamagedFileWhoseBytesCannotBeSetAsideIsLeftAsItIs) {
    // A folder squatting on the ".bad" name makes both the move and the copy aside fail.
    const std::filesystem::path aside = folder().Combine(kCurrencyAside);
    std::filesystem::create_directories(aside / "inside");
    for (const BrokenCurrencyFile& c : kBrokenCurrencyFiles) {
        SCOPED_TRACE(c.label);
        Write(kCurrency, c.text);
        LogCapture log;
        DataManager& dm = Launch();
        EXPECT_TRUE(log.ContainsError("not written this run"));
        dm.localCurrency.coins += 1;
        dm.SaveCurrency();
        EXPECT_FALSE(dm.ProgressSaved());
        runtime().DestroyImmediate(dm.gameObject());
        EXPECT_EQ(Read(kCurrency), std::string(c.text));
        EXPECT_TRUE(std::filesystem::is_directory(aside / "inside"));
    }
}

// --- Save files that exist but cannot be read ----------------------------------------------------

struct UnreadableFile {
    const char* label;
    /// Puts what cannot be read at `path`, a save file holding real progress (or makes its read fail).
    std::function<void(DataFolder&, const std::filesystem::path& path)> make;
    /// Why, as the log line gives it.
    const char* logged;
};

void PrintTo(const UnreadableFile& c, std::ostream* os) {
    *os << c.label;
}

/// A real save file's path, emptied for something else to take its place.
void Clear(const std::filesystem::path& path) {
    std::filesystem::remove(path);
}

const UnreadableFile kUnreadableFiles[] = {
    {"Fifo",
     [](DataFolder&, const std::filesystem::path& path) {
         Clear(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
     },
     "not a regular file"},
    {"Folder",
     [](DataFolder&, const std::filesystem::path& path) {
         Clear(path);
         std::filesystem::create_directories(path / "inside");
     },
     "not a regular file"},
    {"LinkToDevZero",
     [](DataFolder&, const std::filesystem::path& path) {
         Clear(path);
         std::filesystem::create_symlink("/dev/zero", path);
     },
     "not a regular file"},
    {"TooLarge",
     [](DataFolder&, const std::filesystem::path& path) {
         std::ofstream(path, std::ios::app) << std::string(DataFolder::kMaxReadBytes, ' ');
     },
     "more than the"},
    {"IoError",
     [](DataFolder& folder, const std::filesystem::path& path) {
         folder.faultForTesting = [name = path.filename().string()](FileStep step, std::string_view file) {
             return step == FileStep::Read && file == name ? EIO : 0;
         };
     },
     "Input/output error"},
    {"LoadThrows",
     [](DataFolder& folder, const std::filesystem::path& path) {
         folder.faultForTesting = [name = path.filename().string()](FileStep step, std::string_view file) {
             if (step == FileStep::Read && file == name) throw std::bad_alloc();
             return 0;
         };
     },
     "could not be loaded"},
};

class UnreadableFileTest
    : public DataManagerTest,
      public ::testing::WithParamInterface<std::tuple<UnreadableFile, std::string_view>> {};

TEST_P(UnreadableFileTest, IsNeverWrittenOverAndTheOtherFileStillLoads) {
    const auto& [c, file] = GetParam();
    const bool currency = file == kCurrency;
    BikeData savedBikes = defaults.bikeData;
    savedBikes.bikeCards[2] = 4;
    Write(kBikes, Dump(savedBikes.ToJson()));
    Write(kCurrency, kSavedCurrency);
    const std::filesystem::path path = folder().Combine(file);
    c.make(folder(), path);
    const std::string before = FileFingerprint(path);

    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    DataManager& dm = Launch();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "refused promptly";
    EXPECT_EQ(dm.localCurrency, currency ? defaults.localCurrency : (Currency{1234, 56}));
    EXPECT_EQ(dm.bikeData, currency ? savedBikes : defaults.bikeData);

    // A run's progress: both records change and are saved.
    dm.localCurrency.coins += 100;
    dm.bikeData.bikeCards[1] += 1;
    dm.SaveCurrency();
    dm.BikeDataSaver();
    EXPECT_FALSE(dm.ProgressSaved());
    const std::string_view other = currency ? kBikes : kCurrency;
    EXPECT_EQ(Read(other), Dump(currency ? dm.bikeData.ToJson() : dm.localCurrency.ToJson()));

    // With the fault gone the file still is not written this run, not even at its end.
    folder().faultForTesting = {};
    runtime().DestroyImmediate(dm.gameObject());
    EXPECT_EQ(FileFingerprint(path), before);
    EXPECT_FALSE(folder().Exists(std::string(file) + ".bad"));

    int lines = 0;
    for (const auto& line : log.Lines()) {
        if (line.level != engine::LogLevel::Error || line.text.find(file) == std::string::npos) continue;
        ++lines;
        EXPECT_NE(line.text.find(c.logged), std::string::npos) << line.text;
        EXPECT_NE(line.text.find("not written this run"), std::string::npos) << line.text;
    }
    EXPECT_EQ(lines, 1) << "said once, clearly";
}

INSTANTIATE_TEST_SUITE_P(ProgressFiles, UnreadableFileTest,
                         ::testing::Combine(::testing::ValuesIn(kUnreadableFiles),
                                            ::testing::Values(kCurrency, kBikes)),
                         [](const auto& testCase) {
                             const std::string_view file = std::get<1>(testCase.param);
                             return std::string(std::get<0>(testCase.param).label) +
                                    (file == kCurrency ? "Currency" : "BikeData");
                         });

}  // namespace
