// Delayed calls by name and the fixed-step clock.
#include <gtest/gtest.h>

#include "core/Component.h"
#include "core/Runtime.h"
#include "core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Offers two operations that can be scheduled by name. The lambdas capture `this`, so they may run
// only while the component lives.
class Caller : public Behaviour {
public:
    int calls = 0;
    int ticks = 0;
    // Starts below any real game time, so a value of -1 means "Call" has not run.
    float lastTime = -1.0f;
    Caller() {
        RegisterInvokable("Call", [this] {
            ++calls;
            lastTime = Time::time();
        });
        RegisterInvokable("Tick", [this] { ++ticks; });
    }
};

class InvokeTest : public testing_support::EngineFixture {
protected:
    Caller& caller() {
        // Created on first use and then reused, so all calls in one test reach the same component.
        // The pointer owns nothing and must not be used once the game object is destroyed.
        if (!caller_) caller_ = &GameObject::Create("caller").AddComponent<Caller>();
        return *caller_;
    }
    Caller* caller_ = nullptr;
};

TEST_F(InvokeTest, DelayZeroRunsAtTheNextFrameNotAtOnce) {
    caller().Invoke("Call", 0.0f);
    // Invoke only queues the call, even with no delay; the next frame runs it.
    EXPECT_EQ(caller().calls, 0);
    EXPECT_TRUE(caller().IsInvoking("Call"));
    Frames(1);
    EXPECT_EQ(caller().calls, 1);
    EXPECT_FALSE(caller().IsInvoking("Call"));
}

TEST_F(InvokeTest, DelayRepeatCancelAndTimeScale) {
    caller().Invoke("Call", 2.0f);
    caller().InvokeRepeating("Tick", 1.0f, 0.5f);
    // Stops just short of 2.0, where "Call" and the third tick are both due.
    Seconds(1.9);
    EXPECT_EQ(caller().calls, 0);
    EXPECT_EQ(caller().ticks, 2);  // 1.0, 1.5
    Time::SetTimeScale(0.0f);
    Seconds(3.0);
    EXPECT_EQ(caller().ticks, 2) << "delayed calls stand still at time scale 0";
    Time::SetTimeScale(1.0f);
    // Game time stood at about 1.9 through the pause, so 0.15 more passes 2.0 and the waiting call
    // runs once.
    Seconds(0.15);
    EXPECT_EQ(caller().calls, 1);
    EXPECT_NEAR(caller().lastTime, 2.0f, 0.02f);
    caller().CancelInvoke("Tick");
    // Read after the cancel, because the tick due at 2.0 may already have run; the test cares only
    // that the count stops growing.
    const int ticks = caller().ticks;
    Seconds(2.0);
    EXPECT_EQ(caller().ticks, ticks);
    caller().Invoke("Call", 1.0f);
    caller().InvokeRepeating("Tick", 1.0f, 1.0f);
    // Without a name, CancelInvoke drops both the single call and the repeating one.
    caller().CancelInvoke();
    EXPECT_FALSE(caller().IsInvoking());
}

TEST_F(InvokeTest, SurvivesDeactivationEndsWithComponentUnknownNameLogged) {
    caller().Invoke("Call", 0.5f);
    // Deactivating the object does not cancel calls that are already scheduled.
    caller().gameObject().SetActive(false);
    Seconds(0.6);
    EXPECT_EQ(caller().calls, 1);
    LogCapture capture;
    caller().Invoke("NoSuchOperation", 0.1f);
    EXPECT_TRUE(capture.ContainsError("NoSuchOperation"));
    // A repeat interval of zero is refused, so nothing is left pending.
    caller().InvokeRepeating("Tick", 0.1f, 0.0f);
    EXPECT_FALSE(caller().IsInvoking("Tick"));
    caller().Invoke("Call", 0.5f);
    // `caller()` is not used after this line, as its cached pointer now refers to a destroyed
    // component.
    runtime().Destroy(caller().gameObject());
    Seconds(1.0);  // the pending call dies with its component: nothing runs on freed memory
    SUCCEED();
}

TEST(FixedStepPlan, StepsToRunTable) {
    struct Case {
        double accumulator, fixed;
        int maxSteps;
        int steps;
        double remainder;
    };
    // Each plan takes as many whole steps as fit, up to the cap, and keeps the rest: 0.0333 at
    // 0.02 gives 1 step and leaves 0.0133. With a cap of 5, 1.0 uses 0.1 and leaves 0.9 instead of
    // dropping it. Exact multiples such as 0.06 must give all 3 steps in spite of floating-point
    // rounding, and a zero step length gives none.
    const Case cases[] = {
        {0.0, 0.02, 20, 0, 0.0},   {0.019, 0.02, 20, 0, 0.019},   {0.02, 0.02, 20, 1, 0.0},
        {0.06, 0.02, 20, 3, 0.0},  {0.0333, 0.02, 20, 1, 0.0133}, {1.0, 0.02, 5, 5, 0.9},
        {0.01, 0.002, 20, 5, 0.0}, {0.5, 0.0, 20, 0, 0.5},
    };
    for (const Case& c : cases) {
        auto plan = PlanFixedSteps(c.accumulator, c.fixed, c.maxSteps);
        EXPECT_EQ(plan.steps, c.steps) << c.accumulator << " / " << c.fixed;
        EXPECT_NEAR(plan.remainder, c.remainder, 1e-9);
    }
}

class ClockTest : public testing_support::EngineFixture {};

TEST_F(ClockTest, FixedStepsFollowScaledTimeAndBothClocksAdvance) {
    struct Counter : Behaviour {
        int fixed = 0;
        float fixedDelta = 0;
        void FixedUpdate() override {
            ++fixed;
            fixedDelta = Time::deltaTime();
        }
    };
    auto& c = GameObject::Create("c").AddComponent<Counter>();
    Frames(1);  // Start
    c.fixed = 0;
    Seconds(1.0);
    // 1.0 / 0.02 is 50 steps; one more or less is allowed because a step may fall just outside the
    // measured second.
    EXPECT_NEAR(c.fixed, 50, 1);
    EXPECT_FLOAT_EQ(c.fixedDelta, 0.02f) << "inside FixedUpdate deltaTime is the fixed step";
    // Slow motion: the game sets both itself; fixedDeltaTime is not touched by the scale.
    Time::SetTimeScale(0.1f);
    // Scaled down by the same factor as time, so the rate per real second stays: 1 second at scale
    // 0.1 is 0.1 of game time, and 0.1 / 0.002 is again 50 steps.
    Time::SetFixedDeltaTime(0.002f);
    Seconds(0.5);  // time left in the accumulator from the normal step runs out first
    c.fixed = 0;
    const float before = Time::time();
    const float beforeReal = Time::unscaledTime();
    Seconds(1.0);
    EXPECT_NEAR(c.fixed, 50, 1);
    EXPECT_NEAR(Time::time() - before, 0.1f, 0.005f);
    EXPECT_NEAR(Time::unscaledTime() - beforeReal, 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.002f);
    Time::SetTimeScale(0.0f);
    c.fixed = 0;
    Seconds(1.0);
    EXPECT_EQ(c.fixed, 0) << "no fixed step at time scale 0";
}

TEST_F(ClockTest, LongFrameIsCutToMaximumDeltaTime) {
    runtime().Frame(5.0);
    EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime(), 1e-6);
    // Only the scaled clock is capped; the unscaled delta still reports the full 5 seconds.
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-6);
}

TEST_F(ClockTest, FocusLossFreezesTheGame) {
    struct Watcher : Behaviour {
        int focusLost = 0;
        int updates = 0;
        void OnApplicationFocus(bool has) override { focusLost += has ? 0 : 1; }
        void Update() override { ++updates; }
    };
    auto& w = GameObject::Create("w").AddComponent<Watcher>();
    Frames(2);
    runtime().SetFocus(false);
    // The callback has run by the time SetFocus returns, before any further frame.
    EXPECT_EQ(w.focusLost, 1);
    const float t = Time::time();
    const int updates = w.updates;
    Frames(30);
    // Exact float comparison is intended, since frozen time must not move at all.
    EXPECT_EQ(Time::time(), t);
    EXPECT_EQ(w.updates, updates);
    runtime().SetFocus(true);
    Frames(1);
    // Exactly one update follows, so the 30 frozen frames are not made up for.
    EXPECT_EQ(w.updates, updates + 1);
}

}  // namespace
