// The sub-mode list pair: Campaign, PvP, Missile Attack, Sky High and Fun, the Fun card with its
// "NEW" marker until Fun has been played.

#include <array>

#include <fmt/format.h>

#include "home/MainManager.h"
#include "home/SubModeSelectionScript.h"
#include "scenes/HomeKit.h"
#include "scenes/ModePanels.h"
#include "state/GameModes.h"

namespace content::modes {

using namespace ui;
using engine::GameObject;

namespace {

constexpr CardRowLayout kSubModeCards{{216.0f, 380.0f}, 232.0f, 150.0f, 0.06f};

}  // namespace

// Builds the pair in two halves: the title goes on the drawn one, while the script, cards, marker
// and back button go on the raycast one. Needs a manager that is already there, since its fields
// are filled at the end.
void BuildSubModeListPanel(GameObject& root, MainManager& manager) {
    const home::PanelPair pair = home::MakePanelPair("SubModeSelection", root);
    GameObject& raycast = pair.raycast.gameObject();
    auto& script = raycast.AddComponent<SubModeSelectionScript>();
    const engine::Ref<SubModeSelectionScript> ref(&script);

    home::PanelTitle(pair.drawn.gameObject(), "CHOOSE A MODE");
    using Choice = ModeChoice<SubModeSelectionScript>;
    // Each choice pairs a card's look with the script method its press runs. The cards come back
    // in this order, and the code below picks them by position, so a mode inserted here shifts
    // indices 0 and 4. The level counts are asked for, not typed, so the captions follow the grid.
    const auto cards = CardRow(
        raycast, script,
        std::array<Choice, 5>{{
            {{"CAMPAIGN", "mode_campaign",
              fmt::format("{} levels over hill and dale.", GridLevels(GameModes::kCampaign))},
             &SubModeSelectionScript::CampaignButtonClick},
            {{"PVP", "mode_pvp", "Race one rival head to head."}, &SubModeSelectionScript::PvpButtonClick},
            {{"MISSILE ATTACK", "mode_missile", "Blast your rivals off the track."},
             &SubModeSelectionScript::MissileAttackClick},
            {{"SKY HIGH", "mode_skyhigh", "Reach the line before your rival."},
             &SubModeSelectionScript::SkyHighButtonClick},
            {{"FUN", "mode_fun",
              fmt::format("{} playful levels to ride for fun.", GridLevels(GameModes::kFun))},
             &SubModeSelectionScript::FunGameButtonClick},
        }},
        kSubModeCards);
    GameObject& marker = Panel("New", cards[4]->gameObject(), TopRight(10.0f, -10.0f, {76.0f, 36.0f}), kStop);
    // Panel paints an image that catches presses; without this the marker would swallow those
    // landing on the Fun card's corner.
    marker.GetComponent<engine::Image>()->raycastTarget = false;
    // The text goes on a child because the marker itself already carries the image.
    Write(Fill("Caption", marker), "NEW", kBodySize);

    engine::Button& back =
        home::BackButton(raycast, home::On(ref, [](SubModeSelectionScript& s) { s.BackButtonClick(); }));
    SetMenu(raycast, &back, cards[0]);
    script.coverImage = &PressCover(raycast);

    home::ShowPair(pair, false);
    // The manager gets both halves and the marker, as this builder keeps no hold on them.
    manager.subModeSelectionPanel = &pair.drawn;
    manager.subModeRaycast = &pair.raycast;
    manager.ImageOnFun = &marker;
}

}  // namespace content::modes
