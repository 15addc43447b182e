/*
 * Picks the level a mode starts with and records completed ones, keeping the counters in
 * preference keys. LevelLoaded writes LevelChk and LevelCompleted reads it back, so the load must
 * come before the completion credited to it. The grid and event checks only read the progress that
 * completions raise.
 */
#include "race/LevelProgress.h"

#include <algorithm>

#include "core/Saturating.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "services/Random.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

namespace LevelProgress {

namespace {

/// Raises `pref` to `value`; a replay of an earlier level never lowers it.
void Raise(const IntPref& pref, int value) {
    if (value >= pref.Get()) pref.Set(value);
}

}  // namespace

void LevelLoaded(int level) {
    PrefKeys::LevelChk.Set(level);
}

void LevelCompleted() {
    const int mode = PrefKeys::Mode.Get();
    if (mode == GameModes::kPvp || mode == GameModes::kMultiplayer) return;
    if (mode == GameModes::kChallenge && MainManager::EventChanger != MainManager::kOrdinaryPlay) {
        // Level 28 stores 28 − 25 = 3. Returning here leaves Challenge's own progress key
        // untouched.
        Raise(PrefKeys::FeaturedChallenge, MainManager::CurrentLevel - kFeaturedLevelOffset);
        return;
    }
    if (const GameMode* entry = GameModes::Find(mode)) {
        Raise(IntPref{entry->progressKey, 0}, PrefKeys::LevelChk.Get());
    }
}

int GridLevelsOpen(int mode) {
    const GameMode* entry = GameModes::Find(mode);
    if (!entry || entry->levelGridCap == 0) return 0;
    // Progress 0 opens level 1. The saturating add keeps a huge stored value from overflowing to a
    // negative one, which min would pick.
    return std::min(engine::SaturatingAdd(IntPref{entry->progressKey, 0}.Get(), 1), entry->levelGridCap);
}

bool FeaturedEventOpen(int event) {
    // Event 3 needs a stored 2, event 1 only 0.
    return PrefKeys::FeaturedChallenge.Get() >= event - 1;
}

int StartSkyHigh(bool storeFirstStart) {
    int level = 1;
    if (storeFirstStart && PrefKeys::levelsmode4.Get() == 0) {
        PrefKeys::levelsmode4.Set(1);
    } else {
        level = engine::SaturatingAdd(PrefKeys::levelsmode4.Get(), 1);
        // A stored 28 gives level 29; a stored 29 gives 30 and so wraps to 1.
        if (level >= kSkyHighWrap) level = 1;
    }
    MainManager::CurrentLevel = level;
    return level;
}

int StartPvp() {
    if (!PrefKeys::CurrentMultiplayer.Exists()) {
        PrefKeys::CurrentMultiplayer.Set(1);
    } else if (PrefKeys::CurrentMultiplayer.Get() > kPvpLevels) {
        // Level 45 itself is still played; 46 triggers the draw. The result replaces the counter,
        // so later starts return the same level until the counter changes.
        PrefKeys::Index.Set(engine::Services::Get<engine::Random>().RandomInt(1, kPvpLevels));
        PrefKeys::CurrentMultiplayer.Set(PrefKeys::Index.Get());
    }
    return PrefKeys::CurrentMultiplayer.Get();
}

int StartMultiplayer() {
    if (PrefKeys::ModeSeven.Exists() && PrefKeys::ModeSeven.Get() <= kMultiplayerRaces) {
        // Race 1 gives 1 + 36 − 1 = 36 and race 20 gives 55; a stored 21 starts over at race 1.
        MainManager::CurrentLevel = PrefKeys::ModeSeven.Get() + kMultiplayerFirstLevel - 1;
    } else {
        PrefKeys::ModeSeven.Set(1);
        MainManager::CurrentLevel = kMultiplayerFirstLevel;
    }
    return MainManager::CurrentLevel;
}

}  // namespace LevelProgress
