// Races against opponents run headless through the real gameplay scene, one level of each mode: with
// the player parked every opponent gets to the finish by itself, and the bot's race ends with the
// placing its race line gives (a verdict against the one rival, the place in the line-up race).
#include <gtest/gtest.h>

#include "app/OpponentRace.h"
#include "services/Log.h"
#include "state/GameModes.h"
#include "storage/DataFolder.h"

namespace {

constexpr double kCapSeconds = 300.0;

TEST(OpponentRaceTest, ParkedAtTheStartTheOpponentsOfEachModeFinishAlone) {
    engine::Log::SetConsoleLevel("off");
    const struct Case {
        int mode;
        int level;
        int opponents;
    } cases[] = {
        {GameModes::kPvp, 1, 1},
        {GameModes::kSkyHigh, 1, 1},
        {GameModes::kMultiplayer, 36, 6},
    };
    for (const Case& c : cases) {
        const engine::DataFolder data;
        const app::OpponentRace race =
            app::RaceOpponents(data.Root(), c.mode, c.level, app::PlayerRide::Parked, kCapSeconds);
        const std::string line = app::FormatOpponentRace(race);
        EXPECT_EQ(race.opponents, c.opponents) << line;
        EXPECT_TRUE(race.AllFinished()) << line;
        EXPECT_FALSE(race.player) << "the parked player never finishes: " << line;
        EXPECT_LT(race.seconds, kCapSeconds) << line;
    }
}

TEST(OpponentRaceTest, TheBotsRaceEndsWithItsPlacing) {
    engine::Log::SetConsoleLevel("off");
    // Sky High 5: a race its rival wins, whose verdict must be taken before the rival is released.
    const struct Case {
        int mode;
        int level;
    } cases[] = {{GameModes::kPvp, 1},
                 {GameModes::kSkyHigh, 1},
                 {GameModes::kSkyHigh, 5},
                 {GameModes::kMultiplayer, 36}};
    for (const auto [mode, level] : cases) {
        const engine::DataFolder data;
        const app::OpponentRace race =
            app::RaceOpponents(data.Root(), mode, level, app::PlayerRide::Bot, kCapSeconds);
        const std::string line = app::FormatOpponentRace(race);
        ASSERT_TRUE(race.player) << line;
        EXPECT_EQ(race.player->outcome, app::RaceOutcome::Finished) << line;
        if (mode != GameModes::kMultiplayer) {
            EXPECT_TRUE(race.player->won.has_value()) << line;
            EXPECT_FALSE(race.player->position) << line;
            // The verdict is the rival's: lost exactly when it crossed the line first.
            EXPECT_EQ(*race.player->won, race.finished == 0) << line;
        } else {
            ASSERT_TRUE(race.player->position) << line;
            // Those that crossed the line before the player are ahead of it.
            EXPECT_GE(*race.player->position, 1 + race.finished) << line;
            EXPECT_LE(*race.player->position, race.opponents + 1) << line;
            EXPECT_FALSE(race.player->won) << line;
        }
    }
}

}  // namespace
