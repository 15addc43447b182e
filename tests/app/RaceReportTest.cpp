// The race line scripts and CI read: its exact shape for each outcome and clock value, and when
// progress could not be saved.
#include <gtest/gtest.h>

#include "app/RaceReport.h"

namespace {

TEST(RaceLineTest, HasTheFieldsInOrderWithTheClockInAsFewDigitsAsItNeeds) {
    const struct Case {
        app::RaceResult result;
        const char* line;
    } cases[] = {
        {{1, 1, app::RaceOutcome::Finished, 65.0, 120},
         "race mode=1 level=1 outcome=finished clock=65 coins=120"},
        {{7, 36, app::RaceOutcome::Failed, 0.0, 0}, "race mode=7 level=36 outcome=failed clock=0 coins=0"},
        {{2, 45, app::RaceOutcome::Timeout, 12.5, 2500},
         "race mode=2 level=45 outcome=timeout clock=12.5 coins=2500"},
        {{6, 30, app::RaceOutcome::Finished, 1799.0, 2147483647LL},
         "race mode=6 level=30 outcome=finished clock=1799 coins=2147483647"},
        {{1, 2, app::RaceOutcome::Finished, 80.0, 2560, false},
         "race mode=1 level=2 outcome=finished clock=80 coins=2560 saved=no"},
        // The line-up race gives the place, the races against one rival the verdict; saved=no stays last.
        {{7, 40, app::RaceOutcome::Finished, 95.0, 300, true, 3},
         "race mode=7 level=40 outcome=finished clock=95 coins=300 position=3"},
        {{2, 4, app::RaceOutcome::Finished, 70.0, 10, true, std::nullopt, true},
         "race mode=2 level=4 outcome=finished clock=70 coins=10 result=won"},
        {{4, 9, app::RaceOutcome::Failed, 0.0, 10, false, std::nullopt, false},
         "race mode=4 level=9 outcome=failed clock=0 coins=10 result=lost saved=no"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::FormatRaceLine(c.result), c.line);
}

}  // namespace
