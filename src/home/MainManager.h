#pragma once
// The home-scene controller and the game-wide values it keeps for the whole run (they survive the trip
// to a gameplay scene and back, and are never saved).

#include "core/Component.h"
#include "core/Statics.h"

class MainManager final : public engine::Behaviour {
public:
    /// Which home panel is showing; kept across a race so returning reopens the same panel.
    enum class Selection {
        MainMenu = 0,
        Garage = 1,
        PowerUp = 2,
        Profile = 3,
        RushToFortune = 4,
        Shop = 5,
        Mode = 6,
        SubMode = 7,
        Levels = 8,
        Events = 9,
        EventLevels = 10,
        Setting = 11,
        PlaytimeReward = 12,
        DailyReward = 13,
        PopUp = 14,
    };

    /// The home-scene controller, set when it is created; empty outside the home scene.
    static inline engine::Static<engine::Ref<MainManager>> instance;
    /// Level number for the next gameplay scene.
    static inline engine::Static<int> CurrentLevel{1};
    /// Index of the player's bike, 0–27; loaded from "BikeNo" when the home scene starts.
    static inline engine::Static<int> BikeSelect{0};
    /// Which reward a finished rewarded video grants (0: none pending).
    static inline engine::Static<int> RewardNo{0};
    /// EventChanger values: a featured event, ordinary play, the Multiplayer line-up race.
    static constexpr int kFeaturedEvent = 0;
    static constexpr int kOrdinaryPlay = 3;
    static constexpr int kLineUpRace = 5;
    static inline engine::Static<int> EventChanger{kOrdinaryPlay};
    /// Which tasks the featured event being played has: finish levels, flips, crush opponents.
    static inline engine::Static<bool> EveLevels{false};
    static inline engine::Static<bool> EveFlip{false};
    static inline engine::Static<bool> EveCrushing{false};
    static inline engine::Static<Selection> CurrentSelect{Selection::MainMenu};
    /// Depth of the home navigation: 0 main menu, 1 garage or events list, 2 mode list or event levels,
    /// 3 sub-mode list or challenge levels, 4 a sub-mode's level grid.
    static inline engine::Static<int> LevelOfTraversing{0};
    /// The LevelOfTraversing of a sub-mode list or the challenge levels.
    static constexpr int kSubModeListDepth = 3;
    /// In-memory copy of "VictoryChest" for the home screen (set when the home scene starts).
    static inline engine::Static<int> _victoryCount{0};
    /// Bike the garage is switching to while the change animation plays.
    static inline engine::Static<int> _tempBikeSelect{0};
    /// One-shot: show the medium banner when the next acknowledgement pop-up closes over the settings.
    static inline engine::Static<bool> isShowMediumBanner{false};
};
