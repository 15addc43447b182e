#pragma once
// Level progress: which level a mode plays next and what a completed level unlocks, kept in the
// preference keys.

/// Level progress and the per-mode level counters.
namespace LevelProgress {

/// Highest PvP level; above it the next PvP start draws a random level 1–kPvpLevels.
inline constexpr int kPvpLevels = 45;
/// Highest Multiplayer race number ("ModeSeven"); line-up race n is level 35 + n.
inline constexpr int kMultiplayerRaces = 20;
inline constexpr int kMultiplayerFirstLevel = 36;
/// Sky High plays saved + 1, and 1 once that reaches this.
inline constexpr int kSkyHighWrap = 30;
/// Featured event k is Challenge level kFeaturedLevelOffset + k.
inline constexpr int kFeaturedLevelOffset = 25;

/// A level has loaded: "LevelChk" := `level`.
void LevelLoaded(int level);

/// The level in "LevelChk" was completed in the mode in "Mode": the mode's progress key is raised to
/// "LevelChk" (never lowered). A featured event (Mode 6 with MainManager::EventChanger other than 3)
/// raises "FeaturedChallenge" to MainManager::CurrentLevel − 25 instead. PvP and Multiplayer keep their
/// counters elsewhere, so nothing changes for them.
void LevelCompleted();

/// Highest level the level grid of `mode` opens: progress + 1, capped at the mode's grid limit;
/// 0 for a mode without a grid.
int GridLevelsOpen(int mode);

/// Whether featured event `event` (1–5) can be played: the events before it are done.
bool FeaturedEventOpen(int event);

/// Sky High start: MainManager::CurrentLevel := "levelsmode4" + 1, or 1 once that reaches 30. From the
/// mode list (`storeFirstStart`) a first start also stores "levelsmode4" := 1. Returns the level.
int StartSkyHigh(bool storeFirstStart);

/// PvP start: "CurrentMultiplayer" absent → 1; above 45 → a random level 1–45 drawn into "Index" and
/// copied into "CurrentMultiplayer". Returns the PvP level to play. MainManager::CurrentLevel is set from
/// it when the race scene loads.
int StartPvp();

/// Multiplayer start: "ModeSeven" present and at most 20 → MainManager::CurrentLevel := "ModeSeven" + 35;
/// otherwise "ModeSeven" := 1 and CurrentLevel := 36. Returns the level.
int StartMultiplayer();

}  // namespace LevelProgress
