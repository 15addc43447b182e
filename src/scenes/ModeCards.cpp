#include "scenes/ModePanels.h"

#include "state/GameModes.h"

namespace content::modes {

using namespace ui;
using engine::GameObject;
using engine::Keyframe;

namespace {

// The card pop: up from nothing, a little past full size, then settled (seconds from its start).
constexpr float kPopGrow = 0.22f;
constexpr float kPopSettle = 0.32f;
constexpr float kPopOvershoot = 1.06f;
// The press punch and the exit of a card that hands over to another list; both end before the
// shortest wait between a press and its move (MainManager::kModeClipDelay).
constexpr float kPunchIn = 0.08f;
constexpr float kPunchOut = 0.2f;
constexpr float kPunchEnd = 0.3f;
constexpr float kPunchDepth = 0.92f;

}  // namespace

int GridLevels(int mode) {
    const GameMode* found = GameModes::Find(mode);
    return found ? found->levelGridCap : 0;
}

engine::Button& ModeCard(GameObject& parent, const Place& place, const CardFace& face, float artSize,
                         std::function<void()> onClick) {
    GameObject& card = Node(face.name, parent, place);
    engine::Button& button = MakeButton(card, kCardFace, std::move(onClick));
    const float width = place.size.x - kMargin;  // half a margin in from each side
    if (!face.art.empty())
        Icon(card, "Art", Top(0.0f, -20.0f, {artSize, artSize}), face.art, engine::Color::White());
    Label(card, "Name", Top(0.0f, -36.0f - artSize, {width, 80.0f}), face.name, kCaptionSize, kAccent);
    Label(card, "Blurb", Top(0.0f, -120.0f - artSize, {width, 84.0f}), face.blurb, kBodySize, kSoftText,
          engine::TextAnchor::UpperCenter);
    return button;
}

engine::Animation& CardClips(GameObject& card, std::string entry, float entryDelay, std::string click,
                             bool clickLeaves) {
    auto& animation = card.AddComponent<engine::Animation>();
    animation.playAutomatically = false;
    animation.useUnscaledTime = true;
    std::vector<Keyframe> pop{{0.0f, 0.0f}};
    if (entryDelay > 0.0f) pop.push_back({entryDelay, 0.0f});
    pop.push_back({entryDelay + kPopGrow, kPopOvershoot});
    pop.push_back({entryDelay + kPopSettle, 1.0f});
    animation.AddClip(ScaleClip(std::move(entry), engine::WrapMode::Once, std::move(pop)));
    const std::vector<Keyframe> punch{
        {0.0f, 1.0f}, {kPunchIn, kPunchDepth}, {kPunchOut, kPopOvershoot}, {kPunchEnd, 1.0f}};
    const std::vector<Keyframe> leave{{0.0f, 1.0f}, {kPunchIn, kPopOvershoot}, {kPunchEnd, 0.0f}};
    animation.AddClip(ScaleClip(std::move(click), engine::WrapMode::Once, clickLeaves ? leave : punch));
    return animation;
}

GameObject& PressCover(GameObject& canvas) {
    GameObject& cover = Fill("Cover", canvas);
    Paint(cover, engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    cover.SetActive(false);
    return cover;
}

engine::FocusScope& SetMenu(GameObject& menu, engine::Button* back, engine::Button* first) {
    engine::FocusScope& scope = *menu.GetComponent<engine::FocusScope>();
    scope.backButton = back;
    scope.defaultButton = first;
    return scope;
}

}  // namespace content::modes
