#pragma once
// One catalogue bike: authored look, names, stats, tier and price, plus the in-memory mirrors of the
// player's progress with it.

#include <cstdint>
#include <string>

/// A catalogue bike (assets/bikes/catalogue.json). The authored values are reloaded every launch; the
/// game changes `unlocked`, `cardAmount`, `level` and the three stats in memory only.
struct SeralizedBikes {
    /// Display name, upper case ("YOU HAVE GOT " + itemName + " SUCCESSFULLY").
    std::string itemName;
    /// Rider name on the garage stat panel.
    std::string characterName;
    /// Sprite name of the bike's picture (a named look the renderer draws), e.g. "bike_07".
    std::string bikeImage;
    /// Identity used by the card rewards; equals the bike's catalogue index.
    int32_t bikeId = 0;
    /// Mirror of BikeData::bikeUnlock for this bike.
    bool unlocked = false;
    /// Stat 1 (garage display only; no race reads it).
    float health = 0.0f;
    /// Stat 3.
    float armour = 0.0f;
    /// Stat 2.
    float damage = 0.0f;
    /// Rarity tier 1–4: upgrade card cost, stat growth, chest card draws.
    int32_t teir = 1;
    /// Mirror of BikeData::bikeCards for this bike.
    int32_t cardAmount = 0;
    /// Mirror of BikeData::bikeLevel for this bike.
    int32_t level = 1;
    /// Authored, read by no operation.
    int32_t watchVideoToUnlock = 0;
    /// Authored, read by no operation.
    std::string characterDescription;
    /// True: not sold for gems; the garage shows unlockConditionDescription instead of a price.
    bool unlockCondition = false;
    /// How such a bike is obtained, upper case (e.g. "WIN 10 PVP RACES").
    std::string unlockConditionDescription;
    /// Gem price of unlocking the bike in the garage.
    int32_t priceGems = 0;

    bool operator==(const SeralizedBikes&) const = default;
};
