#pragma once
// The game modes (the preference "Mode", 1–7) and the scenes (build indices 0–8).

#include <span>
#include <string_view>

#include "state/SceneIndex.h"

/// One game mode: what the launcher loads and which levels and progress key it uses.
struct GameMode {
    /// Value of the preference "Mode".
    int mode = 0;
    std::string_view name;
    /// Gameplay scene the mode plays in.
    scene::SceneIndex scene = scene::Loading;
    /// Level numbers played (MainManager::CurrentLevel), both ends included.
    int firstLevel = 1;
    int lastLevel = 1;
    /// Preference key holding the mode's progress.
    std::string_view progressKey;
    /// Highest level the mode's level grid offers; 0 for the modes without a grid (PvP, Multiplayer).
    int levelGridCap = 0;

    /// Name of `scene` in the scene table.
    std::string_view sceneName() const;
};

/// One scene: build index and name.
struct SceneEntry {
    scene::SceneIndex index;
    std::string_view name;
};

/// The mode and scene tables.
class GameModes final {
public:
    /// Mode numbers, as stored in the preference "Mode".
    static constexpr int kCampaign = 1;
    static constexpr int kPvp = 2;
    static constexpr int kFun = 3;
    static constexpr int kSkyHigh = 4;
    static constexpr int kMissileAttack = 5;
    static constexpr int kChallenge = 6;
    static constexpr int kMultiplayer = 7;

    /// Modes 1–7 in order.
    static std::span<const GameMode> All();
    /// The mode numbered `mode`, or nullptr for any other value (0 before a first launch).
    static const GameMode* Find(int mode);
    /// Scenes 0–8 in build-index order.
    static std::span<const SceneEntry> Scenes();
    /// Name of scene `index`; empty for a value outside 0–8.
    static std::string_view SceneName(int index);
};
