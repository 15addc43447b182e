// Rewarded videos: the dispatch rules of the reward table, and that a reward is paid only when the
// network reports the video watched, at most once per show, whatever order its events come in.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "services/Log.h"

using ads_testing::AdsFixture;
using ads_testing::kCountedReward;
using engine::AdFormat;
using engine::PrimaryAdEvent;
using engine::SecondAdEvent;

namespace {

// Dispatching needs only the engine's statics and log, so these tests do without the controllers
// and networks of AdsFixture.
class RewardDispatchTest : public testing_support::EngineFixture {};

TEST_F(RewardDispatchTest, RulesOfTheTable) {
    struct Case {
        const char* name;
        int rewardNo;
        RewardDispatch::Outcome outcome;
        int rewardNoAfter;
        int calls;
    };
    // The selection is cleared only after a successful payment, and 17 is the exception that
    // stays. An unknown or failed value is kept. The throwing handler still counts one call,
    // because it adds to the counter before it throws.
    const Case cases[] = {
        {"nothing pending", 0, RewardDispatch::Outcome::NothingPending, 0, 0},
        {"registered value pays and clears", 5, RewardDispatch::Outcome::Paid, 0, 1},
        {"settings coins stay selected for the pop-up", 17, RewardDispatch::Outcome::Paid, 17, 1},
        {"unknown value does nothing", 8, RewardDispatch::Outcome::Unknown, 8, 0},
        {"throwing handler keeps the value", 3, RewardDispatch::Outcome::Failed, 3, 1},
    };
    int calls = 0;
    RewardDispatch::Register(5, [&] { ++calls; });
    RewardDispatch::Register(17, [&] { ++calls; });
    // The exception must not leave Dispatch: it becomes the outcome Failed, and its text goes to
    // the error log.
    RewardDispatch::Register(3, [&] {
        ++calls;
        throw std::runtime_error("GameplayManager is not in this scene");
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        MainManager::RewardNo = c.rewardNo;
        engine::LogCapture log;
        EXPECT_EQ(RewardDispatch::Dispatch(), c.outcome);
        EXPECT_EQ(MainManager::RewardNo, c.rewardNoAfter);
        EXPECT_EQ(calls, c.calls);
        // Even with nothing pending one line is logged, and its text is the value itself.
        if (c.rewardNo == 0) {
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].text, "0");
        }
        if (c.outcome == RewardDispatch::Outcome::Failed) {
            EXPECT_TRUE(log.ContainsError("GameplayManager is not in this scene"));
        }
    }
}

// 0 stands for "nothing pending", so a handler under it could never be told from no reward;
// registering one is refused with an error. Registering a value twice keeps the later handler.
TEST_F(RewardDispatchTest, RefusesTheNoRewardValueAndReplacesEntries) {
    engine::LogCapture log;
    RewardDispatch::Register(0, [] {});
    EXPECT_FALSE(RewardDispatch::IsRegistered(0));
    EXPECT_TRUE(log.ContainsError("reward 0"));
    int which = 0;
    RewardDispatch::Register(9, [&] { which = 1; });
    RewardDispatch::Register(9, [&] { which = 2; });
    MainManager::RewardNo = 9;
    RewardDispatch::Dispatch();
    EXPECT_EQ(which, 2);
}

// --- The primary network's rewarded ad, events scripted ---

class PrimaryRewardOrderTest : public AdsFixture {
protected:
    // Leaves a rewarded ad on screen with a reward selected, so each test scripts only what
    // follows. The configuration has to be changed before Build. A failed ASSERT in SetUp makes
    // the framework skip the test body.
    void SetUp() override {
        AdsFixture::SetUp();
        primaryConfig.rewardSeconds = -1.0;  // the test says when the reward is earned
        primaryConfig.completeSeconds = -1.0;
        Build();
        MainManager::RewardNo = kCountedReward;
        ASSERT_TRUE(admob->IsRewardedAdLoaded());
        ads->ShowRewarded();
        Seconds(4.1);  // the count-down, then the show
        ASSERT_TRUE(primary->FullScreen());
    }
    // The frame after each event lets it be handled before the next one is pushed, so the scripted
    // order is the order the controller sees.
    void Play(const std::vector<PrimaryAdEvent>& events) {
        for (PrimaryAdEvent e : events) {
            primary->Push(AdFormat::Rewarded, e);
            Frames(1);
        }
        Seconds(0.2);  // the reward routine waits 0.02 s of real time
    }
};

struct PrimaryOrder {
    const char* name;
    std::vector<PrimaryAdEvent> events;
    int payouts;
};
// The test framework finds this through the type's namespace and prints the name on a failure
// instead of the raw bytes.
void PrintTo(const PrimaryOrder& c, std::ostream* os) {
    *os << c.name;
}

class PrimaryRewardOrderTableTest : public PrimaryRewardOrderTest,
                                    public ::testing::WithParamInterface<PrimaryOrder> {};

// payouts serves as the expected count and also as a condition: a paid reward clears the selection
// to 0, an unpaid one leaves it in place.
TEST_P(PrimaryRewardOrderTableTest, PaysOnlyForAnEarnedRewardAndOnlyOnce) {
    Play(GetParam().events);
    EXPECT_EQ(payouts, GetParam().payouts);
    EXPECT_EQ(MainManager::RewardNo, GetParam().payouts ? 0 : kCountedReward);
}

using E1 = PrimaryAdEvent;
// Earning marks the reward and closing pays it, so an Earned that comes after Closed is too late.
// Repeats of either event add nothing. A failure after earning cancels the mark, so the Closed
// that follows it pays nothing.
INSTANTIATE_TEST_SUITE_P(
    EventOrders, PrimaryRewardOrderTableTest,
    ::testing::Values(PrimaryOrder{"ShownEarnedClosed", {E1::Opened, E1::Earned, E1::Closed}, 1},
                      PrimaryOrder{"ShownClosed", {E1::Opened, E1::Closed}, 0},
                      PrimaryOrder{"EarnedTwice", {E1::Opened, E1::Earned, E1::Earned, E1::Closed}, 1},
                      PrimaryOrder{"ClosedTwice", {E1::Opened, E1::Earned, E1::Closed, E1::Closed}, 1},
                      PrimaryOrder{"EarnedAfterClose", {E1::Opened, E1::Closed, E1::Earned}, 0},
                      PrimaryOrder{"FailedToShow", {E1::FailedToShow}, 0},
                      PrimaryOrder{
                          "FailedAfterEarning", {E1::Opened, E1::Earned, E1::FailedToShow, E1::Closed}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

// A failed show must not look like a watched one: the success callback stays silent, nothing is
// paid, and the reward stays selected.
TEST_F(PrimaryRewardOrderTest, AFailedShowReportsFaildAndRunsNoSuccessCallback) {
    bool succeeded = false;
    ads->onAdSuccess = [&] { succeeded = true; };
    Play({PrimaryAdEvent::FailedToShow});
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(payouts, 0);
    EXPECT_EQ(MainManager::RewardNo, kCountedReward);
}

TEST_F(PrimaryRewardOrderTest, AThrowingHandlerIsLoggedAndKeepsTheSelection) {
    // Replaces the fixture's counting handler for this value. The log line checked below shows
    // that payment was attempted, so it is the exception that keeps the selection.
    RewardDispatch::Register(kCountedReward, [] { throw std::runtime_error("MainManager missing"); });
    engine::LogCapture log;
    Play({PrimaryAdEvent::Opened, PrimaryAdEvent::Earned, PrimaryAdEvent::Closed});
    EXPECT_TRUE(log.Contains(" Give reward Called "));
    EXPECT_TRUE(log.ContainsError("MainManager missing"));
    EXPECT_EQ(MainManager::RewardNo, kCountedReward);
}

TEST_F(AdsFixture, AutomaticRewardedShowPaysAfterTheRewardTimeOnly) {
    // Simulated viewing: the reward is earned after 1 s, the ad closes itself after 2 s.
    Build();
    MainManager::RewardNo = kCountedReward;
    ads->ShowRewarded();
    // The count-down ends at 4 s, the reward is earned at 5 s and the ad closes at 6 s; the last
    // 0.2 s leaves room for the payment.
    Seconds(4.0 + 2.2);
    EXPECT_EQ(payouts, 1);
    EXPECT_EQ(MainManager::RewardNo, 0);

    // Closed by the player before the reward time: nothing.
    MainManager::RewardNo = kCountedReward;
    ads->ShowRewarded();
    // About 0.1 s into the show, well before the reward time of 1 s. payouts must therefore stay
    // at the 1 from the first show.
    Seconds(4.1);
    ASSERT_TRUE(primary->FullScreen());
    EXPECT_TRUE(engine::Services::Get<engine::AdNetworks>().PressClose());
    Seconds(0.5);
    EXPECT_EQ(payouts, 1);
    EXPECT_EQ(MainManager::RewardNo, kCountedReward);
}

// --- The second network's rewarded placement ---

class SecondRewardOrderTest : public AdsFixture {
protected:
    // Same idea as for the primary network: the ad is on screen, a reward is selected, and the
    // negative time stops it from completing by itself, so the tests push the outcome. The asserts
    // confirm that the fallback to the second network really took place.
    void SetUp() override {
        AdsFixture::SetUp();
        primaryConfig.fillRate = 0.0;  // the primary network never has an ad: the second one serves
        secondConfig.completeSeconds = -1.0;
        Build();
        ASSERT_TRUE(ads->isVexaRewardedLoaded);
        MainManager::RewardNo = kCountedReward;
        ads->ShowRewarded();
        Seconds(4.1);
        ASSERT_TRUE(second->FullScreen());
    }
};

struct SecondOrder {
    const char* name;
    std::vector<SecondAdEvent> events;
    int payouts;
};
void PrintTo(const SecondOrder& c, std::ostream* os) {
    *os << c.name;
}

class SecondRewardOrderTableTest : public SecondRewardOrderTest,
                                   public ::testing::WithParamInterface<SecondOrder> {};

TEST_P(SecondRewardOrderTableTest, PaysOnlyForACompletedShowAndOnlyOnce) {
    // Taken after SetUp, so the load made at start-up is not counted as a reload.
    const int loadsBefore = second->LoadCount("Rewarded_Android");
    for (SecondAdEvent e : GetParam().events) {
        second->Push("Rewarded_Android", e);
        Frames(1);
    }
    Seconds(0.2);
    EXPECT_EQ(payouts, GetParam().payouts);
    EXPECT_EQ(MainManager::RewardNo, GetParam().payouts ? 0 : kCountedReward);
    // Every ended show loads the placement again, once.
    EXPECT_EQ(second->LoadCount("Rewarded_Android"), loadsBefore + 1);
}

using E2 = SecondAdEvent;
// This network has no separate event for an earned reward; completion itself pays. Once a show has
// ended in failure, a completion that arrives later finds nothing to pay.
INSTANTIATE_TEST_SUITE_P(
    EventOrders, SecondRewardOrderTableTest,
    ::testing::Values(SecondOrder{"Completed", {E2::ShowStart, E2::ShowCompleted}, 1},
                      SecondOrder{"Skipped", {E2::ShowStart, E2::ShowSkipped}, 0},
                      SecondOrder{"CompletedTwice", {E2::ShowStart, E2::ShowCompleted, E2::ShowCompleted}, 1},
                      SecondOrder{"FailedToShow", {E2::ShowFailure}, 0},
                      SecondOrder{"FailedThenStrayCompletion", {E2::ShowFailure, E2::ShowCompleted}, 0}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
