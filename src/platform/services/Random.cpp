#include "services/Random.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// Stream 54 is the one used by the reference pcg32 demo, so Random(42) reproduces its published
// output; the tests pin the algorithm against those numbers.
constexpr std::uint64_t kIncrement = (54ULL << 1u) | 1u;

}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    NextU32();
    state_ += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

std::uint64_t Random::NextU64() {
    const std::uint64_t high = NextU32();
    return (high << 32u) | NextU32();
}

std::uint32_t Random::Below(std::uint32_t bound) {
    // Rejects the lowest (2^32 mod bound) raw values so every residue is equally likely.
    const std::uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        const std::uint32_t raw = NextU32();
        if (raw >= threshold) return raw % bound;
    }
}

int Random::RandomInt(int a, int b) {
    if (a > b) std::swap(a, b);
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1u;
    // The full int range is 2^32 values: every raw output is one of them.
    const std::uint32_t offset = span > UINT32_MAX ? NextU32() : Below(static_cast<std::uint32_t>(span));
    return static_cast<int>(static_cast<std::int64_t>(a) + offset);
}

int Random::RandomRange(int a, int b) {
    return b <= a ? a : RandomInt(a, b - 1);
}

float Random::RandomRange(float a, float b) {
    // Weighted form: hits a and b exactly at t = 0 and 1, and b - a cannot overflow.
    const float t = Value();
    const float value = a * (1.0f - t) + b * t;
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

double Random::Unit() {
    return static_cast<double>(NextU32()) / 4294967296.0;
}

float Random::Value() {
    // Both operands are exact in a float and IEEE division is correctly rounded, so this is the same
    // bit pattern everywhere; dividing by 2^24 - 1 makes 1.0 reachable.
    return static_cast<float>(NextU32() >> 8u) / 16777215.0f;
}

}  // namespace engine
