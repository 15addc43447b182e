#pragma once
// A flat level for the level-prop tests, built from props and zones written inline, and a stand-in for
// the player's bike that rides it at a steady speed.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/Layers.h"
#include "content/LevelLoader.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "physics/BoxCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "scenes/LevelProps.h"
#include "scenes/MovingProps.h"
#include "support/PhysicsFixture.h"
#include "support/game/RaceSounds.h"

namespace content {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vector2;

/// Holds its body at a steady speed along x (units/s), as a rider at full throttle on the flat.
class Throttle final : public engine::Behaviour {
public:
    void FixedUpdate() override {
        if (auto* body = GetComponent<Rigidbody2D>()) body->SetVelocity({speed, body->velocity().y});
    }

    float speed = 20.0f;
};

// Flat ground at y 0 from x −20 to 320 between two walls; the start and the finish stand on it.
constexpr std::string_view kFlatGround =
    R"([{"tag": "Ground", "points": [[-20, 20], [-20, 0], [320, 0], [320, 20]]}])";
constexpr float kBikeSpeed = 20.0f;       // units/s
constexpr Vector2 kBikeSize{1.6f, 0.8f};  // units

const std::vector<std::string> kRaceSounds = {"Wood1", "Wood2", "Wood3", "Wood4", "ExplosionSoundGround"};

class LevelPropsScene : public testing_support::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        RegisterLevelProps(engine::Services::Get<LevelObjectFactories>());
        RegisterMovingProps(engine::Services::Get<LevelObjectFactories>());
        NewWorld();
    }

    /// An empty world with the race controller and the race sound player.
    void NewWorld() {
        ClearScene();
        GameObject::Create("GameplayManager").AddComponent<GameplayManager>();
        audio = &testing_support::RaceSoundPlayer(kRaceSounds);
    }

    /// Builds a level of `props` and `zones` (the JSON lists' insides) on `terrain`, with the game's
    /// layer matrix unless `layers` is false.
    GameObject& Load(std::string_view props, std::string_view zones = "",
                     std::string_view terrain = kFlatGround, bool layers = true) {
        std::string text = R"({"format": 1, "name": "Props", "length": 300, "timeLimit": 90,
            "background": {"far": 0, "near": 0}, "start": [0, 2], "checkpoints": [],
            "finish": {"position": [300, 0]}, "terrain": )";
        text.append(terrain).append(R"(, "zones": [)").append(zones);
        text.append(R"(], "props": [)").append(props).append("]}");
        const LevelResult parsed = ParseLevelTemplate(text, "props.json");
        if (!parsed) throw std::runtime_error(parsed.ErrorText());
        if (layers) ConfigureLayerCollisions();
        loaded = parsed.level;
        return engine::Instantiate(LevelLoader::Blueprint(parsed.level, "Level"));
    }

    /// What a respawn does to the level: `level` destroyed and the last one loaded built anew.
    GameObject& Respawn(GameObject& level) {
        level.SetActive(false);
        engine::Destroy(level);
        Frames(1);
        return engine::Instantiate(LevelLoader::Blueprint(loaded, "Level"));
    }

    static GameObject& At(GameObject& root, const std::string& path) {
        engine::Transform* found = root.transform().Find(path);
        if (!found) throw std::runtime_error("missing " + path);
        return found->gameObject();
    }

    /// The stand-in bike: a box tagged "Player" on the bike's layer, standing on the ground at `x` and
    /// held at kBikeSpeed. Upright: it cannot flip over what it hits.
    static Rigidbody2D& Bike(float x) {
        GameObject& bike = GameObject::Create("Bike");
        bike.tag = "Player";
        bike.layer = kPlayerLayer;
        bike.transform().SetPosition(Vector2{x, kBikeSize.y * 0.5f + 0.02f});
        auto& body = bike.AddComponent<Rigidbody2D>();
        body.SetConstraints(engine::RigidbodyConstraints2D::FreezeRotation);
        bike.AddComponent<engine::BoxCollider2D>().SetSize(kBikeSize);
        bike.AddComponent<Throttle>().speed = kBikeSpeed;
        return body;
    }

    /// Runs frames until `done` holds or `seconds` have passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double until = runtime().clock().time + seconds;
        while (!done()) {
            if (runtime().clock().time >= until) return false;
            Frames(1);
        }
        return true;
    }

    double Now() { return runtime().clock().time; }

    GamePlayAudioManager* audio = nullptr;
    std::shared_ptr<const LevelTemplate> loaded;
};

}  // namespace content
