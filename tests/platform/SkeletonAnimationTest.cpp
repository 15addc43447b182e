// Skeletal-animation state: completion under the three time scales, queues, event order, re-entrant
// listeners, skins, unknown names and the pose handed to the renderer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animation/SkeletonAnimation.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "services/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The lengths set the timings that the tests count on: a wheelie ends after 0.5 s, a crash after 2
// s. The data is const and held by a shared pointer, so a skeleton reads it without changing it.
std::shared_ptr<const SkeletonData> RiderData() {
    auto data = std::make_shared<SkeletonData>();
    data->name = "rider";
    data->animations = {{"idle", 1.0f}, {"wheelie", 0.5f}, {"crash", 2.0f}};
    data->skins = {"red", "blue"};
    return data;
}

class SkeletonAnimationTest : public testing_support::EngineFixture {
protected:
    // The reference points into a component of the new object and is good until that object is
    // destroyed. The skin is "red" from the start, so that a refused skin change can be told from
    // an accepted one.
    SkeletonAnimation& Make() {
        auto& skeleton = GameObject::Create("rider").AddComponent<SkeletonAnimation>();
        skeleton.Initialize(RiderData(), "red");
        return skeleton;
    }
    /// Records "<event> <animation>" for every event of the state.
    void Journal(AnimationState& state) {
        // These listeners hang on the state, not on one entry, so the journal sees events of
        // whichever animation is playing, in the order they fire.
        state.Start.push_back([this](TrackEntry& e) { journal.push_back("start " + e.animationName()); });
        state.End.push_back([this](TrackEntry& e) { journal.push_back("end " + e.animationName()); });
        state.Complete.push_back(
            [this](TrackEntry& e) { journal.push_back("complete " + e.animationName()); });
    }
    std::vector<std::string> journal;
};

TEST_F(SkeletonAnimationTest, CompletionsCountLoopsUnderEveryTimeScale) {
    // The three scales multiply. With an entry scale of 2, 1.05 s become 2.1 s of track time, or
    // four loops of 0.5 s; a state scale of 0.5 gives 0.525 s, or one. A zero anywhere stops the
    // count. The odd 0.05 s puts the end clear of a loop boundary, where a rounding error could
    // cost a completion.
    const struct Case {
        float component;
        float state;
        float entry;
        int completes;  // a 0.5 s loop over 1.05 s of game time
    } cases[] = {
        {1.0f, 1.0f, 1.0f, 2}, {1.0f, 1.0f, 2.0f, 4}, {1.0f, 0.5f, 1.0f, 1},
        {2.0f, 1.0f, 0.5f, 2}, {1.0f, 1.0f, 0.0f, 0}, {0.0f, 1.0f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SkeletonAnimation& s = Make();
        s.timeScale = c.component;
        s.state().timeScale = c.state;
        auto entry = s.state().SetAnimation(0, "wheelie", true);
        ASSERT_NE(entry, nullptr);
        // The entry exists only once SetAnimation returns it. No frame has run since then, so the
        // whole time is played at this scale.
        entry->timeScale = c.entry;
        int callbacks = 0;
        entry->Complete.push_back([&](TrackEntry&) { ++callbacks; });
        Seconds(1.05);
        EXPECT_EQ(callbacks, c.completes) << c.component << " " << c.state << " " << c.entry;
        EXPECT_EQ(entry->completeCount(), c.completes);
        // The listener holds a reference to this round's counter, so the object has to go before
        // the round ends.
        runtime().DestroyImmediate(s.gameObject());
    }
}

TEST_F(SkeletonAnimationTest, GameTimeScaleSlowsItAndAOnceAnimationHoldsItsLastPose) {
    SkeletonAnimation& s = Make();
    auto crash = s.state().SetAnimation(0, "crash", false);
    Time::SetTimeScale(0.5f);
    Seconds(3.0);  // 1.5 s of game time
    EXPECT_FALSE(crash->IsComplete());
    EXPECT_NEAR(s.skeleton().pose().time, 1.5f, 0.02f);
    // At half speed this adds 1 s, which makes 2.5 s of game time, past the 2 s of the crash.
    Seconds(2.0);
    EXPECT_TRUE(crash->IsComplete());
    EXPECT_EQ(crash->completeCount(), 1);
    EXPECT_EQ(s.state().GetCurrent(0), crash) << "a finished animation stays current, holding its end";
    EXPECT_EQ(s.skeleton().pose().animation, "crash");
    // The pose time stops at the animation's length instead of running on to 2.5.
    EXPECT_FLOAT_EQ(s.skeleton().pose().time, 2.0f);
}

TEST_F(SkeletonAnimationTest, QueuedAnimationFollowsInOrderOfEvents) {
    SkeletonAnimation& s = Make();
    Journal(s.state());
    s.state().SetAnimation(0, "wheelie", false);
    auto idle = s.state().AddAnimation(0, "idle", true, 0.0f);
    EXPECT_FLOAT_EQ(idle->delay, 0.5f) << "a delay of 0 queues it at the end of the wheelie";
    // The first check falls just before the switch at 0.5 s, the next one 0.05 s after it.
    Seconds(0.45);
    EXPECT_EQ(s.AnimationName(), "wheelie");
    Seconds(0.1);
    EXPECT_EQ(s.AnimationName(), "idle");
    EXPECT_NEAR(idle->trackTime, 0.05f, 0.02f) << "the time past the switch carries over";
    // Complete comes before End, and the old entry ends before the new one starts.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start wheelie", "complete wheelie", "end wheelie", "start idle"}));

    // A positive delay counts from the previous entry's start; on an empty track it waits.
    auto blink = s.state().AddAnimation(1, "wheelie", false, 0.3f);
    // The entry has waited 0.2 s of its 0.3 s here. After the next 0.15 s it is about 0.05 s into
    // its 0.5 s and so still playing.
    Seconds(0.2);
    EXPECT_GT(blink->delay, 0.0f);
    EXPECT_EQ(s.skeleton().pose().animation, "idle") << "a waiting entry is not shown";
    Seconds(0.15);
    EXPECT_EQ(s.skeleton().pose().animation, "wheelie") << "the higher track wins";
}

TEST_F(SkeletonAnimationTest, ListenersMaySetAnimationsAndAreDroppedAfterEnd) {
    SkeletonAnimation& s = Make();
    Journal(s.state());
    auto wheelie = s.state().SetAnimation(0, "wheelie", false);
    // The entry is replaced from inside its own Complete event. The journal below still has to
    // show "complete wheelie" ahead of "end wheelie", so the replacement must not overtake the
    // event being reported.
    wheelie->Complete.push_back([&](TrackEntry&) { s.state().SetAnimation(0, "crash", false); });
    Seconds(0.6);
    EXPECT_EQ(s.AnimationName(), "crash");
    EXPECT_EQ(journal,
              (std::vector<std::string>{"start wheelie", "complete wheelie", "end wheelie", "start crash"}));
    EXPECT_TRUE(wheelie->Complete.empty()) << "an ended entry lets go of its listeners";

    journal.clear();
    // The crash is far from its 2 s, so clearing brings an End without a Complete.
    s.state().ClearTracks();
    EXPECT_EQ(journal, (std::vector<std::string>{"end crash"}));
    EXPECT_EQ(s.state().GetCurrent(0), nullptr);
    EXPECT_EQ(s.skeleton().pose().animation, "crash") << "clearing keeps the last pose";
    s.skeleton().SetToSetupPose();
    EXPECT_TRUE(s.skeleton().pose().animation.empty());
}

TEST_F(SkeletonAnimationTest, AnimationNamePropertySkinsAndUnknownNames) {
    SkeletonAnimation& s = Make();
    EXPECT_EQ(s.skeleton().skinName(), "red");
    s.SetAnimationName("idle");
    Seconds(0.3);
    // A restart would put the track time back to about 0, which the 0.3 below rules out.
    s.SetAnimationName("idle");  // the same name keeps playing instead of restarting
    EXPECT_NEAR(s.state().GetCurrent(0)->trackTime, 0.3f, 0.02f);
    s.SetAnimationName("");
    EXPECT_EQ(s.AnimationName(), "");

    // The capture has to exist before the refused calls, or their errors would not be in it.
    LogCapture capture;
    EXPECT_EQ(s.state().SetAnimation(0, "backflip", true), nullptr);
    EXPECT_TRUE(capture.ContainsError("skeleton 'rider' has no animation 'backflip'"));
    // The name is a known one here, so the track number alone is the reason for the refusal.
    EXPECT_EQ(s.state().AddAnimation(99, "idle", true, 0.0f), nullptr);
    EXPECT_TRUE(capture.ContainsError("track 99 is out of range"));
    EXPECT_FALSE(s.skeleton().SetSkin("gold"));
    EXPECT_TRUE(capture.ContainsError("has no skin 'gold'"));
    EXPECT_EQ(s.skeleton().skinName(), "red");
    EXPECT_TRUE(s.skeleton().SetSkin("blue"));
    // "default" is accepted although RiderData does not list it.
    EXPECT_TRUE(s.skeleton().SetSkin("default"));
}

}  // namespace
