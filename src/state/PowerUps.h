#pragma once
// Power-up counters of the current run; never saved.

#include <cstdint>

/// Counters the card game adds to. Lives in memory only.
struct PowerUps {
    int32_t missiles = 0;
    int32_t boosters = 0;
};
