#include "scenes/LineUpScreen.h"

#include <string>

#include "animation/Animation.h"
#include "content/BikeLookRecords.h"
#include "content/OpponentCatalogue.h"
#include "content/RivalNames.h"
#include "core/GameObject.h"
#include "home/MultiplayerSeletionScreen.h"
#include "scenes/BikeFigure.h"
#include "scenes/UiKit.h"

namespace content {

using namespace ui;
using engine::GameObject;

static_assert(RivalNames::kCount == MultiplayerSeletionScreen::kNames, "one flag and one name per rival");

namespace {

// The two sides' panels, and the slots of the line-up half.
constexpr engine::Vector2 kSideSize{540.0f, 440.0f};
constexpr float kSideX = 320.0f;
constexpr engine::Vector2 kLineUpSize{540.0f, 500.0f};
constexpr float kSlotTop = 150.0f;
constexpr float kSlotStep = 88.0f;
constexpr engine::Vector2 kSlotSize{500.0f, 78.0f};
constexpr engine::Vector2 kFaceSize{112.0f, 112.0f};
constexpr engine::Vector2 kBikeSize{420.0f, 290.0f};
constexpr int kVersusSize = 64;
// The standing rider: canvas units per rider unit, its height in those units, and where it stands.
constexpr float kRiderUnit = 150.0f;
constexpr float kRiderHeight = 1.75f;
constexpr engine::Vector2 kRiderAt{-180.0f, -60.0f};
// The player's side in blue, the rivals' in red, over the dark panel face.
constexpr engine::Color kPlayerSide{0.10f, 0.17f, 0.32f, 1.0f};
constexpr engine::Color kRivalSide{0.30f, 0.10f, 0.12f, 1.0f};
constexpr engine::Color kFaceBack{0.05f, 0.06f, 0.09f, 1.0f};
constexpr engine::Color kSweep{1.0f, 1.0f, 1.0f, 0.05f};
constexpr engine::Color kSweepEdge{1.0f, 0.80f, 0.45f, 0.14f};
constexpr float kSweepSlant = -18.0f;  // degrees
// The sweep crosses the screen in this many seconds, from off one edge to off the other.
constexpr float kSweepSeconds = 3.0f;
constexpr float kSweepReach = 900.0f;

/// `object` draws `sprite` in its own colours, keeping the sprite's proportions.
engine::Image& LineUpPicture(GameObject& object, std::string sprite = {}) {
    engine::Image& image = Paint(object, engine::Color::White(), false);
    image.sprite.name = std::move(sprite);
    image.preserveAspect = true;
    return image;
}

engine::Image& LineUpPicture(GameObject& parent, std::string name, const Place& place,
                             std::string sprite = {}) {
    return LineUpPicture(Node(std::move(name), parent, place), std::move(sprite));
}

/// A face in its round dark frame.
engine::Image& Face(GameObject& parent, const Place& place) {
    GameObject& frame = Icon(parent, "FaceFrame", place, "button_round", kFaceBack);
    return LineUpPicture(frame, "Face", Centre({}, {place.size.x - 12.0f, place.size.y - 12.0f}), "face_0");
}

/// The backdrop streaks the draw sweeps across the screen: a broad soft one and a thin bright one,
/// slanted like speed lines and long enough that their ends never show.
engine::Animation& Sweep(GameObject& layer) {
    GameObject& mover = Node("Sweep", layer, Centre({-kSweepReach, 0.0f}, {1.0f, 1.0f}));
    const auto streak = [&mover](const char* name, float x, float width, engine::Color colour) {
        GameObject& band = Node(name, mover, Centre({x, 0.0f}, {width, 900.0f}));
        band.transform().SetLocalEulerZ(kSweepSlant);
        Paint(band, colour, false);
    };
    streak("Broad", 0.0f, 260.0f, kSweep);
    streak("Edge", 190.0f, 28.0f, kSweepEdge);
    auto& animation = mover.AddComponent<engine::Animation>();
    animation.playAutomatically = false;
    animation.AddClip(
        {"LineUpSweep",
         engine::WrapMode::Loop,
         {{engine::AnimatedProperty::LocalPositionX, {{0.0f, -kSweepReach}, {kSweepSeconds, kSweepReach}}}}});
    return animation;
}

/// The player's side: face and name on top, the rider standing by the bike.
void PlayerSide(GameObject& layer, MultiplayerSeletionScreen& screen) {
    GameObject& side = Panel("Player", layer, Centre({-kSideX, 0.0f}, kSideSize), kPlayerSide);
    screen.playerFaceImage = &Face(side, Centre({-190.0f, 140.0f}, kFaceSize));
    screen.playerNameText =
        &Label(side, "Name", Centre({70.0f, 156.0f}, {320.0f, 56.0f}), "GUEST", kTitleSize, kText);
    Label(side, "Caption", Centre({70.0f, 110.0f}, {320.0f, 32.0f}), "YOU", kBodySize, kSoftText);
    screen.bikeBody = &LineUpPicture(side, "Bike", Centre({50.0f, -50.0f}, kBikeSize));
    // The rider's parts as a standing figure, from the look the garage last loaded.
    GameObject& rider = Node("Rider", side, Centre(kRiderAt, {kRiderUnit * 0.6f, kRiderUnit * kRiderHeight}));
    const auto part = [&rider](const char* name, const FigurePart& box) {
        const engine::Vector2 centre{box.centre.x * kRiderUnit,
                                     (box.centre.y - kRiderHeight * 0.5f) * kRiderUnit};
        GameObject& object = Node(name, rider, Centre(centre, box.size * kRiderUnit));
        object.transform().SetLocalEulerZ(box.degrees);
        return &Paint(object, engine::Color::White(), false);
    };
    using K = LookPartKind;
    // Back to front, as in the race: legs, chest, head, then the arm over the chest.
    screen.playerThigh = part("Thigh", Segment(K::Thigh, {0.0f, 0.98f}, {0.03f, 0.52f}, 0.14f));
    screen.playerCalf = part("Calf", Segment(K::Leg, {0.03f, 0.54f}, {0.0f, 0.12f}, 0.12f));
    screen.playerFoot = part("Foot", {K::Foot, {0.06f, 0.07f}, {0.22f, 0.12f}});
    screen.playerTorso = part("Torso", Segment(K::Chest, {0.0f, 1.42f}, {0.0f, 0.94f}, 0.26f));
    screen.playerHead = part("Head", {K::Head, {0.02f, 1.58f}, {0.3f, 0.3f}});
    screen.playerShoulder = part("Shoulder", Segment(K::Shoulder, {0.02f, 1.38f}, {0.07f, 1.12f}, 0.1f));
    screen.playerArm = part("Arm", Segment(K::Arm, {0.07f, 1.14f}, {0.1f, 0.88f}, 0.09f));
}

/// The PvP half: the rival's face, name and flag, and one bike picture per race opponent.
void PvpSide(GameObject& layer, MultiplayerSeletionScreen& screen, const std::vector<int>& rivalLooks) {
    GameObject& side = Panel("Mode2", layer, Centre({kSideX, 0.0f}, kSideSize), kRivalSide);
    screen.mode2DataHolder = &side;
    screen.enemyFaceImagePvp = &Face(side, Centre({190.0f, 140.0f}, kFaceSize));
    screen.enemyNameTextPvp =
        &Label(side, "Name", Centre({-70.0f, 156.0f}, {320.0f, 56.0f}), "", kTitleSize, kText);
    screen.enemyFlagImagePvp =
        &LineUpPicture(side, "Flag", Centre({-70.0f, 102.0f}, {84.0f, 56.0f}), "flag_0");
    GameObject& bikes = Node("Bikes", side, Centre({-50.0f, -50.0f}, kBikeSize));
    for (int i = 0; i < MultiplayerSeletionScreen::kPvpOpponents; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const int look = n < rivalLooks.size() ? rivalLooks[n] : i;
        GameObject& bike = Fill("Rival" + std::to_string(i), bikes);
        LineUpPicture(bike, "opponent_" + std::to_string(look));
        screen.enemyBikesObject[n] = &bike;
        bike.SetActive(false);
    }
    side.SetActive(false);
}

/// The line-up half: five slots, each a face, a flag and a name, that shuffle and settle in turn.
void LineUpSide(GameObject& layer, MultiplayerSeletionScreen& screen) {
    GameObject& side = Panel("Mode7", layer, Centre({kSideX, 0.0f}, kLineUpSize), kRivalSide);
    screen.mode7DataHolder = &side;
    Label(side, "Title", Centre({0.0f, 214.0f}, {440.0f, 40.0f}), "OPPONENTS", kCaptionSize, kAccent);
    for (int i = 0; i < MultiplayerSeletionScreen::kLineUpOpponents; ++i) {
        const auto n = static_cast<std::size_t>(i);
        GameObject& slot =
            Panel("Slot" + std::to_string(i + 1), side,
                  Centre({0.0f, kSlotTop - kSlotStep * static_cast<float>(i)}, kSlotSize), kRow);
        screen.enemyFaceImageMode7[n] = &Face(slot, Centre({-205.0f, 0.0f}, {68.0f, 68.0f}));
        screen.enemyFlagImageMode7[n] =
            &LineUpPicture(slot, "Flag", Centre({-130.0f, 0.0f}, {60.0f, 40.0f}), "flag_0");
        screen.enemyNameTextMode7[n] = &Label(slot, "Name", Centre({70.0f, 0.0f}, {300.0f, 48.0f}), "",
                                              kCaptionSize, kText, engine::TextAnchor::MiddleLeft);
    }
    // The half pops in as its draw starts.
    auto& intro = side.AddComponent<engine::Animation>();
    intro.playAutomatically = false;
    intro.AddClip(
        ScaleClip("LineUpIn", engine::WrapMode::Once, {{0.0f, 0.85f}, {0.25f, 1.04f}, {0.35f, 1.0f}}));
    screen.mode7Animation = &intro;
    side.SetActive(false);
}

}  // namespace

MultiplayerSeletionScreen& BuildLineUpScreen(GameObject& layer, const std::vector<int>& rivalLooks) {
    auto& screen = layer.AddComponent<MultiplayerSeletionScreen>();
    // Opaque: whatever panel the launcher came from is out of play under it.
    GameObject& backdrop = Fill("Backdrop", layer);
    Paint(backdrop, kCover);
    backdrop.AddComponent<Overlay>();
    screen.backGround = &Sweep(layer);
    PlayerSide(layer, screen);
    Label(layer, "Versus", Centre({}, {96.0f, 90.0f}), "VS", kVersusSize, kAccent).fontStyle =
        engine::FontStyle::Bold;
    PvpSide(layer, screen, rivalLooks);
    LineUpSide(layer, screen);

    for (int i = 0; i < MultiplayerSeletionScreen::kFaces; ++i)
        screen.tempFaceImage.push_back({"face_" + std::to_string(i)});
    screen.tempPlayerName = RivalNames::Load();
    for (std::size_t i = 0; i < screen.tempPlayerName.size(); ++i)
        screen.tempFlagImage.push_back({RivalNames::FlagSprite(i)});
    return screen;
}

std::vector<int> RivalLooks() {
    std::vector<int> looks;
    for (const OpponentProfile& profile : OpponentCatalogue::Load().race) looks.push_back(profile.look);
    return looks;
}

}  // namespace content
