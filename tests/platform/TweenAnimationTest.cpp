// The tween authored on an object: nothing until Play, a move by its offset from where the object
// stands then, back and forth with yoyo, one run however often it is played.
#include "animation/TweenAnimation.h"

#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "core/Runtime.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::TweenAnimation;
using engine::Vector3;

class TweenAnimationTest : public testing_support::EngineFixture {
protected:
    TweenAnimation& Tweened(int loops, bool yoyo) {
        GameObject& object = GameObject::Create("Platform");
        object.transform().SetLocalPosition({2.0f, 1.0f, 0.0f});
        auto& tween = object.AddComponent<TweenAnimation>();
        tween.by = {0.0f, 4.0f, 0.0f};
        tween.duration = 1.0f;
        tween.loops = loops;
        tween.yoyo = yoyo;
        tween.ease = engine::Ease::Linear;
        return tween;
    }
    static float Y(const TweenAnimation& tween) { return tween.transform().localPosition().y; }
};

TEST_F(TweenAnimationTest, PlayMovesItByItsOffsetFromWhereItStands) {
    struct Case {
        const char* name;
        int loops;
        bool yoyo;
        float atHalf, atOneAndHalf, atThree;  // y at 0.5 s, 1.5 s and 3 s
        bool playingAtThree;
    };
    const Case cases[] = {
        {"once", 1, false, 3.0f, 5.0f, 5.0f, false},
        {"twice over", 2, false, 3.0f, 3.0f, 5.0f, false},
        {"there and back", 2, true, 3.0f, 3.0f, 1.0f, false},
        {"back and forth for ever", -1, true, 3.0f, 3.0f, 5.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TweenAnimation& tween = Tweened(c.loops, c.yoyo);
        Seconds(0.5);
        EXPECT_FLOAT_EQ(Y(tween), 1.0f) << "not played yet";
        EXPECT_FALSE(tween.HasPlayed());
        tween.Play();
        Seconds(0.5);
        EXPECT_NEAR(Y(tween), c.atHalf, 0.05f);
        tween.Play();  // already running: nothing new
        Seconds(1.0);
        EXPECT_NEAR(Y(tween), c.atOneAndHalf, 0.05f);
        Seconds(1.5);
        EXPECT_NEAR(Y(tween), c.atThree, 0.05f);
        EXPECT_EQ(tween.IsPlaying(), c.playingAtThree);
        engine::Destroy(tween.gameObject());
        Frames(1);
    }
}

}  // namespace
