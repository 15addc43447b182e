// "BikeData.json" as the game loads it: any bytes through the JSON parser and the bike progress
// reader for the catalogue's bikes, then saved and read back. What was read must be in range and
// save and load back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/BikeCatalogue.h"
#include "state/BikeData.h"
#include "storage/Json.h"

namespace {

bool InRange(const BikeData& bikes, std::size_t count) {
    if (bikes.bikeCards.size() != count || bikes.bikeLevel.size() != count ||
        bikes.bikeUnlock.size() != count)
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (bikes.bikeCards[i] < 0) return false;
        if (bikes.bikeLevel[i] < BikeData::kMinLevel || bikes.bikeLevel[i] > BikeData::kMaxLevel)
            return false;
    }
    return bikes.bikeUnlock[0];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr std::size_t kBikes = content::BikeCatalogue::kBikeCount;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = engine::ParseJson(text);
    if (!json) return 0;
    const BikeData defaults = BikeData::Fitted({}, kBikes);
    const BikeData::Read read = BikeData::FromJson(*json, defaults, kBikes);
    if (!InRange(read.value, kBikes)) std::abort();

    const auto saved = engine::ParseJson(engine::DumpCompact(read.value.ToJson()));
    if (!saved) std::abort();
    const BikeData::Read again = BikeData::FromJson(*saved, defaults, kBikes);
    if (again.value != read.value || again.wrongShape || !again.faults.empty()) std::abort();
    return 0;
}
