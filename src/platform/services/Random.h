#pragma once
// The game's one seeded random source: PCG32 (O'Neill, XSH-RR, 64-bit state). Every range is derived
// here with integer arithmetic only, never through std:: distributions (their output differs between
// standard libraries), so a seed replays the same race on every platform and compiler.
// Reached as `Services::Get<Random>()`; not thread-safe.

#include <cstdint>

namespace engine {

class Random final {
public:
    /// Same seed, same sequence on every platform.
    explicit Random(std::uint64_t seed = 1);

    /// Restarts the sequence as a freshly constructed Random(seed) would.
    void Seed(std::uint64_t seed);

    /// Uniform integer in [a, b], both ends included; the ends are swapped when a > b.
    int RandomInt(int a, int b);
    /// Uniform integer in [a, b), b excluded; returns a when b <= a.
    int RandomRange(int a, int b);
    /// Uniform float in [a, b] (either order), clamped so rounding never leaves the interval.
    float RandomRange(float a, float b);
    /// Uniform float in [0, 1], both ends reachable, 2^24 evenly spaced steps.
    float Value();
    /// Uniform double in [0, 1): 2^32 evenly spaced steps (1 is never drawn).
    double Unit();

    /// Next raw 32 bits.
    std::uint32_t NextU32();
    /// Next raw 64 bits (two 32-bit outputs, high word first).
    std::uint64_t NextU64();

    /// Where the sequence is now; Restore(State()) carries on from here (a replay starts a race there).
    std::uint64_t State() const { return state_; }
    void Restore(std::uint64_t state) { state_ = state; }

private:
    /// Uniform in [0, bound) without modulo bias; bound > 0.
    std::uint32_t Below(std::uint32_t bound);

    std::uint64_t state_ = 0;
};

}  // namespace engine
