#pragma once
// Field readers shared by the save-file records: a value is taken only when it is exactly what our
// own serialiser writes, so a hand-edited or foreign file never turns into a silent wrong number.

#include <spdlog/fmt/fmt.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "storage/Json.h"

namespace save_fields {

/// A JSON integer that fits in 32 bits; nullopt for anything else (floats, strings, bools, big numbers).
inline std::optional<int32_t> ReadInt32(const engine::Json& value) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(kMax)) return std::nullopt;
        return static_cast<int32_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < kMin || number > kMax) return std::nullopt;
        return static_cast<int32_t>(number);
    }
    return std::nullopt;
}

}  // namespace save_fields
