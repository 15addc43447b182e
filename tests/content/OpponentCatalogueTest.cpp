// The opponent catalogue: the shipped file follows the content rules the race code relies on, and a
// faulty file is refused with each fault at its path.
#include "content/OpponentCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "level_objects/SetFalse.h"
#include "services/Log.h"
#include "support/CasePrinter.h"

namespace content {
namespace {

using testing_support::PrintTo;  // table cases print as their names

/// Each line-up class draws Missile Attack entries of its own profile.
void ExpectLineUpClassesMatchProfiles(const std::vector<OpponentProfile>& missileAttack) {
    // Classes count from 1 while kLineUpClasses counts from 0, so class 1 reads element 0 and
    // class 3 element 2.
    for (int lineUpClass = 1; lineUpClass <= 3; ++lineUpClass) {
        const SetFalse::IndexRange range = SetFalse::kLineUpClasses[lineUpClass - 1];
        // The range includes its last index, hence <=.
        for (int i = range.first; i <= range.last; ++i) {
            // Stops before an index past the end is read. ASSERT leaves only this helper, so the
            // calling test carries on with its next statement.
            ASSERT_LT(static_cast<size_t>(i), missileAttack.size());
            EXPECT_EQ(missileAttack[static_cast<size_t>(i)].AIlevel, lineUpClass) << "entry " << i;
        }
    }
}

// A set drops duplicates, so the sizes agree only when every look is distinct: 19 profiles with
// one shared look leave 18 entries in the set and fail.
void ExpectOwnLooks(const std::vector<OpponentProfile>& profiles) {
    std::set<int> looks;
    for (const OpponentProfile& profile : profiles) looks.insert(profile.look);
    EXPECT_EQ(looks.size(), profiles.size()) << "two opponents of one list share a look";
}

// Reads the real file strictly, collecting faults instead of falling back, so a bad edit to the
// shipped data fails here rather than being replaced by the built-in list at run time.
TEST(OpponentCatalogueTest, ShippedCatalogueLoadsCleanAndFollowsTheContentRules) {
    std::vector<std::string> faults;
    const OpponentCatalogue catalogue = OpponentCatalogue::Read(OpponentCatalogue::File(), &faults);
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    ASSERT_EQ(catalogue.race.size(), OpponentCatalogue::kRaceOpponents);
    ASSERT_GE(catalogue.missileAttack.size(), OpponentCatalogue::kMinMissileAttackOpponents);
    EXPECT_FALSE(catalogue.lineUpGroup.empty());

    // Comparing whole sets checks both directions: each of the profiles 1, 2 and 3 occurs at least
    // once, and no other value occurs.
    std::set<int> raceProfiles;
    for (const OpponentProfile& profile : catalogue.race) raceProfiles.insert(profile.AIlevel);
    EXPECT_EQ(raceProfiles, (std::set<int>{1, 2, 3}));
    ExpectOwnLooks(catalogue.race);
    ExpectOwnLooks(catalogue.missileAttack);
    ExpectLineUpClassesMatchProfiles(catalogue.missileAttack);
    for (const OpponentProfile& profile : catalogue.race) {
        // A bike with no speed or no acceleration to reach would never leave the start.
        EXPECT_GT(profile.speed, 0.0f);
        EXPECT_GT(profile.maxspeed, 0.0f);
    }
}

// The fallback is what Load returns for a refused file, so it has to satisfy the same size, look
// and class rules as the shipped lists.
TEST(OpponentCatalogueTest, FallbackFollowsTheSameRules) {
    const OpponentCatalogue fallback = OpponentCatalogue::Fallback();
    EXPECT_EQ(fallback.race.size(), OpponentCatalogue::kRaceOpponents);
    ExpectOwnLooks(fallback.race);
    ExpectOwnLooks(fallback.missileAttack);
    ExpectLineUpClassesMatchProfiles(fallback.missileAttack);
    EXPECT_FALSE(fallback.lineUpGroup.empty());

    // Its race opponents are paced like the shipped ones of their profile (the cap decides how fast
    // they hold their lead), not faster than any of them.
    std::vector<std::string> faults;
    const OpponentCatalogue shipped = OpponentCatalogue::Read(OpponentCatalogue::File(), &faults);
    // A refused file yields an empty race list, which would leave the bounds below at their
    // starting values and blame the fallback for a fault in the file.
    ASSERT_TRUE(faults.empty());
    for (const OpponentProfile& plain : fallback.race) {
        // The bounds start inverted so that the first matching profile sets both: caps of 140 and
        // 150 give lowest 140 and highest 150. If no shipped opponent has this AIlevel, lowest
        // stays at 1e9 and the first check below fails.
        float lowest = 1e9f, highest = 0.0f;
        for (const OpponentProfile& profile : shipped.race)
            if (profile.AIlevel == plain.AIlevel) {
                lowest = std::min(lowest, profile.maxspeed);
                highest = std::max(highest, profile.maxspeed);
            }
        // Both ends are inclusive, so a fallback cap equal to the slowest or the fastest shipped
        // one passes.
        EXPECT_GE(plain.maxspeed, lowest) << "profile " << plain.AIlevel;
        EXPECT_LE(plain.maxspeed, highest) << "profile " << plain.AIlevel;
    }
}

/// A catalogue file of the three lists given.
std::string Catalogue(const std::string& race, const std::string& missile, const std::string& group) {
    // The arguments are pasted in as raw JSON, so each must be a complete array with its brackets;
    // "[]" is how a case asks for an empty list.
    return R"({"race": )" + race + R"(, "missileAttack": )" + missile + R"(, "lineUpGroup": )" + group + "}";
}

/// `count` valid profiles, each in its own look; `first`, when given, replaces the first.
std::string Profiles(int count, const std::string& first = "") {
    std::string list = "[";
    // The index doubles as the look, so Profiles(3) carries looks 0, 1 and 2. A replacement for
    // the first entry should keep look 0, or it may add a duplicate look to the fault under test.
    for (int i = 0; i < count; ++i) {
        if (i) list += ", ";
        list +=
            i == 0 && !first.empty()
                ? first
                : R"({"AIlevel": 1, "speed": 20, "accelration": 0, "maxspeed": 150, "OppoHealth": 0, "look": )" +
                      std::to_string(i) + "}";
    }
    return list + "]";
}

// A valid one-bike group shared by the cases whose fault lies in another list, so that only the
// intended fault is present.
const std::string kGroup = R"([{"look": 0, "at": [-4, -1.4]}])";

// One faulty file and the fault it must produce. The text is the whole file content, so a case can
// also hold something that is not JSON at all.
struct FaultCase {
    // Used both in the temporary file's name and as the test's name, so it must be unique and made
    // of letters, digits or underscores.
    std::string name;
    std::string text;
    std::string fault;  // what the first fault starts with
};

class OpponentCatalogueRefusalTest : public testing::TestWithParam<FaultCase> {};

// Runs each faulty text through both entry points: Read must report the fault and return no race
// opponents, and Load must log the same fault and hand back a full race list. The file is written
// twice because it is removed after each use.
TEST_P(OpponentCatalogueRefusalTest, RefusesWithTheFaultAtItsPath) {
    const FaultCase& c = GetParam();
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("rr_opponents_" + c.name + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Read opens it.
    std::ofstream(file) << c.text;
    std::vector<std::string> faults;
    const OpponentCatalogue catalogue = OpponentCatalogue::Read(file, &faults);
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(file);
    ASSERT_FALSE(faults.empty());
    // rfind with position 0 can match only at the start, so this is a prefix test. The colon in an
    // expected path matters: "$.race:" does not accept a fault at "$.race[0].speed:".
    EXPECT_EQ(faults.front().rfind(c.fault, 0), 0u) << faults.front();
    // A fault anywhere refuses the whole file: the race list is empty even in the cases where only
    // missileAttack or lineUpGroup is wrong.
    EXPECT_TRUE(catalogue.race.empty());

    // The capture has to exist before Load runs, or the logged fault would be missed.
    engine::LogCapture log;
    std::ofstream(file) << c.text;
    const OpponentCatalogue loaded = OpponentCatalogue::Load(file);
    std::filesystem::remove(file);
    EXPECT_EQ(loaded.race.size(), OpponentCatalogue::kRaceOpponents);
    EXPECT_TRUE(log.Contains(c.fault));
}

/// A valid profile with `field` set to `value`.
std::string Profile(const std::string& field, const std::string& value) {
    std::string p =
        R"({"AIlevel": 1, "speed": 20, "accelration": 0, "maxspeed": 150, "OppoHealth": 0, "look": 0})";
    // Searching with the opening quote keeps "speed" from matching inside "maxspeed". The field
    // must be one of the keys in the text above, spelt as there, because a failed search is not
    // handled.
    const size_t at = p.find("\"" + field + "\": ");
    // Skips the two quotes, the colon and the space. For AIlevel the key's quote is at 1 and the
    // name has 7 letters, so the value starts at 1 + 7 + 4 = 12.
    const size_t from = at + field.size() + 4;
    // The value ends at the next comma, or at the closing brace for look, the last field.
    // Replacing AIlevel's single character at 12 with "4" gives a profile that differs in nothing
    // else.
    return p.replace(from, p.find_first_of(",}", from) - from, value);
}

// Lists of 19 are the valid size here, so 18 is one short. Each case breaks one thing and keeps
// the rest valid, which makes the first reported fault predictable. MisspeltField expects its path
// without a colon and so accepts a fault on the entry itself or on a member of it.
INSTANTIATE_TEST_SUITE_P(
    Faults, OpponentCatalogueRefusalTest,
    testing::Values(
        FaultCase{"NotJson", "{", "cannot be parsed"},
        FaultCase{"EighteenRaceOpponents", Catalogue(Profiles(18), Profiles(19), kGroup), "$.race:"},
        FaultCase{"TooFewMissileAttackOpponents", Catalogue(Profiles(19), Profiles(18), kGroup),
                  "$.missileAttack:"},
        FaultCase{"NoGroup", Catalogue(Profiles(19), Profiles(19), "[]"), "$.lineUpGroup:"},
        FaultCase{"ProfileFour", Catalogue(Profiles(19, Profile("AIlevel", "4")), Profiles(19), kGroup),
                  "$.race[0].AIlevel:"},
        FaultCase{"HealthTwo", Catalogue(Profiles(19), Profiles(19, Profile("OppoHealth", "2")), kGroup),
                  "$.missileAttack[0].OppoHealth:"},
        FaultCase{"HealthMinusThree",
                  Catalogue(Profiles(19, Profile("OppoHealth", "-3")), Profiles(19), kGroup),
                  "$.race[0].OppoHealth:"},
        FaultCase{"NegativeSpeed", Catalogue(Profiles(19, Profile("speed", "-1")), Profiles(19), kGroup),
                  "$.race[0].speed:"},
        FaultCase{"HugeAcceleration",
                  Catalogue(Profiles(19, Profile("maxspeed", "1e9")), Profiles(19), kGroup),
                  "$.race[0].maxspeed:"},
        FaultCase{"MisspeltField",
                  Catalogue(Profiles(19, R"({"AIlevel": 1, "speed": 20, "acceleration": 0, "maxspeed": 150,
                                "OppoHealth": 0, "look": 0})"),
                            Profiles(19), kGroup),
                  "$.race[0]"},
        FaultCase{"ParkedFarAway", Catalogue(Profiles(19), Profiles(19), R"([{"look": 0, "at": [-400, 0]}])"),
                  "$.lineUpGroup[0].at:"}),
    [](const testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

}  // namespace
}  // namespace content
