#include "home/ModeLaunch.h"

#include "core/Assert.h"
#include "home/MainManager.h"
#include "home/SceneLoader.h"
#include "race/LevelProgress.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

namespace ModeLaunch {

namespace {

/// The featured events completed are 0–5; a larger stored count (an old install) is read as 4 so the
/// last event stays playable, as the events list does before it launches.
constexpr int kFeaturedEventsCompletedCap = 5;
constexpr int kFeaturedEventsCompletedRepair = 4;

bool IsFeaturedEvent(int level, ChallengeRace challenge) {
    switch (challenge) {
        case ChallengeRace::Ladder:
            return false;
        case ChallengeRace::FeaturedEvent:
            return true;
        case ChallengeRace::ByLevel:
            break;
    }
    return level > LevelProgress::kFeaturedLevelOffset;
}

}  // namespace

scene::SceneIndex HandOff(int mode, int level, ChallengeRace challenge) {
    const GameMode* entry = GameModes::Find(mode);
    RR_ASSERT(entry != nullptr, "a launcher hands off one of the seven modes");
    if (!entry) return scene::Home;

    PrefKeys::Mode.Set(mode);
    MainManager::EventChanger = MainManager::kOrdinaryPlay;
    MainManager::CurrentLevel = level;
    switch (mode) {
        case GameModes::kPvp:
            // The PvP funnel numbers its events from this counter; the first PvP race is number 1.
            if (PrefKeys::FBAnalyticsStart.Get() == 0) PrefKeys::FBAnalyticsStart.Set(1);
            PrefKeys::CurrentMultiplayer.Set(level);
            break;
        case GameModes::kChallenge:
            if (IsFeaturedEvent(level, challenge)) {
                MainManager::EventChanger = MainManager::kFeaturedEvent;
                if (PrefKeys::FeaturedChallenge.Get() > kFeaturedEventsCompletedCap)
                    PrefKeys::FeaturedChallenge.Set(kFeaturedEventsCompletedRepair);
            }
            break;
        case GameModes::kMultiplayer:
            MainManager::EventChanger = MainManager::kLineUpRace;
            // The line-up race counts its races from 1; race n is level 35 + n.
            PrefKeys::ModeSeven.Set(level - LevelProgress::kMultiplayerFirstLevel + 1);
            break;
        default:
            break;
    }
    SceneLoader::sceneToLoad = entry->scene;
    return entry->scene;
}

}  // namespace ModeLaunch
