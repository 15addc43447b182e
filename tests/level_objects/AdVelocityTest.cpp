// Props moved by the bike body's push-zone flags: how each flag moves the prop, when it is cleared,
// the self-raising prop that goes, and the "freezeRigid" stop.
#include "level_objects/AdVelocity.h"

#include <gtest/gtest.h>

#include <functional>

#include "LevelObjectsScene.h"
#include "bike/Bike_Body_script.h"
#include "physics/BoxCollider2D.h"
#include "physics/Rigidbody2D.h"

namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;

class AdVelocityTest : public level_objects_test::LevelObjectsScene {
protected:
    /// The bike body (flags clear), and a weightless prop at (0, 0) turned `eulerZ` degrees.
    AdVelocity& Prop(float eulerZ = 0.0f, const std::function<void(AdVelocity&)>& configure = {}) {
        body = &GameObject::Create("BikeBody").AddComponent<Bike_Body_script>();
        Frames(1);
        GameObject& object = GameObject::Create("Pushed");
        object.transform().SetEulerZ(eulerZ);
        object.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
        object.AddComponent<engine::BoxCollider2D>();
        auto& prop = object.AddComponent<AdVelocity>();
        if (configure) configure(prop);
        return prop;
    }
    static Vector2 At(const AdVelocity& prop) {
        const engine::Vector3 p = prop.transform().position();
        return {p.x, p.y};
    }

    Bike_Body_script* body = nullptr;
};

TEST_F(AdVelocityTest, EachFlagMovesThePropItsWayForItsTime) {
    struct Case {
        const char* name;
        bool Bike_Body_script::*flag;
        float eulerZ;
        Vector2 afterOneSecond;  // where the prop is (units), within a step's travel
        bool clearedBy4s;        // the flag is cleared by its delayed call
    };
    const Case cases[] = {
        {"adforcebool flings it at (50, -50)", &Bike_Body_script::adforcebool, 0.0f, {50.0f, -50.0f}, true},
        {"adforceArrowBool slides it along its own x",
         &Bike_Body_script::adforceArrowBool,
         90.0f,
         {0.0f, 120.0f},
         false},
        {"movetransform slides it slowly", &Bike_Body_script::movetransform, 0.0f, {12.0f, 0.0f}, false},
        {"moveup raises it for 0.63 s", &Bike_Body_script::moveup, 0.0f, {0.0f, 30.0f * 0.63f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdVelocity& prop = Prop(c.eulerZ);
        body->*c.flag = true;
        Seconds(1.0);
        const Vector2 at = At(prop);
        const float slack = 2.5f;  // a couple of steps of the fastest push
        EXPECT_NEAR(at.x, c.afterOneSecond.x, slack);
        EXPECT_NEAR(at.y, c.afterOneSecond.y, slack);
        Seconds(3.0);
        EXPECT_EQ(!(body->*c.flag), c.clearedBy4s);
        ClearProps();
    }
}

TEST_F(AdVelocityTest, APropWithAfterEffectRisesAndIsGoneThreeSecondsLater) {
    for (bool down : {false, true}) {
        SCOPED_TRACE(down ? "with downObj it stays put" : "it rises");
        AdVelocity& prop = Prop(0.0f, [&](AdVelocity& p) {
            p.AfterEffect = true;
            p.downObj = down;
        });
        const engine::Ref<GameObject> object(prop.gameObject());
        Seconds(1.0);
        EXPECT_NEAR(At(prop).y, down ? 0.0f : 30.0f, 1.0f);
        Seconds(1.8);
        EXPECT_TRUE(object);
        Seconds(0.5);
        EXPECT_FALSE(object);
        ClearProps();
    }
}

TEST_F(AdVelocityTest, AFreezeRigidObjectStopsTheSlidesButNotTheFling) {
    AdVelocity& prop = Prop();
    body->adforceArrowBool = body->movetransform = body->adforcebool = true;
    prop.OnTriggerEnter2D(*Box("Stop", "freezeRigid", {500.0f, 500.0f}).GetComponent<engine::Collider2D>());
    EXPECT_FALSE(body->adforceArrowBool);
    EXPECT_FALSE(body->movetransform);
    EXPECT_TRUE(body->adforcebool);
}

}  // namespace
