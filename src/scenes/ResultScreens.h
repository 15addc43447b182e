#pragma once
// The result screens of a gameplay scene, laid out for 1280×720 canvas units in the HUD's look
// (rounded panels, 22 px body text, 40 px titles, buttons 72 tall, nothing within 24 of an edge):
//   level complete      LevelCompleteScript: the coin count-up, stars, the victory-chest bar,
//                       Levels / Restart / 2x coins / Next (Next shows once the entry animation ends)
//   race complete       the same component on the PvP scene's screen, with the winner's and the
//                       loser's cups; Next goes on through the line-up screen (NextPVP)
//   multiplayer result  LeaderBoardComplete: the line-up race's count-up, its finishing cup, the
//                       chest bar, Levels / 2x coins / Next
//   fail screen         LevelFailScript: Restart / Skip level (rewarded video) / Levels / Home
//   cup display panel   LeaderBoardFinishCup: the finishing cup shown right after a line-up race
// Each screen is built in its own file (CompleteScreen, LineUpResultsScreen, FailScreen, CupDisplay,
// with the score panel of the two score screens in ScorePanel); this one assembles them.
// Each canvas object stays active with its Canvas switched off, so the screens' routines and delayed
// calls run while they are hidden; the race controller switches a canvas on to show it.

#include <string>
#include <string_view>

#include "core/Object.h"

namespace engine {
class Canvas;
class GameObject;
class SkeletonAnimation;
}  // namespace engine

namespace content {

/// Skeleton animation of the finishing cups, and their skins (the finishing position, "1" … "10").
inline constexpr std::string_view kCupClip = "cup_show";
inline constexpr int kCupSkins = 10;

/// What the race controller points at (its fields of the same names).
struct ResultScreensUi {
    /// Every gameplay scene but PvP's.
    engine::Ref<engine::Canvas> levelComplete;
    /// The PvP scene only.
    engine::Ref<engine::Canvas> levelRaceComplete;
    engine::Ref<engine::Canvas> failPanel;
    /// The scene of the line-up race only (they remove themselves in its other mode).
    engine::Ref<engine::Canvas> multiplayerRaceComplete;
    engine::Ref<engine::Canvas> cupDisplayPanel;
    /// The cup on the display panel (its object starts hidden) and the animation it plays once.
    engine::Ref<engine::SkeletonAnimation> cupObjectOnDisplayPanel;
    std::string cupAnimation{kCupClip};
};

/// Builds the result screens of gameplay scene `sceneIndex` (3 Campaign … 8 Challenge) under `root`,
/// with their components wired to their parts; every canvas starts switched off. Reads "Mode" (the
/// components remove themselves in the modes they do not serve).
ResultScreensUi BuildResultScreens(engine::GameObject& root, int sceneIndex);

}  // namespace content
