#include "scenes/LevelProps.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "animation/Animator.h"
#include "content/Layers.h"
#include "content/ObjectTree.h"
#include "core/GameObject.h"
#include "level_objects/Breakable_wood.h"
#include "level_objects/ReleaseWhenPassed.h"
#include "level_objects/Roller.h"
#include "level_objects/SetFalse.h"
#include "level_objects/Wood_Destroy.h"
#include "level_objects/shaterObjects.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "scenes/BikeParts.h"
#include "scenes/PropParams.h"
#include "state/LevelKinds.h"
#include "state/Tags.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Json;
using engine::Vector2;

constexpr size_t kMaxPieces = 64;
constexpr float kMinPieceSize = 0.01f;
constexpr float kMaxPieceSize = 50.0f;
constexpr float kMaxPieceOffset = 100.0f;
// A spawner's opponent may stand anywhere near it: ahead of the bike, or at the start line.
constexpr float kMaxSpawnOffset = 200.0f;
constexpr int kMaxOpponentIndex = 63;
constexpr float kMineRestRadius = 0.2f;

constexpr std::string_view kPlankBrokenEvent = "Broken";

std::shared_ptr<const engine::AnimatorController> PlankBreakController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->states = {{std::string(kPlankBreakState), "plank_break", false, kPlankBreakSeconds}};
        c->events = {{std::string(kPlankBreakState), 1.0f, std::string(kPlankBrokenEvent)}};
        return c;
    }();
    return controller;
}

/// A kinematic plank with its (disabled) breaking animator; a breaker or a roller sets it going, and
/// the plank is gone when the animation ends, so broken wood does not pile up in the bike's way.
void MakePlank(GameObject& plank, float mass) {
    auto& body = plank.AddComponent<engine::Rigidbody2D>();
    body.SetMass(mass);
    body.SetIsKinematic(true);
    auto& animator = plank.AddComponent<engine::Animator>();
    animator.SetController(PlankBreakController());
    animator.AddEventListener(std::string(kPlankBrokenEvent), [&plank] { plank.SetActive(false); });
    animator.SetEnabled(false);
}

// The shattered crate: four quarters thrown up and apart, and for a fruit crate its fruit as well.
struct Fragment {
    Vector2 at;        // share of the crate's size from its centre
    Vector2 velocity;  // units/s
    float spin;        // degrees/s
};
constexpr Fragment kQuarters[] = {{{-0.25f, 0.25f}, {-2.5f, 5.0f}, 240.0f},
                                  {{0.25f, 0.25f}, {2.5f, 5.5f}, -200.0f},
                                  {{-0.25f, -0.25f}, {-1.5f, 3.0f}, 160.0f},
                                  {{0.25f, -0.25f}, {1.5f, 3.5f}, -260.0f}};
constexpr Fragment kFruit[] = {{{-0.1f, 0.1f}, {-1.0f, 6.5f}, 0.0f},
                               {{0.15f, 0.0f}, {1.2f, 6.0f}, 0.0f},
                               {{0.0f, 0.2f}, {0.2f, 7.0f}, 0.0f}};
constexpr float kFragmentMass = 0.08f;

Vector2 Times(Vector2 share, Vector2 size) {
    return {share.x * size.x, share.y * size.y};
}

void Throw(GameObject& piece, const Fragment& fragment) {
    piece.layer = kDebrisLayer;
    auto& body = piece.AddComponent<engine::Rigidbody2D>();
    body.SetMass(kFragmentMass);
    body.SetVelocity(fragment.velocity);
    body.SetAngularVelocity(fragment.spin);
}

engine::Template CrateShards(Vector2 size, bool fruit) {
    return {"CrateShards", [size, fruit](GameObject& root) {
                for (size_t i = 0; i < std::size(kQuarters); ++i) {
                    const Fragment& quarter = kQuarters[i];
                    GameObject& shard = Child(root, fmt::format("Shard {}", i), Times(quarter.at, size));
                    shard.AddComponent<engine::BoxCollider2D>().SetSize(size * 0.45f);
                    Throw(shard, quarter);
                }
                if (!fruit) return;
                for (size_t i = 0; i < std::size(kFruit); ++i) {
                    GameObject& apple = Child(root, fmt::format("Fruit {}", i), Times(kFruit[i].at, size));
                    apple.AddComponent<engine::CircleCollider2D>().SetRadius(0.18f * size.x);
                    Throw(apple, kFruit[i]);
                }
            }};
}

void DressCrate(GameObject& object, const Json& params) {
    const auto& box = Need<engine::BoxCollider2D>(object, "solid box");
    if (box.isTrigger()) Fail("a crate's box must be solid");
    const Params read(params);
    const bool fruit = read.Flag("fruit", false);
    const bool grounded = read.Flag("grounded", true);
    read.Check();
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.SetMass(kCrateMass);
    auto& crate = object.AddComponent<shaterObjects>();
    crate.Fruits = fruit;
    crate.isGrounded = grounded;
    crate.brakableObject = CrateShards(box.size(), fruit);
    // The name picks the look: a fruit crate is drawn with its fruit.
    if (fruit) object.name = "Fruit" + object.name;
}

struct PieceBox {
    Vector2 at, size;
};

/// params.pieces: 1 to kMaxPieces boxes [dx, dy, width, height].
std::vector<PieceBox> Pieces(const Params& params) {
    std::vector<PieceBox> boxes;
    const auto pieces = params.root().Member("pieces", engine::JsonNeed::Required);
    if (!pieces || !pieces->IsArray(1, kMaxPieces)) return boxes;
    pieces->Items([&](size_t, const engine::JsonNode& piece) {
        if (!piece.IsArray(4, 4)) return;
        const auto dx = piece.Item(0)->Float(-kMaxPieceOffset, kMaxPieceOffset);
        const auto dy = piece.Item(1)->Float(-kMaxPieceOffset, kMaxPieceOffset);
        const auto width = piece.Item(2)->Float(kMinPieceSize, kMaxPieceSize);
        const auto height = piece.Item(3)->Float(kMinPieceSize, kMaxPieceSize);
        if (dx && dy && width && height) boxes.push_back({{*dx, *dy}, {*width, *height}});
    });
    return boxes;
}

/// A plank bridge or a fence: the pieces become children, in file order, on `pieceLayer`.
void DressStructure(GameObject& object, const Json& params, std::string_view pieceName, int pieceLayer) {
    const auto& trigger = Need<engine::BoxCollider2D>(object, "box trigger");
    if (!trigger.isTrigger()) Fail("the structure's box must be a trigger");
    const Params read(params);
    const std::vector<PieceBox> pieces = Pieces(read);
    const float mass = read.Number("pieceMass", 0.3f, 0.01f, 100.0f);
    read.Check();
    object.layer = kBreakableTriggerLayer;
    for (size_t i = 0; i < pieces.size(); ++i) {
        GameObject& piece = Child(object, fmt::format("{} {}", pieceName, i), pieces[i].at);
        piece.tag = Tags::wood_dim;
        piece.layer = pieceLayer;
        piece.AddComponent<engine::BoxCollider2D>().SetSize(pieces[i].size);
        MakePlank(piece, mass);
    }
    object.AddComponent<Breakable_wood>();
}

void DressShelfPlank(GameObject& object, const Json&) {
    if (Need<engine::BoxCollider2D>(object, "solid box").isTrigger()) Fail("a plank's box must be solid");
    MakePlank(object, 1.0f);
}

void DressRoller(GameObject& object, const Json& params) {
    if (Need<engine::CircleCollider2D>(object, "solid circle").isTrigger()) Fail("a roller must be solid");
    const Params read(params);
    const float mass = read.Number("mass", 40.0f, 1.0f, 10000.0f);
    const bool held = params.contains("releaseX");
    const float releaseX = read.Number("releaseX", 0.0f, -1e5f, 1e5f);
    read.Check();
    object.AddComponent<engine::Rigidbody2D>().SetMass(mass);
    object.AddComponent<Roller>();
    if (held) object.AddComponent<ReleaseWhenPassed>().releaseX = releaseX;
}

/// The throw in `params` ("mass", "impulse" [x, y], "torque"), with `fallback` for what is missing.
PropThrow ReadThrow(const Params& read, const PropThrow& fallback) {
    return {read.Number("mass", fallback.mass, 0.1f, 10000.0f),
            read.Point("impulse", engine::JsonNeed::Optional, fallback.impulse, kMaxImpulse),
            read.Number("torque", fallback.torque, -kMaxImpulse, kMaxImpulse)};
}

SetFalse& AddThrownBody(GameObject& object, const PropThrow& thrown) {
    object.AddComponent<engine::Rigidbody2D>().SetMass(thrown.mass);
    auto& reaction = object.AddComponent<SetFalse>();
    reaction.AdForceChk = true;
    reaction.VecX = thrown.impulse.x;
    reaction.VecY = thrown.impulse.y;
    reaction.Torquethrust = thrown.torque;
    return reaction;
}

void DressMine(GameObject& object, const Json& params) {
    const auto& trigger = Need<engine::Collider2D>(object, "trigger");
    if (!trigger.isTrigger()) Fail("a mine's shape must be a trigger");
    const Params read(params);
    const PropThrow thrown = ReadThrow(read, kMineThrow);
    const bool shake = read.Flag("shake", true);
    read.Check();
    // The trigger alone would let the mine sink through the ground: it rests on a small solid disc
    // that the bikes pass through, so only the trigger meets them.
    GameObject& rest = Child(object, "MineRest");
    rest.layer = kDebrisLayer;
    rest.AddComponent<engine::CircleCollider2D>().SetRadius(kMineRestRadius);
    SetFalse& mine = AddThrownBody(object, thrown);
    mine.Explose = true;
    mine.ShakeOnExplode = !shake;
    mine.BombImage = &Child(object, "BombImage");
}

void DressRamp(GameObject& object, const Json& params) {
    const auto& shape = Need<engine::Collider2D>(object, "solid");
    if (shape.isTrigger()) Fail("a ramp's shape must be solid");
    const Params read(params);
    const PropThrow thrown = ReadThrow(read, kRampThrow);
    const Vector2 reach = read.Reach();
    read.Check();
    AddSensor(object, {}, reach);
    AddThrownBody(object, thrown);
}

void DressPushUp(GameObject& object, const Json& params) {
    if (Need<engine::BoxCollider2D>(object, "solid box").isTrigger()) Fail("a push-up's box must be solid");
    const Params read(params);
    const float mass = read.Number("mass", kPushUpMass, 1.0f, 100000.0f);
    const Vector2 reach = read.Reach();
    read.Check();
    AddSensor(object, {}, reach);
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.SetMass(mass);
    // Straight up: the push is along world y and a tilted deck would tip the bike off.
    body.SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX |
                        engine::RigidbodyConstraints2D::FreezeRotation);
    auto& push = object.AddComponent<SetFalse>();
    push.isPushingup = true;
}

void DressOpponentSpawner(GameObject& object, const Json& params) {
    if (!Need<engine::Collider2D>(object, "trigger").isTrigger()) Fail("a spawner's shape must be a trigger");
    const Params read(params);
    const Vector2 at = read.Point("at", engine::JsonNeed::Required, {}, kMaxSpawnOffset);
    const int opponent = read.Integer("opponent", 0, 0, kMaxOpponentIndex);
    const int lineUpClass = read.Integer("class", 0, 0, 3);
    read.Check();
    auto& spawner = object.AddComponent<SetFalse>();
    spawner.OppoActive = true;
    spawner.OppoBikeNumber = opponent;
    spawner.AIGenerator = lineUpClass;
    // "at" is in world axes, whatever the spawner's own rotation.
    GameObject& position = Child(object, "OppoBikePosition");
    position.transform().SetPosition(object.transform().position() + engine::Vector3{at.x, at.y, 0.0f});
    spawner.OppoBikePosition = &position;
}

}  // namespace

void RegisterLevelProps(LevelObjectFactories& factories) {
    factories.Register(PropKinds::Crate, DressCrate);
    factories.Register(PropKinds::PlankBridge,
                       [](GameObject& o, const Json& p) { DressStructure(o, p, "Plank", 0); });
    factories.Register(PropKinds::Fence,
                       [](GameObject& o, const Json& p) { DressStructure(o, p, "Picket", kPicketLayer); });
    factories.Register(PropKinds::Plank, DressShelfPlank);
    factories.Register(PropKinds::Roller, DressRoller);
    factories.Register(PropKinds::Mine, DressMine);
    factories.Register(PropKinds::Ramp, DressRamp);
    factories.Register(PropKinds::PushUp, DressPushUp);
    factories.Register(PropKinds::OpponentSpawner, DressOpponentSpawner);
    factories.Register(ZoneKinds::Wood_Destroy,
                       [](GameObject& zone, const Json&) { zone.AddComponent<Wood_Destroy>(); });
}

}  // namespace content
