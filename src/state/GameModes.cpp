/*
 * Holds the fixed tables of game modes and scenes and answers lookups in them. Modes refer to
 * scenes by index, and a mode's scene name is found through the scene table. Lookups scan for a
 * matching number instead of using it as a position, so an unknown value gives an empty result.
 */
#include "state/GameModes.h"

#include <array>

namespace {

namespace Scene = scene;

// Missile Attack and Multiplayer share a scene but not levels: 1–35 belong to the first, 36–55 to
// the second.
constexpr std::array<GameMode, 7> kModes{{
    {GameModes::kCampaign, "Campaign", Scene::Campaign, 1, 60, "levels", 60},
    {GameModes::kPvp, "PvP", Scene::Pvp, 1, 45, "CurrentMultiplayer", 0},
    {GameModes::kFun, "Fun", Scene::Fun, 1, 50, "levelsmode3", 50},
    // Sky High plays saved + 1 and wraps to 1 on reaching 30, so level 30 itself is never played.
    {GameModes::kSkyHigh, "Sky High", Scene::SkyHigh, 1, 29, "levelsmode4", 30},
    {GameModes::kMissileAttack, "Missile Attack", Scene::MissileAttackAndMultiplayer, 1, 35, "levelsmode5",
     35},
    // Featured events are levels 26–30 of this mode, with their own progress key "FeaturedChallenge".
    {GameModes::kChallenge, "Challenge", Scene::Challenge, 1, 30, "levelsmode6", 30},
    {GameModes::kMultiplayer, "Multiplayer", Scene::MissileAttackAndMultiplayer, 36, 55, "ModeSeven", 0},
}};

constexpr std::array<SceneEntry, 9> kScenes{{
    {Scene::Loading, "Loading"},
    {Scene::Splash, "Splash"},
    {Scene::Home, "Home"},
    {Scene::Campaign, "Campaign"},
    {Scene::Pvp, "Pvp"},
    {Scene::Fun, "Fun"},
    {Scene::SkyHigh, "SkyHigh"},
    {Scene::MissileAttackAndMultiplayer, "MissileAttackAndMultiplayer"},
    {Scene::Challenge, "Challenge"},
}};

}  // namespace

std::string_view GameMode::sceneName() const {
    return GameModes::SceneName(scene);
}

// The span views the static table, so it stays valid for the whole run.
std::span<const GameMode> GameModes::All() {
    return kModes;
}

// The pointer leads into the static table; callers must not delete it.
const GameMode* GameModes::Find(int mode) {
    for (const GameMode& entry : kModes)
        if (entry.mode == mode) return &entry;
    return nullptr;
}

std::span<const SceneEntry> GameModes::Scenes() {
    return kScenes;
}

std::string_view GameModes::SceneName(int index) {
    for (const SceneEntry& entry : kScenes)
        if (entry.index == index) return entry.name;
    return {};
}
