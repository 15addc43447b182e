#pragma once
// What every launcher hands a gameplay scene, in one place: the stored values and run-time values it
// sets for one mode and level, and the scene that plays them. The home launchers choose the level
// (from the grid, the progress or the line-up counter) and call this; a scripted start
// (--autostart) calls it with the level it was given, so both start the very same race.

#include "state/SceneIndex.h"

namespace ModeLaunch {

/// Challenge levels 26–30 are both the top of the Challenge ladder and the five featured events, so a
/// Challenge hand-off says which it is.
enum class ChallengeRace {
    /// Above LevelProgress::kFeaturedLevelOffset a featured event, else the ladder: for a scripted start
    /// that only has a level number. The menus always say which they launch.
    ByLevel,
    /// The ladder of the level grid, whatever the level.
    Ladder,
    /// A featured event (the events list).
    FeaturedEvent,
};

/// For level `level` of game mode `mode` (GameModes::k…; the caller has checked both): "Mode",
/// MainManager::CurrentLevel and EventChanger, what the mode's scene reads besides (PvP's
/// "CurrentMultiplayer" and "FBAnalyticsStart", the line-up race's "ModeSeven", a featured event's
/// "FeaturedChallenge"), and SceneLoader::sceneToLoad. Returns that scene; loads nothing.
scene::SceneIndex HandOff(int mode, int level, ChallengeRace challenge = ChallengeRace::ByLevel);

}  // namespace ModeLaunch
