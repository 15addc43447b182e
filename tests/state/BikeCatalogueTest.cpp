// The authored catalogue and starting progress, and the fallback when an asset file is bad.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "content/BikeCatalogue.h"
#include "services/Log.h"
#include "storage/DataFolder.h"

using content::BikeCatalogue;
using engine::LogCapture;

namespace {

TEST(BikeCatalogueTest, ShippedCatalogueLoadsCleanAndFollowsTheContentRules) {
    LogCapture log;
    const auto bikes = BikeCatalogue::LoadBikes();
    const auto defaults = BikeCatalogue::LoadDefaults();
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    ASSERT_EQ(bikes.size(), BikeCatalogue::kBikeCount);
    EXPECT_NE(bikes, BikeCatalogue::FallbackBikes());

    std::set<std::string> names, riders, images;
    int conditional = 0;
    for (std::size_t i = 0; i < bikes.size(); ++i) {
        SCOPED_TRACE("bike " + std::to_string(i));
        const SeralizedBikes& bike = bikes[i];
        names.insert(bike.itemName);
        riders.insert(bike.characterName);
        images.insert(bike.bikeImage);
        EXPECT_EQ(bike.itemName, [&] {
            std::string upper = bike.itemName;
            for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            return upper;
        }());
        if (bike.unlockCondition) ++conditional;
        if (i == 0) continue;
        const SeralizedBikes& before = bikes[i - 1];
        EXPECT_GE(bike.teir, before.teir);
        EXPECT_GE(bike.health, before.health);
        EXPECT_GE(bike.damage, before.damage);
        EXPECT_GE(bike.armour, before.armour);
        EXPECT_GE(bike.priceGems, before.priceGems);
        EXPECT_GT(bike.priceGems, 0);
    }
    EXPECT_EQ(names.size(), bikes.size());
    EXPECT_EQ(riders.size(), bikes.size());
    EXPECT_EQ(images.size(), bikes.size());
    EXPECT_EQ(bikes.front().teir, 1);
    EXPECT_EQ(bikes.back().teir, 4);
    EXPECT_EQ(bikes.front().priceGems, 0);
    EXPECT_FALSE(bikes.front().unlockCondition);
    EXPECT_GE(conditional, 2);

    EXPECT_TRUE(defaults.bikeData.bikeUnlock.at(0));
    EXPECT_GT(defaults.localCurrency.coins, 0);
}

/// Files in a temporary folder, each holding a damaged asset.
class BadAssetTest : public ::testing::Test {
protected:
    std::filesystem::path Asset(const std::string& name, const std::string& text) {
        const auto path = folder.Root() / name;
        std::ofstream(path) << text;
        return path;
    }
    engine::DataFolder folder;
};

TEST_F(BadAssetTest, ABadCatalogueFallsBackToThePlainBikes) {
    // One good entry to start the broken ones from.
    const std::string good = R"({"itemName":"A","characterName":"B","bikeImage":"bike_00","bikeId":0,)"
                             R"("health":40,"armour":5,"damage":10,"teir":1,"watchVideoToUnlock":0,)"
                             R"("characterDescription":"","unlockCondition":false,)"
                             R"("unlockConditionDescription":"","priceGems":0})";
    const auto many = [](const std::string& entry, int count) {
        std::string list;
        for (int i = 0; i < count; ++i) list += (i ? "," : "") + entry;
        return R"({"bikes":[)" + list + "]}";
    };
    const auto replace = [&good](const std::string& from, const std::string& to) {
        std::string entry = good;
        entry.replace(entry.find(from), from.size(), to);
        return entry;
    };
    struct Case {
        const char* label;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"garbage", "not json", "cannot be parsed"},
        {"bare array", "[]", "$: must be an object"},
        {"too few", many(good, 27), "$.bikes: must hold exactly 28 items, got 27"},
        // Entry 0 is fine; entry 1 repeats bikeId 0.
        {"wrong id", many(good, 28), "$.bikes[1].bikeId: must be 1"},
        {"tier 0", many(replace("\"teir\":1", "\"teir\":0"), 28),
         "$.bikes[0].teir: must be a whole number from 1 to 4"},
        {"missing name", many(replace("\"itemName\":\"A\",", ""), 28),
         "$.bikes[0].itemName: missing required field"},
        {"condition without text", many(replace("\"unlockCondition\":false", "\"unlockCondition\":true"), 28),
         "$.bikes[0].unlockConditionDescription: must not be empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        EXPECT_EQ(BikeCatalogue::LoadBikes(Asset("catalogue.json", c.text)), BikeCatalogue::FallbackBikes());
        EXPECT_TRUE(log.ContainsError(c.logged));
    }
    LogCapture log;
    EXPECT_EQ(BikeCatalogue::LoadBikes(folder.Root() / "absent.json"), BikeCatalogue::FallbackBikes());
    EXPECT_TRUE(log.ContainsError("cannot be read"));
}

TEST_F(BadAssetTest, FallbackBikesAreAPlayableCatalogue) {
    const auto bikes = BikeCatalogue::FallbackBikes();
    ASSERT_EQ(bikes.size(), BikeCatalogue::kBikeCount);
    std::set<std::string> names;
    for (std::size_t i = 0; i < bikes.size(); ++i) {
        EXPECT_EQ(bikes[i].bikeId, static_cast<int32_t>(i));
        EXPECT_GE(bikes[i].teir, 1);
        EXPECT_LE(bikes[i].teir, 4);
        names.insert(bikes[i].itemName);
    }
    EXPECT_EQ(names.size(), bikes.size());
    EXPECT_EQ(bikes.front().priceGems, 0);
    EXPECT_EQ(bikes.back().teir, 4);
}

TEST_F(BadAssetTest, BadDefaultsFallBackToTheBuiltInStart) {
    const std::string levels = "[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]";
    const std::string cards = "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]";
    const auto unlocks = [](bool first) {
        std::string list = first ? "true" : "false";
        for (int i = 1; i < 28; ++i) list += ",false";
        return "[" + list + "]";
    };
    const auto file = [&](const std::string& currency, const std::string& levelList, bool firstUnlocked) {
        return R"({"localCurrency":)" + currency + R"(,"bikeData":{"bikeCards":)" + cards +
               R"(,"bikeLevel":)" + levelList + R"(,"bikeUnlock":)" + unlocks(firstUnlocked) + "}}";
    };
    std::string levelTwo = levels;
    levelTwo[1] = '2';
    struct Case {
        const char* label;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"garbage", "{", "cannot be parsed"},
        {"negative coins", file(R"({"coins":-1,"gems":10})", levels, true), "raised to 0"},
        {"short arrays", file(R"({"coins":1,"gems":1})", "[1,1]", true), "holds 2 entries for 28 bikes"},
        {"starter locked", file(R"({"coins":1,"gems":1})", levels, false), "bike 0 was locked"},
        {"levelled start", file(R"({"coins":1,"gems":1})", levelTwo, true), "bike 0 starts at level 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        const auto defaults = BikeCatalogue::LoadDefaults(Asset("defaults.json", c.text));
        EXPECT_EQ(defaults.localCurrency, BikeCatalogue::FallbackDefaults().localCurrency);
        EXPECT_EQ(defaults.bikeData, BikeCatalogue::FallbackDefaults().bikeData);
        EXPECT_TRUE(log.ContainsError(c.logged));
    }
    // The same shape with sound values is taken as written.
    LogCapture log;
    const auto good =
        BikeCatalogue::LoadDefaults(Asset("defaults.json", file(R"({"coins":7,"gems":3})", levels, true)));
    EXPECT_EQ(good.localCurrency, (Currency{7, 3}));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
