#pragma once
// Coins, gems and counters add with saturation: a balance near the limit stays at the limit instead
// of wrapping to a negative number that would then be saved.

#include <concepts>
#include <limits>

namespace engine {

/// a + b, held at the type's limits instead of overflowing (either direction).
template <std::integral T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    if constexpr (std::is_signed_v<T>) {
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    } else {
        return std::numeric_limits<T>::max();
    }
}

/// Adds `amount` to `value` in place with saturation; returns the new value.
template <std::integral T>
constexpr T AddSaturating(T& value, T amount) {
    value = SaturatingAdd(value, amount);
    return value;
}

}  // namespace engine
