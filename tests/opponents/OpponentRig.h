#pragma once
// A small race around computer opponents: the race manager, the camera rig (start point at the
// origin, rank text, enemy boost sound, hit sound players), the HUD's distance read-outs, the level's
// notice board, the player (a marker object, or a real Bike_Controller for the motor-speed checks)
// and opponent bikes built like the templates: body with chassis and sensor, boost children 0 and 1,
// two wheels on wheel joints, three health pips, an emoji bubble and the debris parts.
//
// Gravity is off unless a test wants ground: nothing moves that the test does not move.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "bike/Bike_Body_script.h"
#include "bike/Bike_Controller.h"
#include "bike/CameraFollow2D.h"
#include "bike/Camera_Shake.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "level_objects/BombEffectPooler.h"
#include "opponents/Bike_Controller_enemy.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"
#include "race/GameplayManager.h"
#include "state/PrefKeys.h"
#include "support/PhysicsFixture.h"
#include "ui/Text.h"

namespace opponents_test {

using engine::GameObject;

/// A table case's test name is its `name`.
template <class Case>
std::string CaseName(const testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

/// One opponent bike and its parts.
struct Opponent {
    GameObject* root = nullptr;
    Bike_Controller_enemy* driver = nullptr;
    engine::Rigidbody2D* body = nullptr;
    GameObject* boost[2] = {};
    GameObject* pips[3] = {};
    GameObject* emoji = nullptr;
    GameObject* debris[3] = {};

    bool Alive() const { return engine::ObjectTable::Resolve(rootId) != nullptr; }
    engine::ObjectId rootId;
};

class OpponentFixture : public testing_support::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        engine::Physics2D::SetGravity({0.0f, 0.0f});
    }

    /// The race scene of `mode` with the player at (`playerX`, 0); the race has not started.
    void MakeRace(int mode, float playerX = 0.0f) {
        PrefKeys::Mode.Set(mode);
        runtime().Construct([&] {
            race_ = &GameObject::Create("Race").AddComponent<GameplayManager>();

            GameObject& rigObject = GameObject::Create("CameraRig");
            rig_ = &rigObject.AddComponent<CameraFollow2D>();
            rig_->StartPoint = &GameObject::Create("StartPoint");
            rig_->PlayerPositionText = &GameObject::Create("Rank").AddComponent<engine::Text>();
            rig_->LevelNo = &GameObject::Create("LevelNo").AddComponent<engine::Text>();
            rig_->boostsoundEnemy = &GameObject::Create("EnemyBoostSound");
            rig_->boostsoundEnemy->SetActive(false);
            GameObject& lens = GameObject::Create("MainCamera", &rigObject.transform());
            rig_->Maincam = &lens.AddComponent<engine::Camera>();
            shake_ = &lens.AddComponent<Camera_Shake>();

            GameObject& hudObject = GameObject::Create("Hud");
            hud_ = &hudObject.AddComponent<GamePlay>();
            hud_->DistText1 = &GameObject::Create("AheadReadout");
            hud_->DistText2 = &GameObject::Create("BehindReadout");
            hud_->Distance = &hud_->DistText1->AddComponent<engine::Text>();
            hud_->Distance2 = &hud_->DistText2->AddComponent<engine::Text>();
            hud_->DistText1->SetActive(false);
            hud_->DistText2->SetActive(false);
            hud_->CrushingHUD = &GameObject::Create("CrushingTask");
            GameObject::Create("Icon", &hud_->CrushingHUD->transform());
            crushingCounter_ =
                &GameObject::Create("Counter", &hud_->CrushingHUD->transform()).AddComponent<engine::Text>();
            hud_->CrushingHUD->SetActive(false);

            level_ = &GameObject::Create("Level").AddComponent<LevelManager>();
            level_->VoiceOverText = &GameObject::Create("VoiceOver").AddComponent<engine::Text>();

            player_ = &GameObject::Create("Player");
            player_->tag = "Player";
            player_->transform().SetPosition({playerX, 0.0f, 0.0f});
            race_->playerObject = player_;
        });
        // The camera rig would load a level before its first frame; these tests lay out their own.
        rig_->SetEnabled(false);
        Frames(1);
    }

    /// A player bike controller (its motor speed is what front and rear hits change).
    Bike_Controller& MakePlayerBike() {
        Bike_Controller& bike = player_->AddComponent<Bike_Controller>();
        Frames(1);
        return bike;
    }

    /// An opponent at (`x`, `y`), in the race list; `tune` sets template values before it wakes.
    Opponent MakeOpponent(float x, const std::function<void(Bike_Controller_enemy&)>& tune = {},
                          float y = 0.0f) {
        Opponent o;
        runtime().Construct([&] {
            o.root = &GameObject::Create("OpponentBike");
            o.root->tag = "TrafficOppoBody";
            o.root->transform().SetPosition({x, y, 0.0f});
            engine::Transform& at = o.root->transform();
            for (GameObject*& boost : o.boost) {
                boost = &GameObject::Create("Boost", &at);
                boost->SetActive(false);
            }
            o.body = &o.root->AddComponent<engine::Rigidbody2D>();
            o.root->AddComponent<engine::BoxCollider2D>().SetSize({2.0f, 1.0f});
            auto& sensor = o.root->AddComponent<engine::BoxCollider2D>();
            sensor.SetSize({2.4f, 2.4f});
            sensor.SetIsTrigger(true);

            auto& d = o.root->AddComponent<Bike_Controller_enemy>();
            o.driver = &d;
            d.rb = o.body;
            d.AIlevel = 1;
            d.speed = 20.0f;
            d.accelration = 0.0f;
            d.maxspeed = 160.0f;
            d.F_Tyre = &Wheel(o, "FrontWheel", 1.0f);
            d.R_Tyre = &Wheel(o, "RearWheel", -1.0f);
            d.front_wheel = &d.F_Tyre->connectedBody()->gameObject();
            d.BoostEffect = o.boost[0];
            d.CylinderEffect = &GameObject::Create("CylinderEffect", &at);

            GameObject& bar = GameObject::Create("HealthBar", &at);
            for (int i = 0; i < 3; ++i) {
                o.pips[i] = &GameObject::Create("Pip", &bar.transform());
                d.HealthBar[static_cast<size_t>(i)] = o.pips[i];
            }
            o.emoji = &GameObject::Create("Emoji", &at);
            o.emoji->SetActive(false);
            d.EmojiSprite = o.emoji;
            for (int i = 0; i < 6; ++i) d.Emojis.push_back({.name = "emoji" + std::to_string(i)});
            const char* parts[] = {"FrontWheelDebris", "RearWheelDebris", "BodyDebris"};
            for (int i = 0; i < 3; ++i) {
                o.debris[i] = &GameObject::Create(parts[i], &at);
                o.debris[i]->SetActive(false);
            }
            d.fr_Wheel = o.debris[0];
            d.rr_Wheel = o.debris[1];
            d.BodySprite = o.debris[2];
            if (tune) tune(d);
        });
        o.rootId = o.root->id();
        race_->enemyBike.push_back(o.root);
        return o;
    }

    /// The blast pool with `copies` blasts.
    BombEffectPooler& MakeBlastPool(int copies) {
        BombEffectPooler* pool = nullptr;
        runtime().Construct([&] {
            pool = &GameObject::Create("BlastPool").AddComponent<BombEffectPooler>();
            pool->BombEffect = {"Blast", [](GameObject&) {}};
            pool->TotalBombs = copies;
        });
        Frames(1);
        return *pool;
    }

    /// A trigger tagged `tag` over (`x`, `y`); with `solid`, a solid body touching instead.
    GameObject& MakeToucher(const char* tag, float x, float y = 0.0f, bool trigger = true) {
        GameObject& zone = GameObject::Create(tag);
        zone.tag = tag;
        zone.transform().SetPosition({x, y, 0.0f});
        auto& body = zone.AddComponent<engine::Rigidbody2D>();
        body.SetBodyType(engine::RigidbodyType2D::Kinematic);
        auto& box = zone.AddComponent<engine::BoxCollider2D>();
        box.SetSize({3.0f, 3.0f});
        box.SetIsTrigger(trigger);
        return zone;
    }

    void SetLead(Bike_Controller_enemy& d, float lead) {
        d.CurrentPlayer = 100.0f;
        d.EnemyDistance = 100.0f + lead;
    }

    GameplayManager* race_ = nullptr;
    CameraFollow2D* rig_ = nullptr;
    Camera_Shake* shake_ = nullptr;
    GamePlay* hud_ = nullptr;
    engine::Text* crushingCounter_ = nullptr;
    LevelManager* level_ = nullptr;
    GameObject* player_ = nullptr;

private:
    /// A wheel at `dx` below the body on a wheel joint of the body.
    static engine::WheelJoint2D& Wheel(Opponent& o, const char* name, float dx) {
        const engine::Vector3 at = o.root->transform().position();
        GameObject& wheel = GameObject::Create(name, &o.root->transform());
        wheel.transform().SetPosition({at.x + dx, at.y - 0.8f, 0.0f});
        auto& body = wheel.AddComponent<engine::Rigidbody2D>();
        wheel.AddComponent<engine::CircleCollider2D>();
        auto& joint = o.root->AddComponent<engine::WheelJoint2D>();
        joint.SetConnectedBody(&body);
        joint.SetAnchor({dx, -0.8f});
        return joint;
    }
};

}  // namespace opponents_test
