// The mode list: Multiplayer, Challenge and the card that opens the other five modes, with the two
// counters and their shops.

#include <array>

#include <fmt/format.h>

#include "home/MainManager.h"
#include "home/ModeSelectionScript.h"
#include "scenes/HomeKit.h"
#include "scenes/ModePanels.h"
#include "state/GameModes.h"

namespace content::modes {

using namespace ui;
using engine::GameObject;

namespace {

constexpr CardRowLayout kCards{{360.0f, 400.0f}, 390.0f, 190.0f, 0.08f};
/// The five modes behind the third card, a group of small pictures over its name.
constexpr std::array kSubModeArt{"mode_campaign", "mode_pvp", "mode_missile", "mode_skyhigh", "mode_fun"};
constexpr float kSubModeRowWidth = 330.0f;

}  // namespace

void BuildModeListPanel(GameObject& root, MainManager& manager) {
    engine::Canvas& canvas = home::MenuCanvas("ModeSelection", root);
    GameObject& layer = canvas.gameObject();
    auto& script = layer.AddComponent<ModeSelectionScript>();
    const engine::Ref<ModeSelectionScript> ref(&script);

    home::PanelTitle(layer, "GAME MODES");
    using Choice = ModeChoice<ModeSelectionScript>;
    const auto cards = CardRow(
        layer, script,
        std::array<Choice, 3>{{
            {{"MULTIPLAYER", "mode_multiplayer", "Line up against a pack of riders and race them all."},
             &ModeSelectionScript::MultiplayerButtonClick},
            {{"CHALLENGE", "mode_challenge",
              fmt::format("{} hard levels that test every trick you know.",
                          GridLevels(GameModes::kChallenge))},
             &ModeSelectionScript::ChallengeButtonClick},
            {{"MORE MODES", "", "Campaign, PvP, Missile Attack, Sky High and Fun."},
             &ModeSelectionScript::ModeFusionClick,
             true},
        }},
        kCards);
    GameObject& row =
        Node("ModeRow", cards[2]->gameObject(), Top(0.0f, -20.0f, {kSubModeRowWidth, kCards.artSize}));
    const float step = kSubModeRowWidth / static_cast<float>(kSubModeArt.size());
    for (std::size_t m = 0; m < kSubModeArt.size(); ++m) {
        // Up and down by turns, so the five read as a group rather than a strip.
        const float y = m % 2 == 0 ? -30.0f : -90.0f;
        Icon(row, kSubModeArt[m], TopLeft(step * static_cast<float>(m) - 4.0f, y, {step + 8.0f, step + 8.0f}),
             kSubModeArt[m], engine::Color::White());
    }

    engine::Button& back =
        home::BackButton(layer, home::On(ref, [](ModeSelectionScript& s) { s.BackButtonClick(); }));
    // One canvas draws the counters and holds their buttons.
    const home::PanelPair single{canvas, canvas};
    const home::TopBar top =
        home::MakeTopBar(single, home::On(ref, [](ModeSelectionScript& s) { s.CoinClick(); }),
                         home::On(ref, [](ModeSelectionScript& s) { s.GemClick(); }));
    SetMenu(layer, &back, cards[0]);
    script.coverImage = &PressCover(layer);

    canvas.SetEnabled(false);
    manager.modeSelectionPanel = &canvas;
    manager.coinsModes = &top.coins;
    manager.gemsModes = &top.gems;
}

}  // namespace content::modes
