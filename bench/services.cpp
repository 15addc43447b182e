// Cost of the platform services the game leans on at save points:
//   atomic_save_vs_plain_ratio: WriteAllTextAtomic (temp file, fsync, rename, folder fsync) over a plain
//     open-truncate-write of the same two save files, median of interleaved repetitions.
//   prefs_writes_per_s: durable PrefStore::SetInt calls per second on a file in a temp folder.
// Plain main: these are I/O-bound figures, one measured run each, printed in fixed lines.

#include "services/Log.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "storage/PlayerPrefs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

/// A bike save of realistic shape: three 28-entry arrays, one per bike.
std::string BikeDataDocument() {
    engine::OrderedJson doc;
    doc["unlocked"] = engine::OrderedJson::array();
    doc["upgradeLevels"] = engine::OrderedJson::array();
    doc["bestTimesMs"] = engine::OrderedJson::array();
    for (int bike = 0; bike < 28; ++bike) {
        doc["unlocked"].push_back(bike < 5 ? 1 : 0);
        doc["upgradeLevels"].push_back(bike % 4);
        doc["bestTimesMs"].push_back(61'250 + bike * 1'370);
    }
    return engine::DumpCompact(doc);
}

}  // namespace

int main() {
    engine::Log::SetConsoleLevel("error");
    engine::DataFolder folder;

    const std::string currency = engine::DumpCompact({{"coins", 2500}, {"gems", 40}});
    const std::string bikes = BikeDataDocument();
    constexpr int kRepetitions = 200;
    std::vector<double> atomicUs, plainUs;
    bool ok = true;
    for (int i = 0; i < kRepetitions; ++i) {
        auto start = Clock::now();
        ok &= folder.WriteAllTextAtomic("Currency.json", currency) == engine::SaveResult::Saved;
        ok &= folder.WriteAllTextAtomic("BikeData.json", bikes) == engine::SaveResult::Saved;
        atomicUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());

        start = Clock::now();
        ok &= folder.WriteAllTextPlain("Currency.plain.json", currency);
        ok &= folder.WriteAllTextPlain("BikeData.plain.json", bikes);
        plainUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    const double atomicMedian = Median(atomicUs), plainMedian = Median(plainUs);
    std::printf("save of two files (%zu + %zu bytes): atomic median %.1f us, plain median %.1f us\n",
                currency.size(), bikes.size(), atomicMedian, plainMedian);

    constexpr int kWrites = 500;
    auto prefs = engine::PrefStore::OpenFile(folder.Root() / "prefs.db");
    ok &= !prefs->IsInMemory();
    const auto start = Clock::now();
    for (int i = 0; i < kWrites; ++i) prefs->SetInt("Coins", i);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ok &= prefs->GetInt("Coins") == kWrites - 1;
    std::printf("%d durable SetInt calls in %.3f s\n", kWrites, seconds);

    std::printf("bench atomic_save_vs_plain_ratio %.2f x\n", atomicMedian / plainMedian);
    std::printf("bench prefs_writes_per_s %.0f writes/s\n", kWrites / seconds);
    if (!ok) std::fprintf(stderr, "bench: a write failed; the figures above are not valid\n");
    return ok ? 0 : 1;
}
