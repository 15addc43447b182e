#pragma once
// Every preference key the game uses, with its type and the value its readers take when it was never
// written, and the level-progress rules built on them.

#include <string>
#include <string_view>

/// An integer preference under `key`; `absent` is what the readers use before the first write.
struct IntPref {
    std::string_view key;
    int absent = 0;

    /// The stored value, or `absent`.
    int Get() const;
    /// The stored value, or `readerDefault` (for the one reader that differs, see FirstFun).
    int Get(int readerDefault) const;
    void Set(int value) const;
    /// Adds `amount` to the stored value, held at the int limits instead of wrapping.
    void Add(int amount) const;
    bool Exists() const;
};

/// A string preference under `key`; `absent` is what the readers show before the first write.
struct StringPref {
    std::string_view key;
    std::string_view absent;

    std::string Get() const;
    void Set(std::string_view value) const;
    bool Exists() const;
};

namespace PrefKeys {

/// Current game mode 1–7 (GameModes), written by the launcher just before the gameplay scene loads.
inline constexpr IntPref Mode{"Mode", 0};
/// Level number of the race being played; written when a level loads.
inline constexpr IntPref LevelChk{"LevelChk", 0};
/// Highest completed level of Campaign, Fun, Missile Attack and Challenge; the grid opens up to this + 1.
inline constexpr IntPref levels{"levels", 0};
inline constexpr IntPref levelsmode3{"levelsmode3", 0};
inline constexpr IntPref levelsmode5{"levelsmode5", 0};
inline constexpr IntPref levelsmode6{"levelsmode6", 0};
/// Sky High progress: the next start plays this + 1 (1 again once that reaches 30).
inline constexpr IntPref levelsmode4{"levelsmode4", 0};
/// Featured events completed, 0–5; event k is open once k − 1 are done.
inline constexpr IntPref FeaturedChallenge{"FeaturedChallenge", 0};
/// PvP level to play, 1–45; set to 1 by the first PvP start (its readers test Exists first).
inline constexpr IntPref CurrentMultiplayer{"CurrentMultiplayer", 0};
/// The random PvP level just drawn, copied at once into CurrentMultiplayer.
inline constexpr IntPref Index{"Index", 0};
/// Multiplayer line-up race number, 1–20; absent or above 20, the next start resets it to 1.
inline constexpr IntPref ModeSeven{"ModeSeven", 0};
/// Opponent template index of the race: random 0–18 in Sky High, chosen on the line-up screen in PvP.
inline constexpr IntPref OpponentNumber{"OpponentNumber", 0};
/// Selected bike index 0–27.
inline constexpr IntPref BikeNo{"BikeNo", 0};
/// Completed levels toward the victory chest (not counting line-up races); 10 buy one chest.
inline constexpr IntPref VictoryChest{"VictoryChest", 0};
/// Chosen face, index into the face sprites.
inline constexpr IntPref Picture{"Picture", 0};
/// The player's name.
inline constexpr StringPref NameText{"NameText", "GUEST"};
/// 1: mirrored on-screen controls.
inline constexpr IntPref flipControls{"flipControls", 0};
/// 1: background music off.
inline constexpr IntPref Sound{"Sound", 0};
/// 1: all sound off.
inline constexpr IntPref MainSound{"MainSound", 0};
/// 0 until the first race has begun moving (first-run pointer, modes start level 1 at once).
inline constexpr IntPref firsttimelaunch{"firsttimelaunch", 0};
/// 1: Fun was entered through its ad button. The Fun launcher reads it with Get(1).
inline constexpr IntPref FirstFun{"FirstFun", 0};
/// Missile-button hint stage (MissileHint).
inline constexpr IntPref mislTut{"mislTut", 0};
/// The stages of mislTut: never raced, after the first race start, after the pulse, after the first
/// missile.
namespace MissileHint {
inline constexpr int kUnseen = 0;
inline constexpr int kRaceStarted = 1;
inline constexpr int kPulsed = 2;
inline constexpr int kFired = 3;
}  // namespace MissileHint
/// Opponents destroyed during featured events.
inline constexpr IntPref CrushingEnemy{"CrushingEnemy", 0};
/// Last computed opponent difficulty, never below 0.
inline constexpr IntPref AILevel{"AILevel", 0};
/// PvP play counter used as the number in PvP funnel events.
inline constexpr IntPref FBAnalyticsStart{"FBAnalyticsStart", 0};
/// 0 only during the first launch (app-open ad instead of an interstitial).
inline constexpr IntPref isFirstSession{"isFirstSession", 0};
/// Present once the ad controller's first-run set-up has run; only its presence matters.
inline constexpr IntPref newUser{"newUser", 0};

// Keys with no effect on play, kept so an old install's values mean the same: written and never read,
inline constexpr IntPref oncechck{"oncechck", 0};
inline constexpr IntPref levelup{"levelup", 0};
inline constexpr IntPref is1stlaunch{"is1stlaunch", 0};
inline constexpr IntPref CompletionValue{"CompletionValue", 0};
inline constexpr IntPref PvpVictories{"PvpVictories", 0};
inline constexpr IntPref RaceFailAd{"RaceFailAd", 0};
inline constexpr IntPref ShowAdmobAds{"ShowAdmobAds", 0};
inline constexpr IntPref ShowPlayArrow{"ShowPlayArrow", 0};
// read and never written,
inline constexpr IntPref Key12{"12", 0};
inline constexpr IntPref isTilt{"isTilt", 0};
inline constexpr IntPref isButtons{"isButtons", 0};
inline constexpr IntPref Above10{"Above10", 0};
inline constexpr IntPref GameLoad{"GameLoad", 0};
// only compared with 1 and set to 2,
inline constexpr IntPref sessionstart{"sessionstart", 0};
inline constexpr IntPref sessionstart_levels{"sessionstart_levels", 0};
// only read and reset to 0.
inline constexpr IntPref AutoStartChallenge{"AutoStartChallenge", 0};

}  // namespace PrefKeys
