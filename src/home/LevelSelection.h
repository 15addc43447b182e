#pragma once
// The level grid of the grid modes (Campaign, Fun, Sky High, Missile Attack, Challenge): four levels a
// page, the next level to play with its play button, completed levels ticked, later ones locked, and
// "Coming soon" past the mode's last level. A press on a slot launches that level.

#include <array>
#include <optional>
#include <string_view>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Statics.h"

namespace engine {
class GameObject;
}

class LevelSelection final : public engine::Behaviour {
public:
    /// Slots per page.
    static constexpr int kSlots = 4;

    /// Opens on the page that holds the next level of the mode in "Mode"; other modes leave the grid
    /// as it is.
    void StartForLevels();
    /// Draws the page `currentIndex`: captions, locks, ticks, play buttons, fillers, stage, arrows.
    void ShowLevels();
    /// The entry punch of the five page objects.
    void ShakeLevels();
    /// The next page, while one is left; "Pannel" plays in every case.
    void NextLevel();
    /// The previous page (none before the first); "Forward" plays.
    void PreviousLevel();
    /// Launches the level of slot `LvlIntg` (1–4) of the page shown; locks the grid for good.
    void LevelSelectCampaign(int LvlIntg);
    /// Asks for the 2,500-coin rewarded video.
    void RewardedForCoin();
    void BackButtonClick();

    void Awake() override;

    /// Slots 0–3 (child 0 of each holds its caption), and 4 the stage badge with the page number.
    std::array<engine::Ref<engine::GameObject>, kSlots + 1> levels;
    std::array<engine::Ref<engine::GameObject>, kSlots> Locks, Ticks, Play, Filler;
    engine::Ref<engine::GameObject> StageLock, Stagefiller;
    /// 0 the previous-page arrow, 1 the next-page arrow.
    std::array<engine::Ref<engine::GameObject>, 2> btn;

    /// Page shown, from 0; page p shows levels 4p + 1 to 4p + 4.
    int currentIndex = 0;
    /// The next level to play (progress + 1).
    int totalUnlockedLevels = 0;
    /// After a page is drawn: the level of its last slot.
    int LevelNo = 0;
    /// Levels of the mode.
    int Levelslimit = 0;
    bool _stopClick = false;

    static inline engine::Static<engine::Ref<LevelSelection>> instance;

private:
    /// The size of each `levels` object at rest, taken before its first punch.
    std::array<std::optional<engine::Vector3>, kSlots + 1> restScales_;
};
