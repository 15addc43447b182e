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
    /// authored fields (set them before Awake, e.g. in the object's template), each on its own: what
    /// happens to one never stops the other. A later one destroys its own object and loads nothing.
    /// A missing file keeps the authored defaults. A damaged one is mended (see BikeData::FromJson,
    /// Currency::FromJson) and logged; its bytes are first set aside as file + ".bad" (moved when it
    /// was not ours, copied when it was mended). A file that exists but cannot be read (or loaded, or
    /// set aside) keeps the defaults and is never written this run: the run's progress of it stays in
    /// memory. The save files' stale temp files are removed; nothing else is written here.
    void Awake() override;
    /// Tries once more to save what is not on disk yet (the end of the run).
    void OnDestroy() override;

    /// Writes localCurrency to "Currency.json" (atomically), and retries a failed save of the other
    /// file. On failure logs and keeps the balance for the next save.
    void SaveCurrency();
    /// Writes bikeData to "BikeData.json" (atomically), and retries a failed save of the other file.
    /// On failure logs and keeps the progress for the next save.
    void BikeDataSaver();
    /// Retries every save that failed (or was skipped); true when all progress is on disk.
    bool SaveUnsaved();
    /// False while a change of either file is not on disk: its save failed, or the file is one that
    /// is not written this run.
    bool ProgressSaved() const;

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
    /// What this run knows of one save file.
    struct SaveFile {
        std::string_view name;
        /// It exists but could not be read or set aside: never written this run.
        bool keptAsIs = false;
        /// A change of it is not on disk (a failed or skipped save).
        bool unsaved = false;
        /// The current run of failed saves was logged: its retries stay quiet until one succeeds.
        bool failureLogged = false;
    };

    /// Runs `load` for `file`; an exception it throws (out of memory, say) leaves the file as it is for
    /// the run.
    void Load(SaveFile& file, void (DataManager::*load)());
    void LoadBikeData();
    void LoadCurrency();
    /// Saves `changed`, then retries the other file when its last save failed.
    void Save(SaveFile& changed);
    /// One save attempt of `file`: skipped when it is kept as it is; the first failure of a run of
    /// failures is logged, and the save that ends it.
    void Write(SaveFile& file);

    SaveFile currencyFile_{kCurrencyFile};
    SaveFile bikeDataFile_{kBikeDataFile};
};
