/*
 * Tests how one ride of a level is judged against its time limit and how many such results are
 * totalled per mode. The first two tests fill in LevelCheck records by hand through Check, so
 * verdicts and ratios are tested on chosen numbers without a ride. The last two work on the real
 * level lists and on CheckLevel, whose result goes through the same Verdict call.
 */
#include "devlib/LevelValidation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "services/Log.h"
#include "state/GameModes.h"

namespace app {
namespace {

// A limit of zero or less marks the record unloadable, while loadFailed goes into the race result,
// so a test can set either cause alone. The level number is always 1, so records of one mode share
// an id and must still be counted separately.
LevelCheck Check(int mode, double limit, std::optional<double> finish, bool loadFailed = false) {
    LevelCheck check;
    check.id = {mode, 1};
    check.timeLimit = limit;
    check.race.playerFinish = finish;
    check.race.loadFailed = loadFailed;
    check.unloadable = limit <= 0.0;
    return check;
}

TEST(LevelValidationTest, AVerdictComesFromTheTimeAtTheLineAgainstTheLimit) {
    const struct Case {
        double limit;
        std::optional<double> finish;
        bool loadFailed;
        LevelVerdict verdict;
    } cases[] = {
        {100.0, 60.0, false, LevelVerdict::Ok},
        {100.0, 100.0, false, LevelVerdict::Ok},
        {100.0, 100.5, false, LevelVerdict::Slow},
        {100.0, std::nullopt, false, LevelVerdict::Unfinished},
        {100.0, std::nullopt, true, LevelVerdict::Unloadable},
        {0.0, std::nullopt, false, LevelVerdict::Unloadable},
    };
    // The limit itself is still in time: 100.0 against 100.0 is Ok, 100.5 is Slow. The last two
    // rows reach Unloadable by different routes, a failed load under a positive limit and a limit
    // of 0.
    for (const Case& c : cases) {
        const LevelCheck check = Check(GameModes::kCampaign, c.limit, c.finish, c.loadFailed);
        EXPECT_EQ(check.Verdict(), c.verdict) << FormatLevelCheck(check);
    }
}

TEST(LevelValidationTest, TheSummaryCountsOnlyFinishesInTimeAndRanksEveryFinish) {
    const std::vector<LevelCheck> checks = {
        Check(GameModes::kFun, 100.0, 50.0),       Check(GameModes::kCampaign, 100.0, 30.0),
        Check(GameModes::kCampaign, 100.0, 130.0), Check(GameModes::kCampaign, 100.0, 70.0),
        Check(GameModes::kCampaign, 100.0, {}),    Check(GameModes::kFun, 200.0, 60.0),
        Check(GameModes::kSkyHigh, 100.0, {}),
    };
    const std::vector<ModeSummary> summaries = Summarize(checks);
    // Must stop the test on a mismatch, because the loop below indexes the three expected rows by
    // the summaries' count. The rows also fix the order: Campaign comes first although the input
    // starts with Fun.
    ASSERT_EQ(summaries.size(), 3u);
    // A ratio is finish over limit. Campaign has 0.3, 1.3 and 0.7, so the median is 0.7; Fun has
    // 50/100 and 60/200, whose mean is 0.4.
    const struct Expected {
        int mode, total, passed;
        std::optional<double> median, worst;
    } expected[] = {
        // A slow finish is no pass but is the worst ratio; the unfinished level has none.
        {GameModes::kCampaign, 4, 2, 0.7, 1.3},
        // An even count: the mean of the middle two.
        {GameModes::kFun, 2, 2, 0.4, 0.5},
        {GameModes::kSkyHigh, 1, 0, std::nullopt, std::nullopt},
    };
    for (size_t i = 0; i < summaries.size(); ++i) {
        const ModeSummary& s = summaries[i];
        const Expected& e = expected[i];
        EXPECT_EQ(s.mode, e.mode);
        EXPECT_EQ(s.total, e.total) << FormatModeSummary(s);
        EXPECT_EQ(s.passed, e.passed) << FormatModeSummary(s);
        // -1 stands for none: every real ratio is above 0.
        EXPECT_NEAR(s.medianRatio.value_or(-1.0), e.median.value_or(-1.0), 1e-9) << FormatModeSummary(s);
        EXPECT_NEAR(s.worstRatio.value_or(-1.0), e.worst.value_or(-1.0), 1e-9) << FormatModeSummary(s);
    }
}

TEST(LevelValidationTest, TheSampleHasPlayedLevelsOfEveryMode) {
    const std::vector<LevelId> all = AllLevels();
    std::set<int> sampledModes;
    for (const LevelId& id : SampleLevels()) {
        sampledModes.insert(id.mode);
        EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << id.mode << ":" << id.level;
    }
    // The set drops repeated modes, so several sampled levels of one mode count once.
    EXPECT_EQ(sampledModes.size(), GameModes::All().size());
}

TEST(LevelValidationTest, TheBotFinishesARealLevelInTimeAndAMissingOneIsUnloadable) {
    engine::Log::SetConsoleLevel("off");
    const LevelCheck first = CheckLevel({GameModes::kCampaign, 1}, 1);
    EXPECT_EQ(first.Verdict(), LevelVerdict::Ok) << FormatLevelCheck(first);
    // Stops here when there is no ratio, since the next line dereferences it.
    ASSERT_TRUE(first.Ratio()) << FormatLevelCheck(first);
    EXPECT_GT(*first.Ratio(), 0.0);

    const LevelCheck missing = CheckLevel({GameModes::kCampaign, 999}, 1);
    EXPECT_EQ(missing.Verdict(), LevelVerdict::Unloadable) << FormatLevelCheck(missing);
}

}  // namespace
}  // namespace app
