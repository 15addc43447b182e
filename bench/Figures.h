#pragma once
// How every benchmark prints a figure, one line each:
//   bench NAME MEDIAN UNIT  # min LOW max HIGH of N runs; goal GOAL
// The median of several runs, so a shared machine's drift shows as spread instead of moving the figure.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

/// Prints the figure `name` of `samples` (at least one); `goal` is the bound it is held to, or nullptr
/// for a figure that is only reported (a floor other figures are read against).
inline void PrintFigure(const std::string& name, const std::vector<double>& samples, const char* unit,
                        const char* goal, const char* samplesAre = "runs") {
    const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
    std::printf("bench %s %.3f %s  # min %.3f max %.3f of %zu %s; %s%s\n", name.c_str(), Median(samples),
                unit, *lowest, *highest, samples.size(), samplesAre, goal ? "goal " : "no goal, reported",
                goal ? goal : "");
}

}  // namespace bench
