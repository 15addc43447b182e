// "Currency.json" as the game loads it: any bytes through the JSON parser and the balance reader,
// then saved and read back. What was read must save and load back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "state/Currency.h"
#include "storage/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = engine::ParseJson(text);
    if (!json) return 0;
    const Currency defaults{2500, 40};
    const Currency::Read read = Currency::FromJson(*json, defaults);
    if (read.value.coins < 0 || read.value.gems < 0) std::abort();

    const auto saved = engine::ParseJson(engine::DumpCompact(read.value.ToJson()));
    if (!saved) std::abort();
    const Currency::Read again = Currency::FromJson(*saved, defaults);
    if (again.value != read.value || again.wrongShape || !again.faults.empty()) std::abort();
    return 0;
}
