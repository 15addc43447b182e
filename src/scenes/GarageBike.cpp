#include "scenes/GarageBike.h"

#include <cmath>

#include "content/BikeLookRecords.h"
#include "home/BikeSelection.h"

namespace content {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::GameObject;
using engine::Image;
using engine::Vector2;
using engine::WrapMode;

namespace {

// Where the parts sit, in the bike's axle frame (rear axle (0, 0), front axle (1, 0), y up).
constexpr float kWheelSize = 0.46f;  // the race tyre's radius over its wheelbase, twice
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
// The far limbs show a little behind and above the near ones.
constexpr Vector2 kFarSide{-0.025f, 0.015f};
constexpr float kLimbWidth = 0.075f;

/// The rect of the whole picture in axle units, and where its middle lies in that frame.
constexpr float kPictureWidth = 1.6f;
constexpr float kPictureHeight = 1.45f;
constexpr Vector2 kPictureMiddle{0.5f, 0.36f};

struct Layout {
    float unit;  // canvas units per wheelbase
    Vector2 ToCanvas(Vector2 axle) const { return (axle - kPictureMiddle) * unit; }
};

/// A part image with its box centred on `centre` (axle units), turned by `degrees`.
Image& Part(GameObject& picture, const char* name, const Layout& layout, Vector2 centre, Vector2 size,
            float degrees = 0.0f) {
    GameObject& object = ui::Node(name, picture, ui::Centre(layout.ToCanvas(centre), size * layout.unit));
    object.transform().SetLocalEulerZ(degrees);
    return ui::Paint(object, ui::kText, false);
}

/// A limb or a shock from its upper end `top` down to `bottom`: the part's picture runs up its own y
/// axis, so the image is turned to lie along the segment.
Image& Segment(GameObject& picture, const char* name, const Layout& layout, Vector2 top, Vector2 bottom,
               float width) {
    const Vector2 along = top - bottom;
    const float degrees = std::atan2(-along.x, along.y) * engine::Mathf::Rad2Deg;
    return Part(picture, name, layout, (top + bottom) * 0.5f, {width, along.magnitude() + width * 0.5f},
                degrees);
}

AnimationClip SlideClip(std::string_view name, std::vector<engine::Keyframe> x,
                        std::vector<engine::Keyframe> y) {
    return {
        std::string(name),
        WrapMode::Once,
        {{AnimatedProperty::LocalPositionX, std::move(x)}, {AnimatedProperty::LocalPositionY, std::move(y)}}};
}

void AddClips(engine::Animation& animation, float travel) {
    const float t = kGarageBikeClipSeconds;
    // In from the left, slowing to a stop; out to the right, picking up speed.
    animation.AddClip(
        SlideClip(kRollInClip, {{0.0f, -travel}, {0.6f * t, -0.08f * travel}, {t, 0.0f}}, {{0.0f, 0.0f}}));
    animation.AddClip(
        SlideClip(kRollOutClip, {{0.0f, 0.0f}, {0.4f * t, 0.08f * travel}, {t, travel}}, {{0.0f, 0.0f}}));
    // The same with a hop over the last stretch in, and one at the start out.
    const float hop = travel * 0.06f;
    animation.AddClip(SlideClip(kHopInClip, {{0.0f, -travel}, {0.6f * t, -0.08f * travel}, {t, 0.0f}},
                                {{0.0f, 0.0f}, {0.55f * t, 0.0f}, {0.75f * t, hop}, {0.9f * t, 0.0f}}));
    animation.AddClip(SlideClip(kHopOutClip, {{0.0f, 0.0f}, {0.4f * t, 0.08f * travel}, {t, travel}},
                                {{0.0f, 0.0f}, {0.15f * t, hop}, {0.35f * t, 0.0f}}));
}

}  // namespace

BikeSelection& BuildGarageBike(GameObject& parent, const ui::Place& place) {
    GameObject& picture = ui::Node("GarageBike", parent, place);
    const Layout layout{std::min(place.size.x / kPictureWidth, place.size.y / kPictureHeight)};
    auto& animation = picture.AddComponent<engine::Animation>();
    animation.playAutomatically = false;
    animation.useUnscaledTime = true;
    // Far enough to start and end clear of the picture's own rect and its neighbours.
    AddClips(animation, place.size.x * 1.6f);
    auto& bike = picture.AddComponent<BikeSelection>();
    bike.animationOnBike = animation;

    const Vector2 far = kFarSide;
    // Back to front: the far limbs behind the bike, the bike, then the rider's near side.
    bike.bikerLeftShoulder =
        Segment(picture, "LeftShoulder", layout, kShoulder + far, kElbow + far, kLimbWidth);
    bike.bikerLeftArm = Segment(picture, "LeftArm", layout, kElbow + far, kGrip + far, kLimbWidth * 0.9f);
    bike.bikerLeftUpperLeg =
        Segment(picture, "LeftUpperLeg", layout, kHip + far, kKnee + far, kLimbWidth * 1.3f);
    bike.bikerLeftLowerLeg =
        Segment(picture, "LeftLowerLeg", layout, kKnee + far, kAnkle + far, kLimbWidth * 1.1f);
    bike.bikerLeftShoe =
        Part(picture, "LeftShoe", layout, kAnkle + far + Vector2{0.01f, -0.03f}, {0.13f, 0.07f});

    bike.bikeRearWheel = Part(picture, "RearWheel", layout, {0.0f, 0.0f}, {kWheelSize, kWheelSize});
    bike.bikeFrontWheel = Part(picture, "FrontWheel", layout, {1.0f, 0.0f}, {kWheelSize, kWheelSize});
    bike.bikeBody = Part(picture, "BikeBody", layout,
                         {kFrameBoxLeft + kFrameBoxWidth * 0.5f, kFrameBoxBottom + kFrameBoxHeight * 0.5f},
                         {kFrameBoxWidth, kFrameBoxHeight});
    bike.bikeRearShock = Segment(picture, "RearShock", layout, {0.34f, 0.36f}, {0.22f, 0.08f}, 0.06f);
    bike.bikeFrontShock = Segment(picture, "FrontShock", layout, {0.85f, 0.52f}, {1.0f, 0.0f}, 0.07f);

    bike.bikerRightUpperLeg = Segment(picture, "RightUpperLeg", layout, kHip, kKnee, kLimbWidth * 1.3f);
    bike.bikerRightLowerLeg = Segment(picture, "RightLowerLeg", layout, kKnee, kAnkle, kLimbWidth * 1.1f);
    bike.bikerRightShoe = Part(picture, "RightShoe", layout, kAnkle + Vector2{0.01f, -0.03f}, {0.13f, 0.07f});
    bike.bikerBody = Segment(picture, "RiderBody", layout, kNeck, kHip, 0.15f);
    bike.bikerHead = Part(picture, "Head", layout, kHeadCentre, {kHeadSize, kHeadSize});
    bike.bikerRightShoulder = Segment(picture, "RightShoulder", layout, kShoulder, kElbow, kLimbWidth);
    bike.bikerRightArm = Segment(picture, "RightArm", layout, kElbow, kGrip, kLimbWidth * 0.9f);
    return bike;
}

}  // namespace content
