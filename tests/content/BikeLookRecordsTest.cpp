// The garage looks: every shipped record dresses its bike in part sprites of the right kind with
// clips the garage picture has, and a broken file is logged and gives each bike its own parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "content/AssetFile.h"
#include "content/BikeLookRecords.h"
#include "services/Log.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"

namespace content {
namespace {

/// Every sprite field of a record with the part it must name.
std::vector<std::pair<std::string, LookPartKind>> SpritesOf(const Bike_UI_Refrencer& r) {
    using K = LookPartKind;
    // The rider's parts are named twice, in bikerSkin and in the character fields, which have no
    // hand. Some field names differ from their kind: characterBody is a Chest, characterUpperLeg a
    // Thigh and characterShoe a Foot. A sprite field added to the record must be listed here too,
    // or the tests that walk this list pass it by.
    return {{r.bikerSkin.chest, K::Chest},
            {r.bikerSkin.head, K::Head},
            {r.bikerSkin.shoulder, K::Shoulder},
            {r.bikerSkin.arm, K::Arm},
            {r.bikerSkin.hand, K::Hand},
            {r.bikerSkin.thigh, K::Thigh},
            {r.bikerSkin.leg, K::Leg},
            {r.bikerSkin.foot, K::Foot},
            {r.characterHead, K::Head},
            {r.characterBody, K::Chest},
            {r.characterShoulder, K::Shoulder},
            {r.characterArm, K::Arm},
            {r.characterUpperLeg, K::Thigh},
            {r.characterLowerLeg, K::Leg},
            {r.characterShoe, K::Foot},
            {r.bikeBody, K::Frame},
            {r.bikeFrontShock, K::FrontShock},
            {r.bikeBackShock, K::RearShock},
            {r.bikeWheel, K::Wheel}};
}

bool IsGarageClip(const std::string& name) {
    return std::find(kGarageClips.begin(), kGarageClips.end(), name) != kGarageClips.end();
}

TEST(BikeLookRecordsTest, ShippedRecordsDressEachBikeInItsOwnParts) {
    // Load returns a full set of records even for a broken file, so good-looking records prove
    // nothing alone: the fault list must be empty as well.
    std::vector<std::string> faults;
    const auto records = BikeLookRecords::Load(BikeLookRecords::File(), &faults);
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    ASSERT_EQ(records.size(), static_cast<size_t>(BikeLookRecords::kRecordCount));
    std::set<std::string> frames;
    for (int i = 0; i < BikeLookRecords::kRecordCount; ++i) {
        SCOPED_TRACE("Bike/" + std::to_string(i));
        const Bike_UI_Refrencer& record = records[static_cast<size_t>(i)];
        for (const auto& [sprite, part] : SpritesOf(record)) {
            const auto parsed = ParseLookPartSprite(sprite);
            // This must stop the test on failure, because the next line dereferences the parsed
            // value.
            ASSERT_TRUE(parsed) << sprite;
            // Only the kind is compared, so a record may borrow a rider part or wheel from another
            // look. The frame alone is tied to the bike's own number, below.
            EXPECT_EQ(parsed->part, part) << sprite;
        }
        EXPECT_EQ(ParseLookPartSprite(record.bikeBody)->look, i) << "the bike shows its own frame";
        EXPECT_TRUE(IsGarageClip(record.entryAnimation)) << record.entryAnimation;
        EXPECT_TRUE(IsGarageClip(record.leavingAnimation)) << record.leavingAnimation;
        frames.insert(record.bikeBody);
        // Equal addresses show that both calls hand out one stored record, not a fresh copy each
        // time.
        EXPECT_EQ(&BikeLookRecords::Record(i), &BikeLookRecords::Record(i)) << "read once";
        EXPECT_EQ(BikeLookRecords::Record(i).bikeBody, record.bikeBody);
    }
    // A set drops duplicates, so equal sizes mean that no two bikes share a frame.
    EXPECT_EQ(frames.size(), records.size());
}

TEST(BikeLookRecordsTest, PartSpriteNamesParseOnlyWhenWellFormed) {
    EXPECT_EQ(ParseLookPartSprite("bike_07/head"), (LookPartSprite{7, LookPartKind::Head}));
    EXPECT_EQ(ParseLookPartSprite("bike_27/rear_shock"), (LookPartSprite{27, LookPartKind::RearShock}));
    EXPECT_EQ(ParseLookPartSprite("bike_00/frame"), (LookPartSprite{0, LookPartKind::Frame}));
    // Near misses of the form above: one or three digits instead of two, a number past 27, a
    // missing slash, an empty or longer part word, and a capital letter.
    for (const char* name : {"bike_7/head", "bike_28/head", "bike_-1/head", "bike_07/", "bike_07/heads",
                             "bike_07head", "bike_07", "bike_0x/head", "Bike_07/head", "bike_007/head", ""})
        EXPECT_FALSE(ParseLookPartSprite(name)) << name;
    // Names are built and parsed back for both ends of the range and for 9, the last number that
    // needs a leading zero. The cast relies on the kinds being numbered from 0 in step with
    // kLookPartWords.
    for (int look : {0, 9, 27})
        for (size_t part = 0; part < kLookPartWords.size(); ++part) {
            const auto kind = static_cast<LookPartKind>(part);
            EXPECT_EQ(ParseLookPartSprite(LookPartSpriteName(look, kind)), (LookPartSprite{look, kind}));
        }
}

// Each case spoils one spot in a copy of the shipped file, yet all the bikes must fall back, not
// just the one that was spoilt.
TEST(BikeLookRecordsTest, BrokenFileIsLoggedAndEveryBikeWearsItsOwnParts) {
    std::string error;
    const auto shipped = ParseAsset(BikeLookRecords::File(), &error);
    ASSERT_TRUE(shipped) << error;
    struct Case {
        const char* what;
        std::function<void(engine::Json&)> edit;
        const char* logged;  // a piece of the fault's line
    };
    // The written return type matters: without it the lambda would return a copy of the looks, and
    // the edits would never reach the document.
    const auto looks = [](engine::Json& j) -> engine::Json& { return j["looks"]; };
    const Case cases[] = {
        {"a part of the wrong kind", [&](auto& j) { looks(j)["Bike/3"]["characterHead"] = "bike_03/foot"; },
         "$.looks.Bike/3.characterHead"},
        {"a look past the last bike", [&](auto& j) { looks(j)["Bike/5"]["bikeWheel"] = "bike_28/wheel"; },
         "$.looks.Bike/5.bikeWheel"},
        {"a skin part of the wrong kind",
         [&](auto& j) { looks(j)["Bike/0"]["bikerSkin"]["hand"] = "bike_00/arm"; },
         "$.looks.Bike/0.bikerSkin.hand"},
        {"an unknown clip", [&](auto& j) { looks(j)["Bike/9"]["entryAnimation"] = "Teleport"; },
         "$.looks.Bike/9.entryAnimation"},
        {"a missing record", [&](auto& j) { looks(j).erase("Bike/27"); }, "Bike/27"},
        {"an extra record", [&](auto& j) { looks(j)["Bike/28"] = looks(j)["Bike/0"]; }, "exactly"},
        {"a misspelt field", [&](auto& j) { looks(j)["Bike/2"]["bikeWheels"] = "bike_02/wheel"; },
         "bikeWheels"},
        {"a missing field", [&](auto& j) { looks(j)["Bike/4"].erase("bikeBackShock"); }, "bikeBackShock"},
    };
    engine::DataFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps the edits from adding up.
        engine::Json broken = *shipped;
        c.edit(broken);
        const auto path = folder.Root() / "garage.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load opens the file. Opening it again also clears the previous case's text.
        std::ofstream(path) << broken.dump();
        // A new capture for each case, made before Load, keeps an earlier case's lines from
        // satisfying the checks.
        engine::LogCapture log;
        std::vector<std::string> faults;
        const auto records = BikeLookRecords::Load(path, &faults);
        EXPECT_TRUE(log.ContainsError(path.string()));
        EXPECT_TRUE(log.ContainsError(c.logged));
        ASSERT_EQ(records.size(), static_cast<size_t>(BikeLookRecords::kRecordCount));
        for (int i = 0; i < BikeLookRecords::kRecordCount; ++i) {
            EXPECT_EQ(records[static_cast<size_t>(i)].bikeBody, LookPartSpriteName(i, LookPartKind::Frame));
            EXPECT_EQ(records[static_cast<size_t>(i)].bikerSkin.hand,
                      LookPartSpriteName(i, LookPartKind::Hand));
            // The frame would match in the shipped records too. One clip shared by every bike is
            // what marks the fallback.
            EXPECT_EQ(records[static_cast<size_t>(i)].entryAnimation, kRollInClip);
        }
    }
}

TEST(BikeLookRecordsTest, FallbackRecordOfBikeNamesEveryPartOfThatBike) {
    const Bike_UI_Refrencer record = BikeLookRecords::Fallback(12);
    // Stricter than the check on shipped records: both the look number and the kind must match in
    // every field, so nothing is borrowed from another bike.
    for (const auto& [sprite, part] : SpritesOf(record))
        EXPECT_EQ(ParseLookPartSprite(sprite), (LookPartSprite{12, part})) << sprite;
    // A number outside the range gets the record of bike 0, not the nearest one: 28 gives bike 0
    // rather than 27.
    EXPECT_EQ(&BikeLookRecords::Record(-1), &BikeLookRecords::Record(0));
    EXPECT_EQ(&BikeLookRecords::Record(28), &BikeLookRecords::Record(0));
}

}  // namespace
}  // namespace content
