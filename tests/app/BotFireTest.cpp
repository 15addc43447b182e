// When the bot fires a rocket in Missile Attack: an opponent near ahead, a missile in hand, and its
// last rocket given time to reach its target.
#include <gtest/gtest.h>

#include <unordered_set>

#include "app/BotDriver.h"
#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "bike/LevelManager.h"
#include "core/Runtime.h"
#include "level_objects/HomingRocket.h"
#include "services/Log.h"
#include "state/GameModes.h"
#include "storage/DataFolder.h"

namespace {

using app::BotDriver;

// Judges the firing rule twice, first as a plain function and then in a played race.
// BotDriver::Fire decides from an Aim alone, which holds the missiles in hand, the opponent's
// offset from the bike if there is one, and the time since the last shot, so the table needs no
// runtime. The race in the second test shows that the driver really acts on the rule, by counting
// the rockets that appear.
TEST(BotFireTest, FiresAtAnOpponentNearAheadWithAMissileInHand) {
    const struct Case {
        const char* name;
        BotDriver::Aim aim;
        bool fire;
    } cases[] = {
        {"near ahead", {2, engine::Vector2{12.0f, 1.0f}, 5.0f}, true},
        {"at the edge of reach",
         {1, engine::Vector2{BotDriver::kFireReach, -BotDriver::kFireHeight}, 5.0f},
         true},
        {"no missile", {0, engine::Vector2{12.0f, 1.0f}, 5.0f}, false},
        {"no opponent ahead", {3, std::nullopt, 5.0f}, false},
        {"too far ahead", {3, engine::Vector2{BotDriver::kFireReach + 1.0f, 0.0f}, 5.0f}, false},
        {"far below, on another path",
         {3, engine::Vector2{10.0f, -BotDriver::kFireHeight - 1.0f}, 5.0f},
         false},
        {"behind", {3, engine::Vector2{-4.0f, 0.0f}, 5.0f}, false},
        {"right in front of the bike",
         {3, engine::Vector2{BotDriver::kFireMinReach - 1.0f, 0.0f}, 5.0f},
         false},
        {"just far enough", {3, engine::Vector2{BotDriver::kFireMinReach, 0.0f}, 5.0f}, true},
        {"just fired", {3, engine::Vector2{12.0f, 1.0f}, BotDriver::kShotInterval * 0.5f}, false},
        {"fired a while ago", {3, engine::Vector2{12.0f, 1.0f}, BotDriver::kShotInterval}, true},
    };
    // The limits themselves still fire: an offset of exactly kFireReach or kFireMinReach and a
    // wait of exactly kShotInterval are accepted, while one unit past either reach is not. The
    // height limit is tried only below the bike.
    for (const Case& c : cases) EXPECT_EQ(BotDriver::Fire(c.aim), c.fire) << c.name;
}

TEST(BotFireTest, InMissileAttackTheBotShootsRocketsDuringTheRace) {
    // Missile Attack level 1 has rivals released ahead of the bike and missiles to pick up.
    engine::Log::SetConsoleLevel("off");
    const engine::DataFolder data;
    const app::RunOptions options = app::HeadlessBotRace(data.Root(), {GameModes::kMissileAttack, 1});
    app::GameBoot boot(options);
    app::RunMonitor monitor(options, false);
    engine::Runtime& runtime = boot.runtime();
    // The rockets seen after the previous frame; a launch is a rocket that is not among them.
    std::unordered_set<uint64_t> flying;
    int launches = 0;
    testing::internal::CaptureStdout();  // the race line
    // At most 5400 frames of 1/60 s, which is 90 game seconds. The instance is tested first
    // because there is no level manager until the gameplay scene has been built.
    for (int frame = 0; frame < 90 * 60 && !(LevelManager::instance && LevelManager::instance->Comp);
         ++frame) {
        runtime.Frame(1.0 / 60.0);
        (void)monitor.AfterFrame(runtime);
        std::unordered_set<uint64_t> now;
        for (const HomingRocket* rocket : runtime.FindObjectsOfType<HomingRocket>()) {
            // Index in the upper 32 bits, generation in the lower: index 3 with generations 1 and
            // 2 gives two keys, so a new rocket in a reused slot counts as a launch.
            const uint64_t key = (static_cast<uint64_t>(rocket->id().index) << 32) | rocket->id().generation;
            now.insert(key);
            // Adds 1 only in the frame a rocket is first seen; one that flies for 100 frames
            // counts once.
            launches += flying.count(key) == 0;
        }
        // Replaced, not merged, so that rockets that are gone drop out.
        flying = std::move(now);
    }
    // The text is not needed, but the capture has to be ended before another one can begin.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(LevelManager::instance && LevelManager::instance->Comp) << "the bot finishes the level";
    EXPECT_GT(launches, 0) << "rockets launched";
}

}  // namespace
