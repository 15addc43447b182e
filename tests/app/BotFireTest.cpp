// When the bot fires a rocket in Missile Attack: an opponent near ahead, a missile in hand, and its
// last rocket given time to reach its target.
#include <gtest/gtest.h>

#include "app/BotDriver.h"

namespace {

using app::BotDriver;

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
        {"just fired", {3, engine::Vector2{12.0f, 1.0f}, BotDriver::kShotInterval * 0.5f}, false},
        {"fired a while ago", {3, engine::Vector2{12.0f, 1.0f}, BotDriver::kShotInterval}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(BotDriver::Fire(c.aim), c.fire) << c.name;
}

}  // namespace
