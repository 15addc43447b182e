#include "scenes/GarageBike.h"

#include <algorithm>

#include "content/BikeLookRecords.h"
#include "home/BikeSelection.h"
#include "scenes/BikeFigure.h"

namespace content {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::GameObject;
using engine::Image;
using engine::Vector2;
using engine::WrapMode;

namespace {

/// The rect of the whole picture in axle units, and where its middle lies in that frame.
constexpr float kPictureWidth = 1.6f;
constexpr float kPictureHeight = 1.45f;
constexpr Vector2 kPictureMiddle{0.5f, 0.36f};

/// A part image over `part`'s box, `unit` canvas units per wheelbase.
Image& PartImage(GameObject& picture, const char* name, float unit, const FigurePart& part) {
    GameObject& object =
        ui::Node(name, picture, ui::Centre((part.centre - kPictureMiddle) * unit, part.size * unit));
    object.transform().SetLocalEulerZ(part.degrees);
    return ui::Paint(object, ui::kText, false);
}

/// A garage slot and the name of its image.
struct SlotImage {
    const char* name;
    engine::Ref<Image> BikeSelection::*slot;
};
// In the order of the figure parts they show.
constexpr std::array<SlotImage, 5> kFarSlots{{{"LeftShoulder", &BikeSelection::bikerLeftShoulder},
                                              {"LeftArm", &BikeSelection::bikerLeftArm},
                                              {"LeftUpperLeg", &BikeSelection::bikerLeftUpperLeg},
                                              {"LeftLowerLeg", &BikeSelection::bikerLeftLowerLeg},
                                              {"LeftShoe", &BikeSelection::bikerLeftShoe}}};
constexpr std::array<SlotImage, 5> kBikeSlots{{{"RearWheel", &BikeSelection::bikeRearWheel},
                                               {"FrontWheel", &BikeSelection::bikeFrontWheel},
                                               {"BikeBody", &BikeSelection::bikeBody},
                                               {"RearShock", &BikeSelection::bikeRearShock},
                                               {"FrontShock", &BikeSelection::bikeFrontShock}}};
constexpr std::array<SlotImage, 7> kRiderSlots{{{"RightUpperLeg", &BikeSelection::bikerRightUpperLeg},
                                                {"RightLowerLeg", &BikeSelection::bikerRightLowerLeg},
                                                {"RightShoe", &BikeSelection::bikerRightShoe},
                                                {"RiderBody", &BikeSelection::bikerBody},
                                                {"Head", &BikeSelection::bikerHead},
                                                {"RightShoulder", &BikeSelection::bikerRightShoulder},
                                                {"RightArm", &BikeSelection::bikerRightArm}}};

template <std::size_t N>
void PlaceParts(BikeSelection& bike, GameObject& picture, float unit, const std::array<SlotImage, N>& slots,
                const std::array<FigurePart, N>& parts) {
    for (std::size_t i = 0; i < N; ++i)
        bike.*slots[i].slot = PartImage(picture, slots[i].name, unit, parts[i]);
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
    const float unit = std::min(place.size.x / kPictureWidth, place.size.y / kPictureHeight);
    auto& animation = picture.AddComponent<engine::Animation>();
    animation.playAutomatically = false;
    animation.useUnscaledTime = true;
    // Far enough to start and end clear of the picture's own rect and its neighbours.
    AddClips(animation, place.size.x * 1.6f);
    auto& bike = picture.AddComponent<BikeSelection>();
    bike.animationOnBike = animation;

    // Back to front: the far limbs behind the bike, the bike, then the rider's near side.
    PlaceParts(bike, picture, unit, kFarSlots, FarRiderLimbs());
    PlaceParts(bike, picture, unit, kBikeSlots, BikeFigure());
    PlaceParts(bike, picture, unit, kRiderSlots, RiderFigure());
    return bike;
}

}  // namespace content
