#pragma once
// Runs the game without a window at a fixed frame length: what tests, benchmarks and bots use.
// Deterministic for a given seed, options and build.

#include "app/RunOptions.h"

namespace app {

/// Boots the game, runs it for the frames or seconds asked for and returns the process exit status
/// (0 when the run went as asked).
int RunHeadless(const RunOptions& options);

}  // namespace app
