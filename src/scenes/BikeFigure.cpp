/*
 * Lays out bike and rider as boxes and turns them into sprite renderers. For the race bike, the
 * figure functions return boxes in wheelbase units, DressPlayerBike picks them by index, and
 * FigureRenderer scales each and hangs it under its parent. The ragdoll skips those figures: its
 * parts are placed by fractions of each piece's size. Both paths store the renderers in a changer
 * component on the body or root, and higher sorting orders draw over lower ones.
 */
#include "scenes/BikeFigure.h"

#include <cmath>

#include "bike/BikePartChanger.h"
#include "bike/BikeRagdollChanger.h"
#include "content/ObjectTree.h"
#include "core/SpriteRenderer.h"

namespace content {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vector2;
using K = LookPartKind;

namespace {

// The rider's joints: seated, leaning over the bars.
constexpr Vector2 kHip{0.43f, 0.47f};
constexpr Vector2 kNeck{0.56f, 0.76f};
constexpr Vector2 kKnee{0.59f, 0.32f};
constexpr Vector2 kAnkle{0.46f, 0.15f};
constexpr Vector2 kShoulder{0.55f, 0.74f};
constexpr Vector2 kElbow{0.67f, 0.65f};
constexpr Vector2 kGrip{0.8f, 0.62f};
constexpr Vector2 kHeadCentre{0.6f, 0.89f};
constexpr float kHeadSize = 0.24f;
constexpr Vector2 kShoeOffset{0.01f, -0.03f};
constexpr Vector2 kShoeSize{0.13f, 0.07f};
constexpr float kLimbWidth = 0.075f;
// Added to both ends of a limb, so a far limb keeps its near twin's length and angle: the elbow
// (0.67, 0.65) moves to (0.645, 0.665).
constexpr Vector2 kFarSide{-0.025f, 0.015f};

FigurePart UpperArm(Vector2 shift) {
    return Segment(K::Shoulder, kShoulder + shift, kElbow + shift, kLimbWidth);
}
FigurePart Forearm(Vector2 shift) {
    return Segment(K::Arm, kElbow + shift, kGrip + shift, kLimbWidth * 0.9f);
}
FigurePart Thigh(Vector2 shift) {
    return Segment(K::Thigh, kHip + shift, kKnee + shift, kLimbWidth * 1.3f);
}
FigurePart LowerLeg(Vector2 shift) {
    return Segment(K::Leg, kKnee + shift, kAnkle + shift, kLimbWidth * 1.1f);
}
// Centred at (0.47, 0.12) without a shift, the box reaches up to y 0.155, just over the ankle at
// 0.15, so no gap shows under the leg.
FigurePart Shoe(Vector2 shift) {
    return {K::Foot, kAnkle + kShoeOffset + shift, kShoeSize};
}

// The part renderers' sprites: sized in pixels at this many per unit.
constexpr float kPixelsPerUnit = 100.0f;
constexpr float kHandSize = 0.06f;

/// A renderer on `object` drawing a box `size` units across, `order` in its figure's draw order.
SpriteRenderer& Renderer(GameObject& object, Vector2 size, int order) {
    auto& renderer = object.AddComponent<SpriteRenderer>();
    // Pixels divided by pixels per unit give `size` back, so the two must use the same constant.
    renderer.sprite.size = size * kPixelsPerUnit;
    renderer.sprite.pixelsPerUnit = kPixelsPerUnit;
    renderer.sortingOrder = order;
    return renderer;
}

/// A renderer on a new child of `parent` over a box centred on `centre` (parent units).
SpriteRenderer& PartRenderer(GameObject& parent, const char* name, Vector2 centre, Vector2 size,
                             float degrees, int order) {
    GameObject& object = Child(parent, name, {centre.x, centre.y, 0.0f});
    object.transform().SetLocalEulerZ(degrees);
    return Renderer(object, size, order);
}

/// A figure part in the frame of `parent`, which lies at `origin` of the bike's frame.
SpriteRenderer& FigureRenderer(GameObject& parent, const char* name, const FigurePart& part, Vector2 rearAxle,
                               float wheelbase, Vector2 origin, int order) {
    // Scales to the bike's units, then subtracts the parent's position. With the rear axle at
    // (-1.1, -0.55), wheelbase 2.2 and origin (-0.15, 0.45), the head centre (0.6, 0.89) becomes
    // (0.22, 1.408), then (0.37, 0.958). Turn and scale of the parent are not undone, so the
    // parent must have neither relative to the bike's frame.
    return PartRenderer(parent, name, rearAxle + part.centre * wheelbase - origin, part.size * wheelbase,
                        part.degrees, order);
}

/// An arm piece: the upper arm over the top half, the forearm under it, the hand at the bottom.
void DressArm(GameObject& piece, Vector2 size, engine::Ref<SpriteRenderer>& shoulder,
              engine::Ref<SpriteRenderer>& arm, engine::Ref<SpriteRenderer>& hand) {
    // On a piece 1 unit tall the upper arm spans 0 to 0.5 and the forearm -0.45 to 0.05, so they
    // overlap at the elbow and the joint shows no gap.
    shoulder = PartRenderer(piece, "Shoulder", {0.0f, size.y * 0.25f}, {size.x, size.y * 0.5f}, 0.0f, 0);
    arm = PartRenderer(piece, "Arm", {0.0f, -size.y * 0.2f}, {size.x * 0.9f, size.y * 0.5f}, 0.0f, 1);
    hand = PartRenderer(piece, "Hand", {0.0f, -size.y * 0.42f}, {size.x * 0.8f, size.x * 0.8f}, 0.0f, 2);
}

/// One leg of the legs piece, moved by `shift`: thigh, shin and boot, toe forward.
void DressLeg(GameObject& piece, Vector2 size, Vector2 shift, int order, engine::Ref<SpriteRenderer>& thigh,
              engine::Ref<SpriteRenderer>& leg, engine::Ref<SpriteRenderer>& foot) {
    // Takes three sorting orders from `order` up, so a second leg on the same piece needs a start
    // at least 3 away to stay wholly in front or behind.
    thigh = PartRenderer(piece, "Thigh", shift + Vector2{0.0f, size.y * 0.25f},
                         {size.x * 0.8f, size.y * 0.5f}, 0.0f, order);
    leg = PartRenderer(piece, "Leg", shift + Vector2{0.0f, -size.y * 0.18f}, {size.x * 0.7f, size.y * 0.5f},
                       0.0f, order + 1);
    foot = PartRenderer(piece, "Foot", shift + Vector2{size.x * 0.2f, -size.y * 0.44f},
                        {size.x * 1.1f, size.y * 0.14f}, 0.0f, order + 2);
}

}  // namespace

void DressPlayerBike(GameObject& body, GameObject& rearWheel, GameObject& frontWheel, GameObject& rider,
                     Vector2 rearAxle, float wheelbase) {
    auto& skin = body.AddComponent<BikePartChanger>();
    const auto bike = BikeFigure();
    // Only the size is taken from the figure here: the tyre is drawn on the wheel object itself,
    // so it follows that object's position and spin.
    skin.rearTyre = Renderer(rearWheel, bike[0].size * wheelbase, 0);
    skin.frontTyre = Renderer(frontWheel, bike[1].size * wheelbase, 1);
    skin.body = FigureRenderer(body, "Frame", bike[2], rearAxle, wheelbase, {}, 2);
    skin.rearShock = FigureRenderer(body, "RearShock", bike[3], rearAxle, wheelbase, {}, 3);
    skin.frontShock = FigureRenderer(body, "FrontShock", bike[4], rearAxle, wheelbase, {}, 4);

    // The rider's parts move with the rider, so its lean shows.
    const engine::Vector3 seat3 = rider.transform().localPosition();
    // Read once, so the rider must already sit in its place under `body` when this runs; moving it
    // later carries the parts along.
    const Vector2 seat{seat3.x, seat3.y};
    const auto figure = RiderFigure();
    const auto part = [&](const char* name, const FigurePart& p, int order) {
        return engine::Ref<SpriteRenderer>(FigureRenderer(rider, name, p, rearAxle, wheelbase, seat, order));
    };
    // The indices rely on the order of RiderFigure's array; reordering it would put parts in the
    // wrong fields.
    skin.thigh = part("Thigh", figure[0], 5);
    skin.leg = part("Leg", figure[1], 6);
    skin.foot = part("Foot", figure[2], 7);
    skin.chest = part("Chest", figure[3], 8);
    skin.head = part("Head", figure[4], 9);
    skin.shoulder = part("Shoulder", figure[5], 10);
    skin.arm = part("Arm", figure[6], 11);
    // RiderFigure has no hand, so it is made here, centred on the grip where the forearm ends and
    // drawn over it.
    skin.hand = part("Hand", {K::Hand, kGrip, {kHandSize, kHandSize}}, 12);
}

void DressRagdoll(GameObject& root, const RagdollPieces& pieces) {
    auto& skin = root.AddComponent<BikeRagdollChanger>();
    // Head and chest are drawn on the pieces themselves, while arms and legs get child objects
    // because several parts share one piece. Every pointer in `pieces` must be set.
    skin.head = Renderer(*pieces.head, pieces.headSize, 0);
    skin.chest = Renderer(*pieces.chest, pieces.chestSize, 0);
    DressArm(*pieces.armFront, pieces.armSize, skin.shoulder, skin.arm, skin.hand);
    DressArm(*pieces.armBack, pieces.armSize, skin.shoulder2, skin.arm2, skin.hand2);
    // The second leg a little behind the first.
    DressLeg(*pieces.legs, pieces.legsSize, {-pieces.legsSize.x * 0.15f, pieces.legsSize.y * 0.03f}, 0,
             skin.thigh2, skin.leg2, skin.foot2);
    // Orders 3 to 5 put this leg over the other one, which took 0 to 2.
    DressLeg(*pieces.legs, pieces.legsSize, {}, 3, skin.thigh, skin.leg, skin.foot);
}

FigurePart Segment(LookPartKind kind, Vector2 top, Vector2 bottom, float width) {
    const Vector2 along = top - bottom;
    // The angle is measured from straight up, so a segment leaning right turns negative. The rear
    // shock, from (0.34, 0.36) down to (0.22, 0.08), gives about -23 degrees.
    const float degrees = std::atan2(-along.x, along.y) * engine::Mathf::Rad2Deg;
    // Half a width of extra length reaches a quarter width past each end, so limbs meeting at a
    // joint overlap. The rear shock's 0.305 becomes about 0.335.
    return {kind, (top + bottom) * 0.5f, {width, along.magnitude() + width * 0.5f}, degrees};
}

// DressPlayerBike reads this array by index, so its order is fixed. The front shock's lower end
// lies exactly on the front axle.
std::array<FigurePart, 5> BikeFigure() {
    return {{{K::Wheel, {0.0f, 0.0f}, {kFigureWheelSize, kFigureWheelSize}},
             {K::Wheel, {1.0f, 0.0f}, {kFigureWheelSize, kFigureWheelSize}},
             {K::Frame,
              {kFrameBoxLeft + kFrameBoxWidth * 0.5f, kFrameBoxBottom + kFrameBoxHeight * 0.5f},
              {kFrameBoxWidth, kFrameBoxHeight}},
             Segment(K::RearShock, {0.34f, 0.36f}, {0.22f, 0.08f}, 0.06f),
             Segment(K::FrontShock, {0.85f, 0.52f}, {1.0f, 0.0f}, 0.07f)}};
}

std::array<FigurePart, 7> RiderFigure() {
    const Vector2 near{};
    return {{Thigh(near),
             LowerLeg(near),
             Shoe(near),
             Segment(K::Chest, kNeck, kHip, 0.15f),
             {K::Head, kHeadCentre, {kHeadSize, kHeadSize}},
             UpperArm(near),
             Forearm(near)}};
}

// Unlike RiderFigure, this lists the arm before the leg.
std::array<FigurePart, 5> FarRiderLimbs() {
    return {{UpperArm(kFarSide), Forearm(kFarSide), Thigh(kFarSide), LowerLeg(kFarSide), Shoe(kFarSide)}};
}

}  // namespace content
