#pragma once
// The one owner of the player's saved progress (balance and per-bike progress) and of the bike
// catalogue, for the whole run. Lives on a persistent object created in the first scene.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Statics.h"
#include "state/BikeData.h"
#include "state/Bike_UI_Refrencer.h"
#include "state/Currency.h"
#include "state/PowerUps.h"
#include "state/SeralizedBikes.h"

class DataManager final : public engine::Behaviour {
public:
    /// Save files in the data folder.
    static constexpr std::string_view kCurrencyFile = "Currency.json";
    static constexpr std::string_view kBikeDataFile = "BikeData.json";
    /// Suffix of a save file moved aside because it could not be parsed or was not ours.
    static constexpr std::string_view kBadSuffix = ".bad";

    /// The first one becomes Instance, survives scene loads and loads the two save files over the
    /// authored fields (set them before Awake, e.g. in the object's template). A later one destroys its
    /// own object and loads nothing. A missing file keeps the authored defaults; a damaged one is mended
    /// (see BikeData::FromJson, Currency::FromJson), logged, and moved aside when it was not ours. Nothing
    /// is written here.
    void Awake() override;

    /// Writes localCurrency to "Currency.json" (atomically). On failure logs and keeps the balance.
    void SaveCurrency();
    /// Writes bikeData to "BikeData.json" (atomically). On failure logs and keeps the progress.
    void BikeDataSaver();

    /// Brings catalogue bike `bikeSelect` from its authored stats to the stats of its `level`: the level
    /// steps 2 … level (at most 6) once each, in order. Only for the load; the garage applies one step.
    void BikeUpgrade(int bikeSelect);
    /// Applies to `bike` the stat step of reaching `level` (2–6; other levels change nothing):
    ///   2: health += 5 div tier        3: damage += damage / 10 × tier
    ///   4: armour += tier div 2        5: armour += 1
    ///   6: health += health / 20 × tier, then damage += damage / 10 × tier
    /// div truncates and its result is added as a float; the others use the stat's current value.
    static void ApplyLevelStep(SeralizedBikes& bike, int level);

    /// The bike catalogue in bike-index order (28 bikes), authored.
    std::vector<SeralizedBikes> Bikes;
    /// Look of the garage bike; the one last loaded is also the look used in races.
    Bike_UI_Refrencer bikeUiReferencer;
    /// Per-bike progress: authored default until the save file is loaded.
    BikeData bikeData;
    /// Balance: authored default until the save file is loaded.
    Currency localCurrency;
    /// Power-up counters of this run (never saved).
    PowerUps powerUps;
    /// Opponents drawn by the line-up screen, in draw order, and each one's face index 0–8.
    std::vector<std::string> enemyBikeName;
    std::vector<int32_t> enemyBikeFace;
    /// Sprite name of the player's chosen face (from the preference "Picture").
    std::string playerFaceImage;

    /// The surviving instance.
    static inline engine::Static<engine::Ref<DataManager>> Instance;

private:
    void LoadBikeData();
    void LoadCurrency();
};
