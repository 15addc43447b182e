// Legacy named clips: sampling at times under each wrap mode, speed, events and the colour target.
#include <gtest/gtest.h>

#include "animation/Animation.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "services/Log.h"
#include "support/EngineFixture.h"
#include "ui/Image.h"

using namespace engine;

namespace {

/// x from 0 to 10 over one second, an event at 0.25 s.
AnimationClip Slide(WrapMode wrap) {
    // The curve is a straight line, so x is ten times the clip time: 0.25 s gives 2.5.
    return {"Slide",
            wrap,
            {{AnimatedProperty::LocalPositionX, {{0.0f, 0.0f}, {1.0f, 10.0f}}}},
            {{0.25f, "Mark"}}};
}

class AnimationClipTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        frameSeconds = 0.05;  // whole frames land on the sample times below
    }
    // The clip does not start inside this call but on a later frame, so a test can still clear
    // playAutomatically on the returned component.
    Animation& Make(const AnimationClip& clip) {
        auto& animation = GameObject::Create("coin").AddComponent<Animation>();
        animation.AddClip(clip);
        return animation;
    }
};

TEST_F(AnimationClipTest, SamplesFollowTheWrapMode) {
    // Loop at 1.25 s is 0.25 s into its second pass, so x is 2.5. PingPong at 1.25 s is on its way
    // back at clip time 0.75, so x is 7.5, and at 2.25 s it is going forward again at 0.25. Once
    // and ClampForever both rest at 10, but only Once stops playing.
    const struct Case {
        WrapMode wrap;
        double seconds;
        float x;
        bool playing;
    } cases[] = {
        {WrapMode::Once, 0.5, 5.0f, true},          {WrapMode::Once, 1.5, 10.0f, false},
        {WrapMode::Loop, 0.25, 2.5f, true},         {WrapMode::Loop, 1.25, 2.5f, true},
        {WrapMode::PingPong, 1.25, 7.5f, true},     {WrapMode::PingPong, 2.25, 2.5f, true},
        {WrapMode::ClampForever, 1.5, 10.0f, true}, {WrapMode::ClampForever, 0.75, 7.5f, true},
    };
    for (const Case& c : cases) {
        Animation& a = Make(Slide(c.wrap));  // plays its first clip on start
        Seconds(c.seconds);
        EXPECT_NEAR(a.transform().localPosition().x, c.x, 1e-3f)
            << "wrap " << static_cast<int>(c.wrap) << " at " << c.seconds;
        EXPECT_EQ(a.isPlaying(), c.playing) << "wrap " << static_cast<int>(c.wrap) << " at " << c.seconds;
        runtime().DestroyImmediate(a.gameObject());
    }
}

TEST_F(AnimationClipTest, EventsFireOncePerPassIncludingBackwardsPasses) {
    const struct Case {
        WrapMode wrap;
        double seconds;
        int marks;
    } cases[] = {
        {WrapMode::Once, 3.0, 1},
        {WrapMode::Loop, 2.3, 3},      // 0.25, 1.25, 2.25
        {WrapMode::PingPong, 2.0, 2},  // forward at 0.25, backward at 1.75
    };
    for (const Case& c : cases) {
        Animation& a = Make(Slide(c.wrap));
        int marks = 0;
        a.AddEventListener("Mark", [&] { ++marks; });
        Seconds(c.seconds);
        EXPECT_EQ(marks, c.marks) << "wrap " << static_cast<int>(c.wrap);
        // Destroyed before marks goes out of scope, as the listener holds a reference to it.
        runtime().DestroyImmediate(a.gameObject());
    }
}

TEST_F(AnimationClipTest, PlayStopSpeedAndStateAccess) {
    AnimationClip spin{
        "Spin", WrapMode::Loop, {{AnimatedProperty::RotationZ, {{0.0f, 0.0f}, {2.0f, 360.0f}}}}, {}};
    auto& a = Make(Slide(WrapMode::Once));
    a.AddClip(spin);
    a.playAutomatically = false;
    Seconds(0.2);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(a.transform().localPosition().x, 0.0f);

    ASSERT_TRUE(a.Play("Spin"));
    // At speed 2, half a second moves the clip by 1 s of its 2 s: 180 degrees, normalized time
    // 0.5.
    a["Spin"]->speed = 2.0f;
    Seconds(0.5);
    EXPECT_NEAR(a.transform().localEulerZ(), 180.0f, 1e-2f);
    EXPECT_NEAR(a["Spin"]->normalizedTime(), 0.5f, 1e-4f);
    a.Play("Spin");  // already playing: keeps its time
    // Another 0.05 s at speed 2 adds 0.1 s of clip time, or 18 degrees, giving 198. A restart
    // would have given 18.
    Seconds(0.05);
    EXPECT_NEAR(a.transform().localEulerZ(), 198.0f, 1e-2f);

    a.Play("Slide");
    EXPECT_FALSE(a.IsPlaying("Spin"));
    EXPECT_TRUE(a.IsPlaying("Slide"));
    // Half of a one-second clip is 0.5 s; the next 0.1 s brings it to 0.6 s and x to 6.
    a["Slide"]->SetNormalizedTime(0.5f);
    Seconds(0.1);
    EXPECT_NEAR(a.transform().localPosition().x, 6.0f, 1e-3f);
    // Stop also rewinds the current clip to 0, it does not merely pause it.
    a.Stop();
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(a["Slide"]->time, 0.0f);

    LogCapture capture;
    EXPECT_FALSE(a.Play("Wobble"));
    EXPECT_TRUE(capture.ContainsError("no clip named 'Wobble'"));
    // Looking up an unknown name gives null, so test the result before using it when the name may
    // be missing.
    EXPECT_EQ(a["Wobble"], nullptr);
}

TEST_F(AnimationClipTest, ColourCurvesWriteOnlyTheirChannelsAndRunUnscaledWhenAsked) {
    auto& go = GameObject::Create("flash");
    auto& image = go.AddComponent<Image>();
    image.color = {1.0f, 0.0f, 0.0f, 1.0f};
    auto& a = go.AddComponent<Animation>();
    a.AddClip({"FadeOut", WrapMode::Once, {{AnimatedProperty::ColorA, {{0.0f, 1.0f}, {1.0f, 0.0f}}}}, {}});
    // A Ref reads as empty once its image is destroyed, so both callbacks can test it; a raw
    // pointer would dangle.
    const Ref<Image> target = &image;
    a.SetColorTarget([target] { return target ? target->color : Color{}; },
                     [target](const Color& c) {
                         if (target) target->color = c;
                     });
    a.useUnscaledTime = true;
    Time::SetTimeScale(0.0f);
    Seconds(0.25);
    EXPECT_NEAR(image.color.a, 0.75f, 1e-3f);
    // The setter takes a whole Color although the clip has only an alpha curve, so red and green
    // must come back just as the getter gave them.
    EXPECT_EQ(image.color.r, 1.0f);
    EXPECT_EQ(image.color.g, 0.0f);
    a.useUnscaledTime = false;
    Seconds(0.5);
    EXPECT_NEAR(image.color.a, 0.75f, 1e-3f) << "scaled time stands still at time scale 0";
}

}  // namespace
