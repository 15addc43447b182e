// Tweens: easings, time modes, loops, delays, kills, dead targets, sequences and the per-runtime driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "animation/Tween.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Time.h"
#include "services/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The list is kept by hand, so a new ease is covered only once it is added here.
TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    const Ease all[] = {
        Ease::Linear,      Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,
        Ease::OutQuad,     Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic,
        Ease::InQuart,     Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,   Ease::OutQuint,
        Ease::InOutQuint,  Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
        Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
        Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
        Ease::InOutBounce,
    };
    for (Ease e : all) {
        // The tolerance is tight enough to catch a raw exponential curve: 2^(10(t-1)) gives about
        // 0.00098 at t = 0, so the ends need exact handling.
        EXPECT_NEAR(Easing::Evaluate(e, 0.0f), 0.0f, 1e-5f) << "ease " << static_cast<int>(e);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f), 1.0f, 1e-5f) << "ease " << static_cast<int>(e);
        // Without the clamp InQuad, for one, would give 4 here.
        EXPECT_NEAR(Easing::Evaluate(e, 2.0f), 1.0f, 1e-5f) << "progress past the end is clamped";
    }
}

TEST(EasingTest, MidpointsMatchThePennerCurves) {
    // The in-out curves are symmetrical and pass through 0.5 at the middle, so InOutQuad is also
    // checked at a quarter: 2 × 0.25² = 0.125. OutExpo gives 1 - 2^-5 = 0.96875 and InSine gives 1
    // - cos 45°. InBack is negative because it first swings back behind its start.
    const struct {
        Ease ease;
        float t;
        float value;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutQuint, 0.5f, 0.5f},    {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutCirc, 0.5f, 0.5f},     {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutElastic, 0.5f, 0.5f},  {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.value, 1e-5f) << "ease " << static_cast<int>(c.ease);
}

class TweenTest : public testing_support::EngineFixture {
protected:
    // A new object rests at the origin with a scale of 1, and the expected values below are worked
    // out from there.
    Transform& Object(const char* name = "panel") { return GameObject::Create(name).transform(); }
};

TEST_F(TweenTest, ScaleReachesItsEndOnceAndStartsFromTheValueAtItsStart) {
    Transform& t = Object();
    int completions = 0;
    // No Play is needed after creation: the tween runs by itself as frames pass. The setters
    // return the tween, so the end of the chain is the handle to keep.
    auto tween = Tween::Scale(t, 2.0f, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { ++completions; });
    t.SetLocalScale({1.5f, 1.5f, 1.5f});  // before the first frame: the tween starts from here
    // Half way from 1.5 to 2 is 1.75. Had the start been read at creation, when the scale was 1,
    // this would be 1.5.
    Seconds(0.5);
    EXPECT_NEAR(t.localScale().x, 1.75f, 0.01f);
    EXPECT_TRUE(tween->IsPlaying());
    tween->Pause();
    Seconds(0.3);
    EXPECT_NEAR(t.localScale().x, 1.75f, 0.01f) << "paused";
    EXPECT_FALSE(tween->IsPlaying());
    tween->Play();
    // The pause does not count as playing time: 0.5 s before it and 0.6 s now make 1.1 s, enough
    // for the 1 s tween.
    Seconds(0.6);
    EXPECT_EQ(t.localScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(completions, 1);
    // A finished tween is no longer active, yet its handle can still be asked whether it
    // completed.
    EXPECT_FALSE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, IndependentTweensRunAtTimeScaleZeroOthersStandStill) {
    Transform& menu = Object("menu");
    Transform& world = Object("world");
    // SetUpdate(true) puts this tween on unscaled time, as a menu over a stopped game needs. The
    // other one follows the game's time scale.
    Tween::LocalMove(menu, {100.0f, 0.0f}, 1.0f)->SetEase(Ease::Linear)->SetUpdate(true);
    Tween::LocalMove(world, {100.0f, 0.0f}, 1.0f)->SetEase(Ease::Linear);
    Time::SetTimeScale(0.0f);
    Seconds(0.5);
    EXPECT_NEAR(menu.localPosition().x, 50.0f, 1.0f);
    EXPECT_EQ(world.localPosition().x, 0.0f);
    Time::SetTimeScale(0.5f);
    Seconds(1.0);
    EXPECT_NEAR(world.localPosition().x, 50.0f, 1.0f) << "half speed for a second";
}

TEST_F(TweenTest, LoopsYoyoReturnRestartRepeatsIncrementalContinues) {
    // Each pass takes 0.5 s, so 0.75 s is the middle of the second. Yoyo is then on its way back
    // from 10, Restart is on its way from 0 again, and both stand at 5; only the end tells them
    // apart. Incremental goes on from 10 to 20 and stands at 15.
    const struct Case {
        LoopType type;
        int loops;
        float atHalfOfSecondLoop;
        float atEnd;
    } cases[] = {
        {LoopType::Yoyo, 2, 5.0f, 0.0f},
        {LoopType::Restart, 2, 5.0f, 10.0f},
        {LoopType::Incremental, 3, 15.0f, 30.0f},
    };
    for (const Case& c : cases) {
        Transform& t = Object();
        int steps = 0;
        Tween::LocalMove(t, {10.0f, 0.0f}, 0.5f)
            ->SetEase(Ease::Linear)
            ->SetLoops(c.loops, c.type)
            ->OnStepComplete([&] { ++steps; });
        Seconds(0.75);
        // The object moves 20 units a second, so the tolerance allows for 0.02 s of frame
        // rounding.
        EXPECT_NEAR(t.localPosition().x, c.atHalfOfSecondLoop, 0.4f)
            << "loop type " << static_cast<int>(c.type);
        // In total this is 0.75 s more than the loops need, so the end value must hold after the
        // last pass.
        Seconds(0.5 * c.loops);
        EXPECT_NEAR(t.localPosition().x, c.atEnd, 1e-4f) << "loop type " << static_cast<int>(c.type);
        // The last pass counts as a step too.
        EXPECT_EQ(steps, c.loops);
    }
}

TEST_F(TweenTest, EndlessLoopsAndDelay) {
    Transform& t = Object();
    auto endless = Tween::LocalRotateZ(t, 360.0f, 0.5f)->SetEase(Ease::Linear)->SetLoops(-1);
    Seconds(10.0);
    EXPECT_TRUE(endless->IsPlaying());
    // Ten seconds hold 20 turns of 0.5 s. The end falls right on a loop boundary, so one turn
    // either way is allowed.
    EXPECT_NEAR(endless->CompletedLoops(), 20, 1);
    // Duration() includes the loops, so endless loops make it infinite.
    EXPECT_EQ(endless->Duration(), std::numeric_limits<float>::infinity());

    Transform& late = Object("late");
    auto delayed = Tween::Scale(late, 3.0f, 0.5f)->SetDelay(0.5f)->SetEase(Ease::Linear);
    Seconds(0.3);
    late.SetLocalScale({2.0f, 2.0f, 2.0f});  // still waiting: the start is read after the delay
    // This makes 0.75 s, of which the delay took 0.5 s. The tween is half way from 2 to 3; from
    // the scale at creation it would be at 2.
    Seconds(0.45);
    EXPECT_NEAR(late.localScale().x, 2.5f, 0.05f);
}

TEST_F(TweenTest, KillByTargetCompletesOnlyWhenAsked) {
    Transform& a = Object("a");
    Transform& b = Object("b");
    std::vector<std::string> done;
    Tween::Scale(a, 2.0f, 1.0f)->OnComplete([&] { done.push_back("a scale"); });
    Tween::LocalMove(a, {5.0f, 0.0f}, 1.0f)->OnComplete([&] { done.push_back("a move"); });
    auto onB = Tween::Scale(b, 2.0f, 1.0f)->OnComplete([&] { done.push_back("b scale"); });
    Seconds(0.2);
    EXPECT_TRUE(Tween::IsTweening(a));
    // Kill by target returns how many tweens it ended: the scale and the move of a, but not the
    // one on b.
    EXPECT_EQ(Tween::Kill(a), 2);
    const Vector3 frozen = a.localScale();
    Seconds(0.2);
    EXPECT_EQ(a.localScale(), frozen);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_TRUE(onB->IsPlaying());
    EXPECT_TRUE(done.empty()) << "a plain kill calls no OnComplete";

    // With true the tween jumps to its end value and calls OnComplete, though it had run for only
    // 0.4 s of its 1 s.
    EXPECT_EQ(Tween::Kill(b, true), 1);
    EXPECT_EQ(b.localScale().x, 2.0f);
    EXPECT_EQ(done, (std::vector<std::string>{"b scale"}));
    // The tween on b was the last one left, so there is nothing more to kill.
    EXPECT_EQ(Tween::KillAll(), 0);
}

TEST_F(TweenTest, TweensOfADestroyedTargetEndSilently) {
    GameObject& coin = GameObject::Create("coin");
    bool completed = false;
    auto scale = Tween::Scale(coin.transform(), 2.0f, 1.0f)->OnComplete([&] { completed = true; });
    // A float tween tied to a component by SetTarget, its setter reaching into that component.
    struct Counter : Behaviour {
        float value = 0.0f;
    };
    auto& counter = coin.AddComponent<Counter>();
    Counter* raw = &counter;
    // Tween::To knows just two functions, and raw does not keep the counter alive. SetTarget is
    // what ties the tween to the component's life; without it the setter would go on writing
    // through a dangling pointer.
    auto value = Tween::To([raw] { return raw->value; }, [raw](float v) { raw->value = v; }, 10.0f, 1.0f)
                     ->SetTarget(counter);
    Seconds(0.2);
    runtime().Destroy(coin);
    // The tweens had 0.8 s left, so either would have completed by now if it had outlived the
    // coin.
    Seconds(1.5);
    EXPECT_FALSE(scale->IsActive());
    EXPECT_FALSE(value->IsActive());
    EXPECT_FALSE(completed);
    scale->Kill(true);  // a handle kept past its target's death stays harmless
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, SequencePlaysItsPartsInOrderAndLoops) {
    Transform& t = Object();
    std::vector<std::string> order;
    // The returned callback copies the pointer to the label, which is a string literal and
    // outlives this call. A reference to the parameter would dangle as soon as note returns.
    auto note = [&](const char* what) { return [&order, what] { order.push_back(what); }; };
    auto seq = Tween::Sequence();
    // One pass runs like this: growing from 0 to 0.2 s, the callback at 0.2, shrinking from 0.2 to
    // 0.4 with the joined move from 0.2 to 0.3, then the interval up to 0.6 and "end". Insert
    // takes an absolute time and does not lengthen the pass: the turn runs from 0.05 to 0.15.
    seq->Append(Tween::Scale(t, 2.0f, 0.2f)->OnComplete(note("grown")))
        ->AppendCallback(note("callback"))
        ->Append(Tween::Scale(t, 1.0f, 0.2f)->OnComplete(note("shrunk")))
        ->Join(Tween::LocalMove(t, {0.0f, 30.0f}, 0.1f)->OnComplete(note("moved")))
        ->AppendInterval(0.2f)
        ->AppendCallback(note("end"))
        ->Insert(0.05f, Tween::LocalRotateZ(t, 90.0f, 0.1f)->OnComplete(note("turned")));
    seq->SetLoops(2)->OnStepComplete(note("loop"))->OnComplete(note("done"));
    // False leaves the loops out; the two passes together take 1.2 s.
    EXPECT_NEAR(seq->Duration(false), 0.6f, 1e-6f);

    Seconds(0.1);
    EXPECT_NEAR(t.localScale().x, 1.75f, 0.01f);  // OutQuad, half way to 2
    Seconds(0.2);
    // At 0.3 s the shrinking from 2 to 1 is half way in time and, with OutQuad, three quarters in
    // value: 2 - 0.75 = 1.25.
    EXPECT_NEAR(t.localScale().x, 1.25f, 0.02f) << "the second scale starts from where the first ended";
    // At 0.41 s the sequence is inside its interval, where nothing moves, so the values can be
    // compared exactly.
    Seconds(0.11);
    EXPECT_EQ(t.localScale().x, 1.0f);
    EXPECT_EQ(t.localPosition().y, 30.0f);
    Seconds(1.0);
    // The order follows the times on the timeline, not the order of the calls: the turn was added
    // last but ends first. "loop" closes each pass, and "done" comes once, after the second.
    const std::vector<std::string> pass = {"turned", "grown", "callback", "moved", "shrunk", "end", "loop"};
    std::vector<std::string> expected = pass;
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back("done");
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, YoyoSequenceComesBackAndMisuseIsRefused) {
    Transform& t = Object();
    auto seq = Tween::Sequence();
    seq->Append(Tween::LocalMove(t, {10.0f, 0.0f}, 0.2f)->SetEase(Ease::Linear))
        ->Append(Tween::LocalMove(t, {10.0f, 10.0f}, 0.2f)->SetEase(Ease::Linear));
    seq->SetLoops(2, LoopType::Yoyo);
    // The seconds are steps, so the checks fall at 0.3, 0.5, 0.7 and 0.85 s, with 0.4 s to a pass.
    // At 0.5 s the way back has half undone the second move, hence (10, 5) again. At 0.7 s that
    // move is fully undone and the first one is half undone.
    const struct {
        double seconds;
        float x;
        float y;
    } checks[] = {{0.3, 10.0f, 5.0f}, {0.2, 10.0f, 5.0f}, {0.2, 5.0f, 0.0f}, {0.15, 0.0f, 0.0f}};
    double at = 0.0;
    for (const auto& c : checks) {
        Seconds(c.seconds);
        at += c.seconds;
        EXPECT_NEAR(t.localPosition().x, c.x, 0.2f) << "at " << at;
        EXPECT_NEAR(t.localPosition().y, c.y, 0.2f) << "at " << at;
    }
    EXPECT_EQ(t.localPosition(), Vector3{}) << "back exactly where it started";
    EXPECT_TRUE(seq->IsComplete());

    LogCapture capture;
    auto started = Tween::Scale(t, 2.0f, 1.0f);
    // One frame is enough to start the tween, which makes it too late to put it into a sequence.
    Frames(1);
    auto late = Tween::Sequence();
    // A refused Append still returns the sequence, so the chain goes on to the second misuse.
    late->Append(started)->Append(late);
    EXPECT_TRUE(capture.ContainsError("the tween has already started"));
    EXPECT_TRUE(capture.ContainsError("a sequence cannot hold itself"));
    EXPECT_TRUE(started->IsPlaying()) << "a refused tween keeps running on its own";
}

TEST_F(TweenTest, PunchReturnsToRestAndAThrowingCallbackIsLogged) {
    Transform& t = Object();
    float peak = 1.0f;
    Tween::PunchScale(t, {0.2f, 0.2f, 0.0f}, 0.5f, 4, 1.0f)->OnComplete([] {
        throw std::runtime_error("boom");
    });
    LogCapture capture;
    // The scale is sampled after each frame because the peak lies somewhere inside the punch,
    // while the end shows only the rest scale.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        peak = std::max(peak, t.localScale().x);
    }
    EXPECT_GT(peak, 1.1f);
    // The target is back at exact rest even though the callback threw.
    EXPECT_EQ(t.localScale(), (Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(capture.ContainsError("boom"));
}

// This is a plain TEST without the fixture, since it needs to create and destroy its own runtimes.
TEST(TweenRuntimeTest, EachRuntimeGetsItsOwnDriver) {
    // The runtime of the first round is gone when the second begins. A driver held over from it
    // would leave the second tween standing still.
    for (int round = 0; round < 2; ++round) {
        Runtime runtime;
        Transform& t = GameObject::Create("panel").transform();
        auto tween = Tween::Scale(t, 2.0f, 0.1f);
        runtime.RunFor(0.2, 1.0 / 60.0);
        EXPECT_EQ(t.localScale().x, 2.0f) << "round " << round;
        EXPECT_TRUE(tween->IsComplete()) << "round " << round;
    }
}

}  // namespace
