#pragma once
// The authored bike catalogue and the starting progress and balance, read from assets/bikes/.
// A bad asset file is logged and replaced by a built-in fallback so the game still runs.

#include <cstddef>
#include <filesystem>
#include <vector>

#include "core/Runtime.h"
#include "state/BikeData.h"
#include "state/Currency.h"
#include "state/SeralizedBikes.h"

class DataManager;

namespace content {

class BikeCatalogue final {
public:
    /// Bikes in the garage.
    static constexpr std::size_t kBikeCount = 28;

    /// Progress and balance before the first save.
    struct Defaults {
        BikeData bikeData;
        Currency localCurrency;
    };

    /// assets/bikes/catalogue.json and assets/bikes/defaults.json (format in assets/bikes/README.md).
    static std::filesystem::path CatalogueFile();
    static std::filesystem::path DefaultsFile();

    /// The kBikeCount catalogue bikes of `file` in bike-index order, with their progress mirrors at
    /// 0 cards, level 1, locked. A missing or unreadable file, or one that is not exactly kBikeCount
    /// valid bikes (bikeId equal to the index, tier 1–4, stats and price not negative, names and
    /// sprite set, a description for every conditional unlock), logs an error and gives FallbackBikes().
    static std::vector<SeralizedBikes> LoadBikes(const std::filesystem::path& file = CatalogueFile());
    /// The defaults of `file`: arrays of kBikeCount, every bike at level 1 (the catalogue stats are
    /// level-1 stats), cards and balance not negative, bike 0 unlocked. Anything else logs an error and
    /// gives FallbackDefaults().
    static Defaults LoadDefaults(const std::filesystem::path& file = DefaultsFile());

    /// 28 plain bikes ("BIKE 1" … "BIKE 28"), tiers 1–4 in blocks of seven, bike 0 free.
    static std::vector<SeralizedBikes> FallbackBikes();
    /// 500 coins, 10 gems, bike 0 unlocked, every bike at level 1 with no cards.
    static Defaults FallbackDefaults();

    /// Sets the authored fields of `manager` (Bikes, bikeData, localCurrency, and the catalogue's
    /// progress mirrors from the defaults) from the two asset files. Call before its Awake.
    static void Author(DataManager& manager);
    /// A blueprint of the persistent "DataManager" object, authored from the assets on every build.
    static engine::Template DataManagerTemplate();
};

}  // namespace content
