// Routines: each wait resumes when it should, stop by name, deactivation ends them, nesting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Runtime.h"
#include "core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Runs coroutines owned by a Behaviour through simulated frames, then checks what they recorded
// and whether they are still running. The routines in Host append to events as they pass each
// step, so the vector shows the order in which they were resumed. A test starts a routine under a
// name, advances the clock with Seconds or Frames, and then reads events, IsRunning or the
// captured log. That name is also what stops the routine later.
class Host : public Behaviour {
public:
    std::vector<std::string> events;

    // The wait function is a parameter so that one routine can run on either clock. It is awaited
    // before the event is recorded, so three waits of 1.0 record at about 1, 2 and 3 seconds. The
    // label is taken by value because it must live in the coroutine frame: a reference to the
    // caller's temporary would dangle after the first suspension.
    Routine Ticker(std::string label, WaitFor (*wait)(double), double seconds, int count) {
        for (int i = 0; i < count; ++i) {
            co_await wait(seconds);
            events.push_back(label + std::to_string(i));
        }
    }
    Routine Inner() {
        events.push_back("inner-start");
        co_await Wait(0.5);
        events.push_back("inner-end");
    }
    // Awaiting Inner runs it up to its own wait and holds Outer back until it has finished, so
    // outer-end can only follow inner-end.
    Routine Outer() {
        events.push_back("outer-start");
        co_await Inner();
        events.push_back("outer-end");
    }
    // The wait puts the throw in a later frame, where the caller of StartCoroutine is no longer on
    // the stack to catch it.
    Routine Throws() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
};

class RoutineTest : public testing_support::EngineFixture {
protected:
    // Creates the object on the first call and returns the same component afterwards, so events
    // pile up over a whole test. The pointer is not cleared when the object is destroyed, so
    // host() must not be used after that.
    Host& host() {
        if (!host_) host_ = &GameObject::Create("host").AddComponent<Host>();
        return *host_;
    }
    Host* host_ = nullptr;
};

TEST_F(RoutineTest, RunsSynchronouslyUntilFirstWait) {
    host().StartCoroutine("outer", host().Outer());
    EXPECT_EQ(host().events, (std::vector<std::string>{"outer-start", "inner-start"}));
    Seconds(0.6);
    EXPECT_EQ(host().events,
              (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
    EXPECT_FALSE(host().IsRunning("outer"));
}

TEST_F(RoutineTest, ScaledWaitStandsStillAtTimeScaleZeroButRealtimeTicks) {
    // A count-down in real seconds must tick even while the game is frozen.
    host().StartCoroutine("scaled", host().Ticker("s", &Wait, 1.0, 3));
    host().StartCoroutine("real", host().Ticker("r", &WaitRealtime, 1.0, 3));
    Time::SetTimeScale(0.0f);
    // The extra 0.05 leaves room for the third tick, due at 3 seconds. The scaled routine gains
    // nothing in this time.
    Seconds(3.05);
    EXPECT_EQ(host().events, (std::vector<std::string>{"r0", "r1", "r2"}));
    Time::SetTimeScale(1.0f);
    // The scaled wait still needs its full second here. The realtime routine has used up its three
    // ticks, so the last event can only come from the scaled one.
    Seconds(1.05);
    EXPECT_EQ(host().events.back(), "s0");
}

// Seconds runs in real time, so at half speed 1.9 seconds advance the scaled clock by 0.95, short
// of the wait of 1.0, while 2.05 advance it by 1.025.
TEST_F(RoutineTest, WaitTimingTable) {
    struct Case {
        const char* name;
        float timeScale;
        WaitFor (*wait)(double);
        double seconds;
        double runFor;
        bool resumed;
    };
    const Case cases[] = {
        {"scaled before", 1.0f, &Wait, 1.0, 0.95, false},
        {"scaled after", 1.0f, &Wait, 1.0, 1.05, true},
        {"scaled half speed", 0.5f, &Wait, 1.0, 1.9, false},
        {"scaled half speed done", 0.5f, &Wait, 1.0, 2.05, true},
        {"realtime ignores scale", 0.1f, &WaitRealtime, 1.0, 1.05, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each row starts with empty events, so a routine left waiting by an
        // earlier row cannot affect the result.
        auto& h = GameObject::Create(c.name).AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        h.StartCoroutine("t", h.Ticker("x", c.wait, c.seconds, 1));
        Seconds(c.runFor);
        EXPECT_EQ(!h.events.empty(), c.resumed);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(RoutineTest, NextFrameEndOfFrameAndFixedStep) {
    struct Probe : Behaviour {
        std::vector<std::string> order;
        void Update() override { order.push_back("Update"); }
        void LateUpdate() override { order.push_back("LateUpdate"); }
        void FixedUpdate() override { order.push_back("FixedUpdate"); }
        Routine Steps() {
            co_await NextFrame();
            order.push_back("next-frame");
            co_await EndOfFrame();
            order.push_back("end-of-frame");
            co_await NextFixedStep();
            order.push_back("fixed");
        }
    };
    frameSeconds = 0.02;
    auto& p = GameObject::Create("p").AddComponent<Probe>();
    // One frame runs before the list is cleared, so the expected order starts from an object that
    // has already been through a frame.
    Frames(1);
    p.order.clear();
    // The routine runs to its first wait at once and records nothing. In the first frame it
    // resumes after Update and again after LateUpdate; in the second it resumes after FixedUpdate,
    // ahead of Update.
    p.StartCoroutine("steps", p.Steps());
    Frames(2);
    EXPECT_EQ(p.order,
              (std::vector<std::string>{"FixedUpdate", "Update", "next-frame", "LateUpdate", "end-of-frame",
                                        "FixedUpdate", "fixed", "Update", "LateUpdate"}));
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatName) {
    host().StartCoroutine("a", host().Ticker("a", &Wait, 0.1, 100));
    host().StartCoroutine("b", host().Ticker("b", &Wait, 0.1, 100));
    // Stopped before its first tick is due at 0.1 seconds, so not a single event may carry its
    // label.
    host().StopCoroutine("a");
    Seconds(0.35);
    EXPECT_FALSE(host().IsRunning("a"));
    EXPECT_TRUE(host().IsRunning("b"));
    for (const auto& e : host().events) EXPECT_EQ(e[0], 'b');
}

// Disabling the component leaves its routine ticking, about twice in 0.25 seconds. Deactivating
// the object ends the routine for good: activating it again does not bring it back, so the event
// count must stand still.
TEST_F(RoutineTest, DeactivationEndsRoutinesButDisablingDoesNot) {
    host().StartCoroutine("a", host().Ticker("a", &Wait, 0.1, 100));
    host().SetEnabled(false);
    Seconds(0.25);
    EXPECT_TRUE(host().IsRunning("a"));
    EXPECT_FALSE(host().events.empty());
    host().gameObject().SetActive(false);
    EXPECT_FALSE(host().IsRunning("a"));
    const size_t count = host().events.size();
    host().gameObject().SetActive(true);
    Seconds(0.5);
    EXPECT_EQ(host().events.size(), count);
    // Starting on an inactive object is refused with a log line, not a crash.
    host().gameObject().SetActive(false);
    LogCapture capture;
    // A refused start returns 0, and the error names the routine.
    EXPECT_EQ(host().StartCoroutine("late", host().Ticker("x", &Wait, 0.1, 1)), 0u);
    EXPECT_TRUE(capture.ContainsError("late"));
}

TEST_F(RoutineTest, DestroyedOwnerEndsRoutinesAndExceptionsAreLogged) {
    host().StartCoroutine("a", host().Ticker("a", &Wait, 0.1, 100));
    LogCapture capture;
    host().StartCoroutine("bad", host().Throws());
    Frames(2);
    EXPECT_TRUE(capture.ContainsError("routine failed"));
    EXPECT_FALSE(host().IsRunning("bad"));
    // The ticker has most of its 100 ticks left, so the half second below spans several moments at
    // which it would have been resumed.
    runtime().Destroy(host().gameObject());
    Frames(1);
    Seconds(0.5);  // the frame of the destroyed routine must not be resumed (asan would catch it)
    SUCCEED();
}

// Stopping does not cut the body short at the call. The first increment still happens, the next
// wait is never resumed, and four frames give the second increment ample time to show up if it
// were.
TEST_F(RoutineTest, RoutineStoppingItselfFinishesCleanly) {
    struct SelfStop : Behaviour {
        int after = 0;
        Routine Run() {
            co_await NextFrame();
            StopAllCoroutines();
            ++after;  // runs on to the next wait, as the engines we follow do
            co_await NextFrame();
            ++after;
        }
    };
    auto& s = GameObject::Create("s").AddComponent<SelfStop>();
    s.StartCoroutine("run", s.Run());
    Frames(4);
    EXPECT_EQ(s.after, 1);
    EXPECT_FALSE(s.IsRunning("run"));
}

}  // namespace
