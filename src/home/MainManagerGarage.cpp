// The garage half of the home controller: browsing the 28 bikes, the button and stat panel of the
// shown bike, upgrades by cards or by video, unlocks by gems or by video. Every change of cards,
// level or ownership is saved at once.
#include <cmath>
#include <exception>
#include <optional>
#include <string>

#include "ads/AdsController.h"
#include "analytics/FBAManager.h"
#include "core/GameObject.h"
#include "home/BikeSelection.h"
#include "home/MainManager.h"
#include "race/AudioManager.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "state/SoundNames.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

using engine::Log;

namespace {

/// Stat-bar indices in MainManager::stats.
constexpr int kHealthBar = 0;
constexpr int kDamageBar = 1;
constexpr int kArmourBar = 2;
constexpr int kCardBar = 3;
/// A bike at this level is complete: no more upgrades.
constexpr int kTopLevel = 5;

constexpr std::string_view kPlayLabel = "PLAY";
constexpr std::string_view kUnlockLabel = "UNLOCK";
constexpr std::string_view kCompletedText = "COMPLETED";

/// A garage bike: its catalogue record and its entries in the saved progress.
struct Bike {
    // These are references, so writing through cards() or savedLevel() changes the live progress
    // at once, while BikeDataSaver still has to be called to save it.
    DataManager& data;
    SeralizedBikes& record;
    int index;

    // The accessors index without a range check of their own; they rely on BikeAt having tested
    // all three arrays before it built the Bike.
    bool owned() const { return data.bikeData.bikeUnlock[static_cast<std::size_t>(index)]; }
    int32_t& cards() const { return data.bikeData.bikeCards[static_cast<std::size_t>(index)]; }
    int32_t& savedLevel() const { return data.bikeData.bikeLevel[static_cast<std::size_t>(index)]; }
};

/// Bike `index`, or nothing (logged) when the catalogue or the progress has no such bike, so a bad
/// "BikeNo" never reads past the arrays.
std::optional<Bike> BikeAt(int index) {
    DataManager* data = DataManager::Instance.ptr();
    if (!data) return std::nullopt;
    const BikeData& progress = data->bikeData;
    // A negative index turns into a huge unsigned number here, but nothing is read with it: the
    // test below rejects index < 0 before any array is touched.
    const auto i = static_cast<std::size_t>(index);
    if (index < 0 || i >= data->Bikes.size() || i >= progress.bikeUnlock.size() ||
        i >= progress.bikeCards.size() || i >= progress.bikeLevel.size()) {
        Log::Error("Garage: there is no bike {}", index);
        return std::nullopt;
    }
    return Bike{*data, data->Bikes[i], index};
}

void SetGarageText(const engine::Ref<engine::Text>& text, std::string_view value) {
    if (text) text->text = std::string(value);
}

// Gives null both for a missing object and for one with too few children, so callers test a single
// pointer. With one child, index 0 is found and index 1 is null.
engine::GameObject* Child(const engine::Ref<engine::GameObject>& object, int index) {
    if (!object || object->transform().childCount() <= index) return nullptr;
    return &object->transform().GetChild(index).gameObject();
}

void SetGarageChildActive(const engine::Ref<engine::GameObject>& object, int index, bool active) {
    if (engine::GameObject* child = Child(object, index)) child->SetActive(active);
}

/// A bar value in the platform's shortest float form ("12.5", "20").
std::string Shortest(float value) {
    return fmt::format("{}", value);
}

/// "value/maximum" of a stat bar, the value rounded to a tenth (halves to the even tenth).
std::string StatLabel(const engine::Slider& bar) {
    // 12.34 becomes 123.4, rounds to 123 and shows as 12.3; 12.25 becomes 122.5, a tie that goes
    // to the even 122 and shows as 12.2.
    const float tenth = static_cast<float>(std::nearbyint(static_cast<double>(bar.value()) * 10.0) / 10.0);
    return Shortest(tenth) + "/" + Shortest(bar.maxValue());
}

BikeSelection* Picture() {
    return BikeSelection::Instance.ptr();
}

}  // namespace

// --- Browsing ---

void MainManager::SelectNextBike() {
    // Stepping past index kGarageBikes - 1 wraps round to bike 0, and SelectPreviousBike wraps the
    // other way, so the target stays within 0 to kGarageBikes - 1.
    StartBikeChange(BikeSelect + 1 < kGarageBikes ? BikeSelect + 1 : 0);
}

void MainManager::SelectPreviousBike() {
    StartBikeChange(BikeSelect > 0 ? BikeSelect - 1 : kGarageBikes - 1);
}

// Both early exits must lift the blocker themselves, because ActiveDum is scheduled only by
// StartBikeChange; without that the garage would stay blocked after a tap on the bike already
// shown.
void MainManager::bikeSelectgarage(int bikeNumberSelected) {
    engine::SetActive(garageBlocker, true);
    if (bikeNumberSelected == BikeSelect) {
        engine::SetActive(garageBlocker, false);
        return;
    }
    if (!BikeAt(bikeNumberSelected)) {
        engine::SetActive(garageBlocker, false);
        return;
    }
    StartBikeChange(bikeNumberSelected);
}

// Only remembers the target. BikeSelect keeps the old bike until DelayAnimation runs after
// kBikeChangeDelay, so code running in between still acts on the bike that is leaving.
void MainManager::StartBikeChange(int target) {
    engine::SetActive(garageBlocker, true);
    _tempBikeSelect = target;
    if (BikeSelection* picture = Picture()) picture->BikeLeavingAnimation();
    AudioManager::PlayIfPresent(MenuSounds::Accel);
    Invoke(kDelayAnimation, kBikeChangeDelay);
    // The blocker has its own timer, separate from the swap, so the two delays must be kept in
    // step: kBlockerDelay should not end before kBikeChangeDelay.
    Invoke(kActiveDum, kBlockerDelay);
}

void MainManager::DelayAnimation() {
    // Must come before the two refreshes below, since both look the bike up through BikeSelect and
    // would otherwise redraw the old one.
    BikeSelect = _tempBikeSelect.get();
    Cond_BikePurchaser();
    SetBikeData();
    AudioManager::PlayIfPresent(MenuSounds::Deaccel);
    if (BikeSelection* picture = Picture()) picture->BikeActivateInGarage();
    AudioManager::PlayIfPresent(MenuSounds::Forward);
}

void MainManager::ActiveDum() {
    engine::SetActive(garageBlocker, false);
}

// --- The shown bike's button and panel ---

void MainManager::Cond_BikePurchaser() {
    const std::optional<Bike> bike = BikeAt(BikeSelect);
    if (!bike) return;
    const bool owned = bike->owned();
    if (SelectBtn) {
        if (auto* button = SelectBtn->GetComponent<engine::Button>()) button->interactable = true;
        // Child 0 of the button carries the picture and child 1 the label; the label's own first
        // child is shown only while the bike is not owned. Reordering these children in the scene
        // breaks the lookup.
        if (engine::GameObject* image = Child(SelectBtn, 0)) {
            if (auto* picture = image->GetComponent<engine::Image>())
                picture->sprite = playButtonImageReplace[owned ? 0 : 1];
        }
        if (engine::GameObject* label = Child(SelectBtn, 1)) {
            if (auto* text = label->GetComponent<engine::Text>())
                text->text = std::string(owned ? kPlayLabel : kUnlockLabel);
            if (label->transform().childCount() > 0)
                label->transform().GetChild(0).gameObject().SetActive(!owned);
        }
    }
    // The buy button is for bikes sold for gems: a bike with an unlockCondition shows its
    // description on the badge instead of a price.
    engine::SetActive(BuyButton, !owned && !bike->record.unlockCondition);
    // An owned bike's badge is left alone here; SetBikeData, which the callers run next, turns it
    // on or off by level.
    if (!owned) {
        if (bike->record.unlockCondition) {
            ShowBadge(bike->record.unlockConditionDescription);
        } else {
            engine::SetActive(maxLevel, false);
            SetGarageText(bikePrices, std::to_string(bike->record.priceGems));
        }
    }
    // Remembered for FallBackFromLockedBike, which the launchers call before a race.
    _isBikeLocked = !owned;
}

void MainManager::SetBikeData() {
    const std::optional<Bike> bike = BikeAt(BikeSelect);
    if (!bike) return;
    const SeralizedBikes& record = bike->record;
    SetGarageText(characterName, record.characterName);
    // The label shows the saved level, while costs and the top-level test use record.level;
    // UpgradeBikeRewarded raises both so that they move together.
    SetGarageText(bikeLevel, std::to_string(bike->savedLevel()));
    const float values[] = {record.health, record.damage, record.armour};
    for (int bar : {kHealthBar, kDamageBar, kArmourBar}) {
        if (!stats[bar]) continue;
        stats[bar]->SetValue(values[bar]);
        SetGarageText(statsText[bar], StatLabel(*stats[bar]));
    }

    engine::Slider* cardBar = stats[kCardBar].get();
    engine::GameObject* cardPanel = nullptr;
    if (cardBar && cardBar->gameObject().transform().parent())
        cardPanel = &cardBar->gameObject().transform().parent()->gameObject();
    const auto showCardPanel = [&](bool shown) {
        if (cardPanel) cardPanel->SetActive(shown);
    };
    // A bike not yet owned keeps its name and stat bars but shows neither cards nor the upgrade
    // button. The badge keeps what Cond_BikePurchaser set.
    if (!bike->owned()) {
        showCardPanel(false);
        engine::SetActive(upgradeButton, false);
        return;
    }
    // The same product UpgradeBike charges: a tier 2 bike at level 3 needs 3 * 7 = 21 cards.
    // Change the two together, or the bar will promise a different cost.
    const float needed = static_cast<float>(record.level * ReturnBaseCards());
    if (cardBar) {
        // The maximum goes first, so the card count is set against this bike's range and not that
        // of the bike shown before.
        cardBar->SetMaxValue(needed);
        cardBar->SetValue(static_cast<float>(record.cardAmount));
        SetGarageText(statsText[kCardBar], Shortest(cardBar->value()) + "/" + Shortest(cardBar->maxValue()));
    }
    showCardPanel(true);
    if (record.level < kTopLevel) {
        engine::SetActive(maxLevel, false);
        engine::SetActive(upgradeButton, true);
        // Child 1 of the upgrade button shows while cards are short: with 21 needed it is on at 20
        // and off at 21, the same boundary UpgradeBike uses to choose between cards and video.
        SetGarageChildActive(upgradeButton, 1, static_cast<float>(record.cardAmount) < needed);
    } else {
        ShowBadge(kCompletedText);
        engine::SetActive(upgradeButton, false);
        showCardPanel(false);
    }
}

// One badge object serves two messages, an unlock condition and the completed text, so whoever
// shows it must also set its text.
void MainManager::ShowBadge(std::string_view text) {
    engine::SetActive(maxLevel, true);
    if (engine::GameObject* label = Child(maxLevel, 0)) {
        if (auto* badgeText = label->GetComponent<engine::Text>()) badgeText->text = std::string(text);
    }
}

void MainManager::BikeLocksSet() {
    // Starts at 1 because bike 0 has no lock: bike n uses BikeLocks[n - 1]. It only hides locks
    // and never puts one back.
    for (int bike = 1; bike < kGarageBikes; ++bike) {
        const std::optional<Bike> shown = BikeAt(bike);
        if (shown && shown->owned()) engine::SetActive(BikeLocks[static_cast<std::size_t>(bike - 1)], false);
    }
}

int MainManager::ReturnBaseCards() {
    const std::optional<Bike> bike = BikeAt(BikeSelect);
    return bike ? BaseCardsOfTier(bike->record.teir) : 1;
}

// Tiers 1 to 4 follow 3 + 2 * teir; any other tier gives 1, so such a bike's upgrade costs as many
// cards as its level.
int MainManager::BaseCardsOfTier(int teir) {
    switch (teir) {
        case 1:
            return 5;
        case 2:
            return 7;
        case 3:
            return 9;
        case 4:
            return 11;
        default:
            return 1;
    }
}

// --- Upgrades ---

void MainManager::UpgradeBike() {
    const std::optional<Bike> bike = BikeAt(BikeSelect);
    if (!bike) return;
    // The button is hidden for these; a press that still arrives (a stale focus) must not pay.
    if (!bike->owned() || bike->record.level >= kTopLevel) {
        Log::Error("Garage: bike {} cannot be upgraded", bike->index);
        return;
    }
    // A tier 1 bike at level 2 costs 2 * 5 = 10 cards; holding 12 leaves 2, and holding exactly 10
    // is enough.
    const int cost = bike->record.level * ReturnBaseCards();
    if (bike->cards() >= cost) {
        bike->cards() -= cost;
        // The panel draws record.cardAmount, not the progress entry, so the copy has to follow the
        // deduction.
        bike->record.cardAmount = bike->cards();
        bike->data.BikeDataSaver();
        UpgradeBikeRewarded();
        return;
    }
    // With too few cards none are taken. RewardNo is set before the ad is requested, so it already
    // names the upgrade when the ad starts.
    RewardNo = kUpgradeBikeReward;
    if (AdsController* ads = AdsController::instance.ptr()) ads->ShowRewarded();
}

// Takes no payment: the card path has already deducted the cost before calling this.
void MainManager::UpgradeBikeRewarded() {
    const std::optional<Bike> bike = BikeAt(BikeSelect);
    if (!bike) return;
    BikeLevelUpAnimation();
    // Both levels rise before BikeUpgrade, which passes the new record.level on: going from 2 to 3
    // applies step 3.
    bike->record.level += 1;
    bike->savedLevel() += 1;
    BikeUpgrade();
}

void MainManager::BikeUpgrade() {
    const std::optional<Bike> bike = BikeAt(BikeSelect);
    if (!bike) return;
    // The step is applied before SetBikeData so that the bars and the next card cost are drawn
    // from the upgraded record.
    DataManager::ApplyLevelStep(bike->record, bike->record.level);
    SetBikeData();
    bike->data.BikeDataSaver();
}

void MainManager::BikeLevelUpAnimation() {
    AudioManager::PlayIfPresent(MenuSounds::LevelUp);
    engine::SetActive(levelUpAnimation, true);
    Invoke(kBikeLevelAnimationStop, kLevelUpEffectSeconds);
}

void MainManager::BikeLevelAnimationStop() {
    engine::SetActive(levelUpAnimation, false);
}

// --- Unlocks ---

void MainManager::UnlockBike() {
    const std::optional<Bike> bike = BikeAt(BikeSelect);
    if (!bike) return;
    // The buy button is hidden for these; a press that still arrives must not take gems.
    if (bike->owned() || bike->record.unlockCondition) {
        Log::Error("Garage: bike {} is not for sale", bike->index);
        return;
    }
    Currency& balance = bike->data.localCurrency;
    // A balance equal to the price is enough and leaves 0 gems. Anything less opens the gem shop
    // with nothing deducted.
    if (balance.gems < bike->record.priceGems) {
        LevelOfTraversing = 2;
        ShowCanvas(modeSelectionPanel, false);
        OpenShop(ShopOffers::Gems);
        return;
    }
    balance.gems -= bike->record.priceGems;
    SetGemValue();
    // Sets and saves the ownership; the reduced balance is saved by the separate SaveCurrency call
    // that follows, so both calls are needed.
    MarkShownBikeOwned();
    bike->data.SaveCurrency();
    AnnounceShownBike();
}

// Takes the same two steps as a gem purchase, without touching the balance.
void MainManager::UnlockBikeRewarded() {
    MarkShownBikeOwned();
    AnnounceShownBike();
}

void MainManager::MarkShownBikeOwned() {
    const std::optional<Bike> bike = BikeAt(BikeSelect);
    if (!bike) return;
    // owned() reads this progress flag, while record.unlocked is the catalogue's copy; both are
    // set so that they agree.
    bike->data.bikeData.bikeUnlock[static_cast<std::size_t>(bike->index)] = true;
    bike->record.unlocked = true;
    bike->data.BikeDataSaver();
}

// Must run after MarkShownBikeOwned, because the refresh below reads owned() to switch the button
// from UNLOCK to PLAY.
void MainManager::AnnounceShownBike() {
    const std::optional<Bike> bike = BikeAt(BikeSelect);
    if (!bike) return;
    AudioManager::PlayIfPresent(MenuSounds::BikeMenuPurchase);
    if (bike->index > 0) engine::SetActive(BikeLocks[static_cast<std::size_t>(bike->index - 1)], false);
    Cond_BikePurchaser();
    SetBikeData();
    Acknowledge("YOU HAVE GOT " + bike->record.itemName + " SUCCESSFULLY");
    _isBikeLocked = false;
    FBAManager* analytics = FBAManager::Instance.ptr();
    if (!analytics) return;
    // The bike is already owned and saved by now, so a failing event is logged and goes no
    // further.
    try {
        analytics->CustomEvent("Rewarded_Unlock_", "Bike_", bike->index);
    } catch (const std::exception& e) {
        Log::Error("MainManager: unlock event of bike {} failed: {}", bike->index, e.what());
    }
}

// --- The look the races use ---

void MainManager::FallBackFromLockedBike() {
    // Relies on the flag from the last Cond_BikePurchaser call; an owned bike stays selected.
    if (!_isBikeLocked) return;
    BikeSelect = 0;
    // The race dresses the player in the last look loaded, so it must be bike 0's as well.
    if (DataManager* data = DataManager::Instance.ptr()) data->bikeUiReferencer = BikeSelection::LoadLook(0);
}
