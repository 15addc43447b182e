// The state-machine animator: parameter hashes, transitions by trigger, bool, float and exit time,
// events once per loop, time modes and the reset on disable.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "animation/Animator.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "services/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using PT = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

/// The rider as the bike will author it.
std::shared_ptr<AnimatorController> RiderController() {
    auto c = std::make_shared<AnimatorController>();
    // Conditions and events refer to parameters and states by name, so a renamed entry must be
    // changed in the lists below too. The order of the states matters as well: the first is where
    // the animator starts.
    c->parameters = {{"Speed", PT::Float}, {"Braking", PT::Bool}, {"Crash", PT::Trigger}, {"Lean", PT::Int}};
    c->states = {{"Idle", "rider_idle", true, 1.0f},    {"Accelerate", "rider_push", true, 0.5f},
                 {"Brake", "rider_brake", true, 0.5f},  {"LeanBack", "rider_lean_back", true, 0.5f},
                 {"Crash", "rider_crash", false, 1.0f}, {"Fallen", "rider_fallen", true, 1.0f}};
    // An empty source name means any state, so Crash can be entered from everywhere. The last
    // entry has no condition and relies on exit time alone: 1.0 means the clip has played through
    // once.
    c->transitions = {
        {"", "Crash", {{Mode::If, "Crash"}}},
        {"Idle", "Accelerate", {{Mode::Greater, "Speed", 0.1f}}},
        {"Accelerate", "Idle", {{Mode::Less, "Speed", 0.1f}}},
        {"Accelerate", "Brake", {{Mode::If, "Braking"}}},
        {"Accelerate", "LeanBack", {{Mode::Equals, "Lean", -1.0f}}},
        {"LeanBack", "Accelerate", {{Mode::NotEqual, "Lean", -1.0f}}},
        {"Brake", "Accelerate", {{Mode::IfNot, "Braking"}}},
        {"Crash", "Fallen", {}, true, 1.0f},
    };
    c->events = {{"Crash", 0.5f, "Thud"}, {"Accelerate", 0.0f, "Step"}};
    return c;
}

class AnimatorTest : public testing_support::EngineFixture {
protected:
    Animator& Make(std::shared_ptr<const AnimatorController> controller) {
        auto& animator = GameObject::Create("rider").AddComponent<Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }
};

TEST(AnimatorHashTest, StringToHashIsFnv1aAndStable) {
    // Published FNV-1a 32-bit vectors: a hash kept in a static must mean the same name in every build.
    const struct {
        const char* text;
        uint32_t hash;
    } cases[] = {{"", 0x811c9dc5u}, {"a", 0xe40c292cu}, {"foobar", 0xbf9cf968u}};
    // The cast compares bit patterns: these hashes all have the top bit set and would be negative
    // in a signed 32-bit int.
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(Animator::StringToHash(c.text)), c.hash) << c.text;
    EXPECT_NE(Animator::StringToHash("Open"), Animator::StringToHash("Close"));
}

TEST_F(AnimatorTest, RiderFollowsParametersTriggersAndExitTime) {
    Animator& a = Make(RiderController());
    // All rows run on one animator, so each starts in the state the row before it left, and their
    // order matters. A row with no action only lets time pass. Crash lasts 1 s: after 0.02 + 0.8 =
    // 0.82 s it still holds, and 0.3 s more takes it past its end into Fallen.
    const struct Step {
        const char* what;
        std::function<void(Animator&)> act;
        double seconds;
        const char* state;
    } steps[] = {
        {"starts in the first state", nullptr, 0.0, "Idle"},
        {"float above the threshold", [](Animator& x) { x.SetFloat("Speed", 3.0f); }, 0.02, "Accelerate"},
        {"int equals", [](Animator& x) { x.SetInteger("Lean", -1); }, 0.02, "LeanBack"},
        {"int no longer equal", [](Animator& x) { x.SetInteger("Lean", 0); }, 0.02, "Accelerate"},
        {"bool set", [](Animator& x) { x.SetBool("Braking", true); }, 0.02, "Brake"},
        {"bool cleared", [](Animator& x) { x.SetBool("Braking", false); }, 0.02, "Accelerate"},
        {"float below the threshold", [](Animator& x) { x.SetFloat("Speed", 0.0f); }, 0.02, "Idle"},
        {"trigger from any state", [](Animator& x) { x.SetTrigger("Crash"); }, 0.02, "Crash"},
        {"no exit before the exit time", nullptr, 0.8, "Crash"},
        {"exit time reached", nullptr, 0.3, "Fallen"},
        {"the trigger was used up", nullptr, 0.5, "Fallen"},
        {"a new trigger crashes again", [](Animator& x) { x.SetTrigger(Animator::StringToHash("Crash")); },
         0.02, "Crash"},
    };
    for (const Step& s : steps) {
        if (s.act) s.act(a);
        // The first row skips this, so it reads the state before a single frame has run.
        if (s.seconds > 0.0) Seconds(s.seconds);
        EXPECT_EQ(a.currentStateName(), s.state) << s.what;
    }
    EXPECT_EQ(a.currentClip(), "rider_crash");
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Crash"));
}

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionCanUseItAndResetClearsIt) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Open", PT::Trigger}};
    c->states = {
        {"Closed", "panel_closed"}, {"Opening", "panel_open", false, 0.25f}, {"Shown", "panel_shown"}};
    c->transitions = {{"Closed", "Opening", {{Mode::If, "Open"}}}, {"Opening", "Shown", {}, true, 1.0f}};
    Animator& a = Make(c);
    // Shown has no outgoing transition, so nothing here can use up the trigger, however long it
    // waits.
    a.Play("Shown");
    a.SetTrigger("Open");
    Seconds(0.5);
    EXPECT_EQ(a.currentStateName(), "Shown") << "no transition from Shown tests the trigger";
    a.Play("Closed");
    Frames(1);
    EXPECT_EQ(a.currentStateName(), "Opening") << "the trigger stayed set until it could be used";
    // Opening lasts 0.25 s and has no condition on its way out, so 0.3 s is enough to reach Shown.
    Seconds(0.3);
    EXPECT_EQ(a.currentStateName(), "Shown");
    a.SetTrigger("Open");
    // Cleared before Closed is entered; otherwise the first frame there would use the trigger, as
    // it did above.
    a.ResetTrigger("Open");
    a.Play("Closed");
    Frames(2);
    EXPECT_EQ(a.currentStateName(), "Closed");
}

TEST_F(AnimatorTest, ExitTimeInsideALoopWaitsForTheNextPass) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Done", PT::Bool}};
    c->states = {{"Spin", "coin_spin", true, 1.0f}, {"Burst", "coin_burst", false, 0.5f}};
    // Needs both the condition and the exit time: Done alone does not end Spin until a loop passes
    // its halfway point.
    c->transitions = {{"Spin", "Burst", {{Mode::If, "Done"}}, true, 0.5f}};
    Animator& a = Make(c);
    Seconds(0.7);
    a.SetBool("Done", true);  // past this loop's 0.5: it must wait for the next loop's
    Seconds(0.5);
    EXPECT_EQ(a.currentStateName(), "Spin");
    // Spin has run 0.7 + 0.5 = 1.2 loops here, short of the next exit point at 1.5. Another 0.35 s
    // brings it to 1.55, past that point.
    Seconds(0.35);
    EXPECT_EQ(a.currentStateName(), "Burst");
}

TEST_F(AnimatorTest, EventsFireOncePerPassAndStopWhenAListenerChangesState) {
    Animator& a = Make(RiderController());
    int steps = 0;
    int thuds = 0;
    a.AddEventListener("Step", [&] { ++steps; });
    a.AddEventListener("Thud", [&] { ++thuds; });
    // Keeps Accelerate from falling back to Idle, which happens when Speed is below 0.1.
    a.SetFloat("Speed", 1.0f);
    a.Play("Accelerate");  // loops every 0.5 s, event at its start
    Seconds(2.1);
    EXPECT_EQ(steps, 5);  // 0, 0.5, 1.0, 1.5, 2.0
    a.Play("Crash");      // does not loop: its event fires once, however long it holds
    Seconds(0.6);
    EXPECT_EQ(thuds, 1);
    // Crash is still the current state at 0.6 s. Play starts it again from the beginning, which is
    // why Thud fires a second time; Animation::Play, by contrast, leaves a clip that is already
    // playing alone.
    a.Play("Crash");
    Seconds(3.0);
    EXPECT_EQ(thuds, 2);

    // Added beside the counting listener, not in place of it. It changes state from inside the
    // update that fired the event, and its choice has to survive that update.
    a.AddEventListener("Thud", [&] { a.Play("Idle"); });
    a.SetFloat("Speed", 0.0f);  // so Idle stays put
    a.Play("Crash");
    Seconds(0.6);
    EXPECT_EQ(a.currentStateName(), "Idle") << "the transition to Fallen must not override the listener";
}

TEST_F(AnimatorTest, UnscaledModeRunsAtTimeScaleZeroNormalModeStandsStill) {
    // Both animators run through the same frames and differ only in updateMode, so any difference
    // comes from the time scale.
    Animator& game = Make(RiderController());
    Animator& menu = Make(RiderController());
    menu.updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::SetTimeScale(0.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(game.GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    EXPECT_NEAR(menu.GetCurrentAnimatorStateInfo().normalizedTime, 0.5f, 0.02f);
    // Speed applies to unscaled time as well: 0.5 + 0.25 * 2 = 1.0.
    menu.speed = 2.0f;
    Seconds(0.25);
    EXPECT_NEAR(menu.GetCurrentAnimatorStateInfo().normalizedTime, 1.0f, 0.02f);
}

TEST_F(AnimatorTest, MistakesAreLoggedOnceAndIgnored) {
    LogCapture capture;
    Animator& a = Make(RiderController());
    // The same mistake twice, to show that a repeat adds no second line to the log.
    a.SetBool("Jump", true);
    a.SetBool("Jump", true);
    a.SetFloat("Braking", 1.0f);
    // Reading a float parameter as a bool gives false instead of converting the number.
    EXPECT_FALSE(a.GetBool("Speed"));
    int jumpLines = 0;
    for (const auto& line : capture.Lines())
        if (line.text.find("Jump") != std::string::npos) ++jumpLines;
    EXPECT_EQ(jumpLines, 1);
    EXPECT_TRUE(capture.ContainsError("'Braking' is a bool, not a float"));
    EXPECT_FALSE(a.GetBool("Braking")) << "a wrongly typed set must not change the value";

    a.Play("Wheelie");
    EXPECT_TRUE(capture.ContainsError("unknown state 'Wheelie'"));
    // A failed Play leaves the current state as it was.
    EXPECT_EQ(a.currentStateName(), "Idle");

    auto broken = std::make_shared<AnimatorController>(*RiderController());
    broken->transitions.push_back({"Idle", "Flying", {}});
    broken->transitions.push_back({"Idle", "Brake", {{Mode::Greater, "Braking", 0.0f}}});
    // Drops the earlier errors, so the matches below can only come from the broken controller. No
    // frame runs after Make, so both mistakes must be reported when the controller is set, not
    // when a transition is first tried.
    capture.Clear();
    Make(broken);
    EXPECT_TRUE(capture.ContainsError("'Idle' -> 'Flying' names an unknown state"));
    EXPECT_TRUE(capture.ContainsError("bool parameter 'Braking' the wrong way"));
}

TEST_F(AnimatorTest, DisablingResetsUnlessAskedToKeepState) {
    for (const bool keep : {false, true}) {
        Animator& a = Make(RiderController());
        a.keepAnimatorStateOnDisable = keep;
        a.SetFloat("Speed", 5.0f);
        Frames(1);
        ASSERT_EQ(a.currentStateName(), "Accelerate");
        // Switched off and on with no frame between, so the reset has to happen in these calls and
        // not in a later update. Without keep, both the state and Speed go back to their start,
        // Idle and 0; with it, Accelerate and 5 remain.
        a.gameObject().SetActive(false);
        a.gameObject().SetActive(true);
        EXPECT_EQ(a.currentStateName(), keep ? "Accelerate" : "Idle") << "keep=" << keep;
        EXPECT_FLOAT_EQ(a.GetFloat("Speed"), keep ? 5.0f : 0.0f) << "keep=" << keep;
    }
}

}  // namespace
