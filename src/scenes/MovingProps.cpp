/*
 * Turns zone and prop entries of a level into working objects: RegisterMovingProps ties a kind to
 * a dressing function, which adds bodies, colliders and behaviour components to an object it is
 * given. Dressers that read through Params collect the values in locals, call Check and only then
 * add components, so refused params leave no half-configured behaviour. GivePath and
 * TweenAnimations zones look up a component that the named object's own dresser adds, so that
 * object must be dressed first. GraelReferer instead puts its lookup off until dressing is over.
 */
#include "scenes/MovingProps.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "animation/Animator.h"
#include "animation/TweenAnimation.h"
#include "bike/LerpMe.h"
#include "content/ObjectTree.h"
#include "core/GameObject.h"
#include "level_objects/AdVelocity.h"
#include "level_objects/AddForce.h"
#include "level_objects/AllTriggerWork.h"
#include "level_objects/AnimStart.h"
#include "level_objects/Destroy.h"
#include "level_objects/DisableCollider.h"
#include "level_objects/Fan_Fins_Script.h"
#include "level_objects/GearRotate.h"
#include "level_objects/GivePath.h"
#include "level_objects/GraelReferer.h"
#include "level_objects/GravityChanger.h"
#include "level_objects/HitGroundSound.h"
#include "level_objects/OnPlayerReach.h"
#include "level_objects/PlayAnimationOnCheckPoint.h"
#include "level_objects/TweenAnimations.h"
#include "level_objects/adforce.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/HingeJoint2D.h"
#include "physics/PathTerrain2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"
#include "scenes/BikeParts.h"
#include "scenes/PropParams.h"
#include "state/LevelKinds.h"
#include "state/Tags.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Json;
using engine::JsonNeed;
using engine::Vector2;

constexpr float kMaxMass = 100000.0f;
constexpr float kMaxMotorSpeed = 3600.0f;  // degrees per second
// Applied to x and y separately, so {1000, 1000} is accepted and {1000.5, 0} is not.
constexpr float kMaxOffset = 1000.0f;
constexpr size_t kMaxAngles = 16;
constexpr size_t kMaxPathPoints = 64;
constexpr float kMinPathSpacing = 0.5f;
// Names the event in the shared path controller and the listener on each hidden path; the two must
// match or an opened path stays without its collider.
constexpr std::string_view kPathOpenedEvent = "PathOpened";
// The first entry is also the default texture of DressFan.
constexpr std::string_view kFanTextures[] = {"fan", "water"};

// Reuses a component the object already has, so dressing an object that came with a body or an
// edge collider does not give it a second one.
template <class T>
T& GetOrAdd(GameObject& object) {
    if (T* existing = object.GetComponent<T>()) return *existing;
    return object.AddComponent<T>();
}

// Sets mass and body type even on a body that was there before, so the dresser's values win.
// Without the third argument the body is dynamic.
engine::Rigidbody2D& Body(GameObject& object, float mass, bool kinematic = false) {
    auto& body = GetOrAdd<engine::Rigidbody2D>(object);
    body.SetMass(mass);
    body.SetIsKinematic(kinematic);
    return body;
}

// Call it before adding a sensor to the object: it looks up a collider by the base type, and a
// trigger found there would be refused.
void NeedSolid(GameObject& object, const char* what) {
    if (Need<engine::Collider2D>(object, "solid").isTrigger())
        Fail(fmt::format("{}'s shape must be solid", what));
}

/// A list of 1 to kMaxAngles angles (degrees).
std::vector<float> Angles(const Params& read, const char* key) {
    // Stays empty when the key is missing or the count is outside 1 to 16, and an unreadable angle
    // is skipped. The result may therefore be shorter than the list in the params, and callers run
    // Check before they use it.
    std::vector<float> angles;
    const auto list = read.root().Member(key, JsonNeed::Required);
    if (!list || !list->IsArray(1, kMaxAngles)) return angles;
    list->Items([&](size_t, const engine::JsonNode& item) {
        if (const auto angle = item.Float(-360.0f, 360.0f)) angles.push_back(*angle);
    });
    return angles;
}

// --- Zones --------------------------------------------------------------------------------------

/// A marker object at world point `at` beside the zone (not under it: a zone with a body moves).
GameObject& Marker(GameObject& zone, const char* name, Vector2 at) {
    // The marker becomes a sibling of the zone, and its world position is set after it has its
    // parent. A zone called "Lift" gets "Lift Start" and "Lift End".
    engine::Transform* group = zone.transform().parent();
    GameObject& marker = GameObject::Create(fmt::format("{} {}", zone.name, name), group);
    marker.transform().SetPosition(engine::Vector3(at));
    return marker;
}

void DressAllTriggerWork(GameObject& zone, const Json& params, const LevelObjectIds& ids) {
    const Params read(params);
    struct FlagField {
        const char* key;
        bool AllTriggerWork::*field;
    };
    // Pairs each params key with the member it sets. A further flag needs just a row here, since
    // the array and both loops take their size from the table.
    static constexpr FlagField kFlags[] = {{"setParent", &AllTriggerWork::setParent},
                                           {"blastHappenes", &AllTriggerWork::blastHappenes},
                                           {"doChangeCamera", &AllTriggerWork::doChangeCamera},
                                           {"doRevertCamera", &AllTriggerWork::doRevertCamera},
                                           {"doPlatformMotion", &AllTriggerWork::doPlatformMotion},
                                           {"addForce", &AllTriggerWork::addForce},
                                           {"startVehical", &AllTriggerWork::startVehical},
                                           {"playAnimation", &AllTriggerWork::playAnimation},
                                           {"disableObject", &AllTriggerWork::disableObject}};
    // Flags wait in this array, in table order, because the component that will hold them is not
    // added until the params have passed Check.
    bool flags[std::size(kFlags)];
    for (size_t i = 0; i < std::size(kFlags); ++i) flags[i] = read.Flag(kFlags[i].key, false);
    const Vector2 force = read.Point("forceAmount", JsonNeed::Optional, {}, kMaxImpulse);
    const bool platform = params.value("doPlatformMotion", false);
    // Platform motion needs both ends. Without it either point may be given alone or left out.
    const JsonNeed ends = platform ? JsonNeed::Required : JsonNeed::Optional;
    const Vector2 start = read.Point("startPosition", ends, {}, engine::PathTerrain2D::kCoordinateLimit);
    const Vector2 end = read.Point("EndPosition", ends, {}, engine::PathTerrain2D::kCoordinateLimit);
    // The presence of "mass" decides whether the zone gets a body at all; the default of 1 read
    // below is not used when the key is absent.
    const bool withBody = params.contains("mass");
    const float mass = read.Number("mass", 1.0f, 0.1f, kMaxMass);
    read.Check();
    // Zero gravity scale keeps a zone with a dynamic body from falling out of its place.
    if (withBody) Body(zone, mass).SetGravityScale(0.0f);
    auto& work = zone.AddComponent<AllTriggerWork>();
    for (size_t i = 0; i < std::size(kFlags); ++i) work.*(kFlags[i].field) = flags[i];
    work.forceAmount = force;
    // These four references are optional: unlike Referenced, nothing here fails when no object is
    // found, so the pointers can be null.
    work.newParent = ids.Find(params, "newParent");
    work.animationHolder = ids.Find(params, "animationHolder");
    work.objectToDisable = ids.Find(params, "objectToDisable");
    work.bomb = ids.Find(params, "bomb");
    // Markers follow the keys, not the doPlatformMotion flag: a lone "startPosition" makes a Start
    // marker and leaves EndPosition as the component set it up.
    if (params.contains("startPosition")) work.startPosition = &Marker(zone, "Start", start);
    if (params.contains("EndPosition")) work.EndPosition = &Marker(zone, "End", end);
}

void DressGravityChanger(GameObject& zone, const Json& params) {
    const Params read(params);
    const Vector2 gravity = read.Point("valueForGravity", JsonNeed::Required, {}, 1000.0f);
    const bool slow = read.Flag("slowMotion", false);
    // Read and range-checked even when slowMotion is off, so a bad amount is refused either way.
    // The floor of 0.05 keeps 0 out.
    const float amount = read.Number("slowMoAmount", 0.5f, 0.05f, 1.0f);
    read.Check();
    auto& changer = zone.AddComponent<GravityChanger>();
    changer.valueForGravity = gravity;
    changer.slowMotion = slow;
    changer.slowMoAmount = amount;
}

/// The object `params[key]` names; the validation requires it, so its absence is a broken template.
GameObject& Referenced(const LevelObjectIds& ids, const Json& params, const char* key) {
    GameObject* object = ids.Find(params, key);
    if (!object) Fail(fmt::format("params.{}: names no object", key));
    // Relies on Fail not returning; otherwise this would dereference null.
    return *object;
}

void DressGivePath(GameObject& zone, const Json& params, const LevelObjectIds& ids) {
    GameObject& path = Referenced(ids, params, "anim");
    // DressPathTerrain gives a path an Animator only when it is hidden, which is why a missing one
    // is reported as a path with nothing to open. The lookup happens now, so the path has to be
    // dressed before this zone.
    auto* animator = path.GetComponent<engine::Animator>();
    if (!animator) Fail("params.anim: the path is not hidden (it has nothing to open)");
    zone.AddComponent<GivePath>().anim = animator;
}

void DressAnimStart(GameObject& zone, const Json& params, const LevelObjectIds& ids) {
    // The right side of an assignment is evaluated first, so an unknown id fails before the
    // component is added.
    zone.AddComponent<AnimStart>().AnimObj = &Referenced(ids, params, "AnimObj");
}

void DressTweenAnimations(GameObject& zone, const Json& params, const LevelObjectIds& ids) {
    // The tween exists only on a platform whose params had a "tween" object, and only once
    // DressMovingPlatform has run on it.
    auto* tween = Referenced(ids, params, "tweenRefrences").GetComponent<engine::TweenAnimation>();
    if (!tween) Fail("params.tweenRefrences: the platform has no tween");
    zone.AddComponent<TweenAnimations>().tweenRefrences = tween;
}

void DressPlayAnimationOnCheckPoint(GameObject& zone, const Json& params, const LevelObjectIds& ids) {
    const Params read(params);
    // Without "tagToCheck" the zone answers to the player's tag. Another tag must be one of
    // Tags::Level, so a misspelt one is reported instead of never matching.
    std::string tag{Tags::Player};
    read.root().Read("tagToCheck", JsonNeed::Optional, tag, 64);
    read.Check();
    if (tag != Tags::Player &&
        std::find(std::begin(Tags::Level), std::end(Tags::Level), tag) == std::end(Tags::Level))
        Fail(fmt::format("params.tagToCheck: unknown tag \"{}\"", tag));
    GameObject& parent = Referenced(ids, params, "parent");
    // Reparenting comes after the tag check and the parent lookup, so a refused zone keeps its
    // place in the tree.
    zone.transform().SetParent(&parent.transform(), true);
    zone.AddComponent<PlayAnimationOnCheckPoint>().tagToCheck = tag;
}

// --- Props --------------------------------------------------------------------------------------

void DressMovingPlatform(GameObject& object, const Json& params) {
    if (Need<engine::BoxCollider2D>(object, "solid box").isTrigger()) Fail("a platform's box must be solid");
    const Params read(params);
    const auto tweenNode = read.root().Member("tween", JsonNeed::Optional);
    // True only for an object with no keys but these four. With no tween the platform still gets
    // its kinematic body and simply stands still.
    const bool tweened = tweenNode && tweenNode->IsObjectOf({"by", "duration", "loops", "yoyo"});
    Vector2 by;
    float duration = 1.0f;
    int loops = 1;
    bool yoyo = false;
    if (tweened) {
        tweenNode->Read("by", JsonNeed::Required, by);
        tweenNode->Read("duration", JsonNeed::Optional, duration, 0.1f, 600.0f);
        // The range −1 to 1000 lets 0 through, so 0 is refused separately below.
        tweenNode->Read("loops", JsonNeed::Optional, loops, -1, 1000);
        tweenNode->Read("yoyo", JsonNeed::Optional, yoyo);
    }
    read.Check();
    if (tweened && loops == 0) Fail("params.tween.loops: 0 plays nothing (−1 repeats for ever)");
    if (std::abs(by.x) > kMaxOffset || std::abs(by.y) > kMaxOffset)
        Fail(fmt::format("params.tween.by: must lie within {} units", kMaxOffset));
    // A kinematic body is not moved by gravity or by the bike's weight; only the tween moves it.
    Body(object, 1.0f, true);
    if (!tweened) return;
    auto& tween = object.AddComponent<engine::TweenAnimation>();
    tween.by = by;
    tween.duration = duration;
    tween.loops = loops;
    tween.yoyo = yoyo;
}

void DressVehicle(GameObject& object, const Json& params) {
    const auto& deck = Need<engine::BoxCollider2D>(object, "solid box");
    if (deck.isTrigger()) Fail("a vehicle's deck must be solid");
    const Params read(params);
    const float radius = read.Number("wheelRadius", 0.6f, 0.1f, 10.0f);
    const float base = read.Number("wheelBase", 1.5f, 0.1f, 50.0f);
    const float speed = read.Number("motorSpeed", 720.0f, -kMaxMotorSpeed, kMaxMotorSpeed);
    const float mass = read.Number("mass", 50.0f, 1.0f, kMaxMass);
    read.Check();
    auto& body = Body(object, mass);
    // Puts the axles half the deck's height below the object's origin: a deck 2 units high gives
    // −1.
    const float axleY = -deck.size().y * 0.5f;
    // Children 0 and 1, rear then front: the wheels whose joints the zone's motors drive.
    for (const auto& [name, x] : {std::pair{"RearWheel", -base}, std::pair{"FrontWheel", base}}) {
        // The wheel base is an offset to each side, not the full distance: the default 1.5 puts
        // the wheels at −1.5 and 1.5, 3 units apart.
        GameObject& wheel = Child(object, name, Vector2{x, axleY});
        wheel.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
        // Each wheel weighs a tenth of the deck, so the default mass of 50 gives two wheels of 5
        // and 60 in total.
        Body(wheel, mass * 0.1f);
        auto& joint = wheel.AddComponent<engine::WheelJoint2D>();
        joint.SetConnectedBody(&body);
        joint.SetMotor({speed, 10000.0f});
        // The motor has its speed and torque but is left off, so the vehicle stands until
        // something switches its motors on.
        joint.SetUseMotor(false);
    }
}

void DressHingedArm(GameObject& object, const Json& params) {
    if (Need<engine::BoxCollider2D>(object, "solid box").isTrigger()) Fail("an arm's box must be solid");
    const Params read(params);
    const Vector2 pivot = read.Point("pivot", JsonNeed::Required, {}, kMaxOffset);
    const float speed = read.Number("motorSpeed", 60.0f, -kMaxMotorSpeed, kMaxMotorSpeed);
    const float torque = read.Number("maxTorque", 10000.0f, 1.0f, 1e6f);
    const float mass = read.Number("mass", 20.0f, 0.1f, kMaxMass);
    read.Check();
    Body(object, mass);
    auto& hinge = object.AddComponent<engine::HingeJoint2D>();
    hinge.SetAnchor(pivot);
    hinge.SetMotor({speed, torque});
    // Unlike a vehicle's wheels, the arm is driven from the start. A negative motorSpeed turns it
    // the other way.
    hinge.SetUseMotor(true);
}

void DressAdVelocity(GameObject& object, const Json& params) {
    // Refuses a trigger before any params are read; the body added below needs a solid shape to
    // collide with.
    NeedSolid(object, "an AdVelocity prop");
    const Params read(params);
    const float mass = read.Number("mass", 5.0f, 0.1f, kMaxMass);
    const bool after = read.Flag("AfterEffect", false);
    const bool down = read.Flag("downObj", false);
    read.Check();
    Body(object, mass);
    auto& pushed = object.AddComponent<AdVelocity>();
    pushed.AfterEffect = after;
    pushed.downObj = down;
}

void DressAddForce(GameObject& object, const Json& params) {
    NeedSolid(object, "an AddForce prop");
    const Params read(params);
    const float vecX = read.Number("VecX", 0.0f, -kMaxImpulse, kMaxImpulse);
    const float vecY = read.Number("VecY", 0.0f, -kMaxImpulse, kMaxImpulse);
    // The one push with a default other than 0: params that name no force still give the object a
    // torque of −1000.
    const float torque = read.Number("Torquethrust", -1000.0f, -kMaxImpulse, kMaxImpulse);
    const float mass = read.Number("mass", 10.0f, 0.1f, kMaxMass);
    const Vector2 reach = read.Reach();
    read.Check();
    // The sensor is added after the solid-shape check above, which could otherwise come upon this
    // trigger.
    AddSensor(object, {}, reach);
    Body(object, mass);
    auto& thrown = object.AddComponent<AddForce>();
    thrown.VecX = vecX;
    thrown.VecY = vecY;
    thrown.Torquethrust = torque;
    // The action keeps a reference to the component on the same object, so the two must live
    // equally long: removing AddForce while OnPlayerReach stays would leave the reference
    // dangling.
    object.AddComponent<OnPlayerReach>().action = [&thrown] { thrown.AddOn(); };
}

void DressThrownPiece(GameObject& object, const Json& params) {
    NeedSolid(object, "a thrown piece");
    const Params read(params);
    const float mass = read.Number("mass", 1.0f, 0.05f, kMaxMass);
    read.Check();
    Body(object, mass);
    // A different class from AddForce, told apart only by spelling and case. It takes no settings
    // from the params; only the mass is read, with a lower floor of 0.05 for small pieces.
    object.AddComponent<adforce>();
}

void DressFan(GameObject& object, const Json& params) {
    const Params read(params);
    const float x = read.Number("xVelocity", 0.0f, -100.0f, 100.0f);
    const float y = read.Number("yVelocity", 0.0f, -100.0f, 100.0f);
    std::string texture{kFanTextures[0]};
    read.root().Read("texture", JsonNeed::Optional, texture, 16);
    read.Check();
    // Checked after Check, so a value of the wrong type is reported as such first. The match is
    // exact: "Fan" is refused.
    if (std::find(std::begin(kFanTextures), std::end(kFanTextures), texture) == std::end(kFanTextures))
        Fail(fmt::format("params.texture: \"{}\" is neither fan nor water", texture));
    auto& fan = object.AddComponent<Fan_Fins_Script>();
    fan.xVelocity = x;
    fan.yVelocity = y;
    // Each fan gets a Material of its own, so a change to one fan's material does not show on the
    // others.
    fan.material = std::make_shared<engine::Material>(engine::Material{texture, {}});
}

std::shared_ptr<const engine::AnimatorController> GearController() {
    // Built on the first call and shared by all idle gears from then on. It is const because a
    // change through one gear would reach the others; each gear still has its own Animator.
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->states = {{std::string(kGearTurnState), "gear_turn", true, 1.0f}};
        return c;
    }();
    return controller;
}

void DressGear(GameObject& object, const Json& params) {
    if (Need<engine::CircleCollider2D>(object, "solid circle").isTrigger()) Fail("a gear must be solid");
    const Params read(params);
    const bool idle = read.Flag("idle", false);
    read.Check();
    // Kinematic, so a bike resting on the teeth cannot push the gear away.
    Body(object, 1.0f, true);
    object.AddComponent<GearRotate>();
    if (!idle) return;
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(GearController());
    // An idle gear starts with its Animator off, so the turning state does not play until
    // something enables it. A gear that is not idle has no Animator at all.
    animator.SetEnabled(false);
}

void DressFallingRock(GameObject& object, const Json& params) {
    // A trigger would pass through the ground without a collision, so the rock's shape has to be
    // solid.
    NeedSolid(object, "a falling rock");
    const Params read(params);
    const float mass = read.Number("mass", 20.0f, 0.1f, kMaxMass);
    read.Check();
    Body(object, mass);
    object.AddComponent<HitGroundSound>();
}

// Takes params only to fit the factory's signature; it reads none, so there is nothing to Check.
void DressFlimsyBox(GameObject& object, const Json&) {
    if (Need<engine::BoxCollider2D>(object, "solid box").isTrigger()) Fail("a flimsy box must be solid");
    object.AddComponent<DisableCollider>();
}

void DressTimedProp(GameObject& object, const Json& params) {
    const Params read(params);
    // The 0 lies outside the accepted 0.1 to 600 and stands only until the required value is read.
    float timer = 0.0f;
    read.root().Read("timer", JsonNeed::Required, timer, 0.1f, 600.0f);
    read.Check();
    object.AddComponent<Destroy>().timer = timer;
}

void DressLerpMe(GameObject& object, const Json& params) {
    const Params read(params);
    // The two lists are read independently and may differ in length; nothing here pairs them up.
    std::vector<float> left = Angles(read, "LeftRotations");
    std::vector<float> right = Angles(read, "RightRotations");
    read.Check();
    auto& scenery = object.AddComponent<LerpMe>();
    scenery.LeftRotations = std::move(left);
    scenery.RightRotations = std::move(right);
}

std::shared_ptr<const engine::AnimatorController> PathController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        // State names come from shared constants because GivePath asks for the open state by name.
        // Renaming it in one place only would leave the path closed.
        c->states = {{std::string(kPathClosedState), "path_closed", true, 1.0f},
                     {std::string(GivePath::kOpenPathState), "path_open", false, kPathOpenSeconds}};
        // The event belongs to the open state, so a path still in its closed state does not raise
        // it.
        c->events = {{std::string(GivePath::kOpenPathState), 1.0f, std::string(kPathOpenedEvent)}};
        return c;
    }();
    return controller;
}

void DressPathTerrain(GameObject& object, const Json& params) {
    const Params read(params);
    std::vector<Vector2> points;
    const auto list = read.root().Member("points", JsonNeed::Required);
    // Two points are the least that make a line; a list outside 2 to 64 is not read at all.
    if (list && list->IsArray(2, kMaxPathPoints)) {
        list->Items([&](size_t i, const engine::JsonNode& item) {
            const auto point = item.Point();
            // An unreadable point is skipped, so the next is measured from the last readable one.
            // If the very first is unreadable, the list is still empty at index 1, hence the empty
            // test below before points.back().
            if (!point) return;
            if (std::abs(point->x) > kMaxOffset || std::abs(point->y) > kMaxOffset)
                item.Fail(fmt::format("must lie within {} units of the prop", kMaxOffset));
            else if (i > 0 && !points.empty() && Vector2::Distance(points.back(), *point) < kMinPathSpacing)
                item.Fail(fmt::format("closer than {} to the point before", kMinPathSpacing));
            // Added even when it was just refused, so later points are measured from their true
            // neighbour. After {0, 0}, a point at {0.3, 0} is too close at 0.3 units, while {0.5,
            // 0} just passes.
            points.push_back(*point);
        });
    }
    const bool hidden = read.Flag("hidden", false);
    read.Check();
    // A path given a tag of its own keeps it; only an untagged one becomes ground.
    if (object.tag == Tags::Untagged) object.tag = Tags::Ground;
    object.AddComponent<engine::PathTerrain2D>().controlPoints = std::move(points);
    // A shown path gets its collider from its first rebuild; a hidden one has it, switched off.
    if (!hidden) return;
    // The collider is created now and switched off, so the rebuild finds it there and the bike
    // falls through until the path opens.
    auto& edge = GetOrAdd<engine::EdgeCollider2D>(object);
    edge.SetEnabled(false);
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(PathController());
    // The listener refers to the collider on the same object, which must not be removed while the
    // Animator can still raise the event.
    animator.AddEventListener(std::string(kPathOpenedEvent), [&edge] { edge.SetEnabled(true); });
}

void DressGraelReferer(GameObject& object, const Json& params, const LevelObjectIds& ids) {
    auto& referer = object.AddComponent<GraelReferer>();
    std::vector<GameObject*> paths;
    // A missing "paths" or one that is not an array gives an empty list rather than a failure.
    // Entries that are not strings become null and are passed over later.
    if (const auto list = params.find("paths"); list != params.end() && list->is_array()) {
        for (const Json& id : *list)
            paths.push_back(id.is_string() ? ids.Find(id.get<std::string>()) : nullptr);
    }
    // The paths may come later in the file: they are listed once dressed. One whose own params were
    // refused has no path component and stays out (its fault is logged already).
    ids.AfterDressing([&referer, paths] {
        // Runs after this function has returned, so the ids' objects are captured by value and the
        // component by reference. File order and repeated entries are kept.
        for (GameObject* path : paths) {
            if (auto* terrain = path ? path->GetComponent<engine::PathTerrain2D>() : nullptr)
                referer.paths.emplace_back(terrain);
        }
    });
}

}  // namespace

// Must run before the level's objects are dressed, since a kind is found through these entries.
// Dressers come in two shapes, with and without the level's ids; the ones that look up other
// objects take them.
void RegisterMovingProps(LevelObjectFactories& factories) {
    factories.Register(ZoneKinds::AllTriggerWork, DressAllTriggerWork);
    factories.Register(ZoneKinds::GravityChanger, DressGravityChanger);
    factories.Register(ZoneKinds::GivePath, DressGivePath);
    factories.Register(ZoneKinds::AnimStart, DressAnimStart);
    factories.Register(ZoneKinds::TweenAnimations, DressTweenAnimations);
    factories.Register(ZoneKinds::PlayAnimationOnCheckPoint, DressPlayAnimationOnCheckPoint);
    factories.Register(PropKinds::MovingPlatform, DressMovingPlatform);
    factories.Register(PropKinds::Vehicle, DressVehicle);
    factories.Register(PropKinds::HingedArm, DressHingedArm);
    factories.Register(PropKinds::AdVelocity, DressAdVelocity);
    factories.Register(PropKinds::AddForce, DressAddForce);
    // The kind adforce goes to the thrown piece and AddForce, a line above, to the prop set off by
    // the player's reach; swapping them would still compile.
    factories.Register(PropKinds::adforce, DressThrownPiece);
    factories.Register(PropKinds::Fan_Fins_Script, DressFan);
    factories.Register(PropKinds::GearRotate, DressGear);
    factories.Register(PropKinds::HitGroundSound, DressFallingRock);
    factories.Register(PropKinds::DisableCollider, DressFlimsyBox);
    factories.Register(PropKinds::Destroy, DressTimedProp);
    factories.Register(PropKinds::LerpMe, DressLerpMe);
    factories.Register(PropKinds::PathTerrain, DressPathTerrain);
    factories.Register(PropKinds::GraelReferer, DressGraelReferer);
}

}  // namespace content
