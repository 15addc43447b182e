// Cost of the platform services the game leans on at save points. Each figure is the median of kRuns
// runs, printed as `bench NAME VALUE UNIT` with its spread as `bench NAME_min ...` and `bench NAME_max ...`:
//   atomic_save_vs_plain_ratio: WriteAllTextAtomic (temp file, fsync, rename, folder fsync) over a plain
//     open-truncate-write of the same two save files, median of interleaved repetitions (no goal of its
//     own today: watched so that the price of the save's two fsyncs does not grow).
//   prefs_writes_per_s, prefs_writes_per_s_fresh: preference writes per second, each its own frame's
//     durable commit (PrefStore::SetInt then Commit, as the frame loop does), on a store a previous run
//     left behind and on a new file (goal at least 5 000 each). Every commit waits for one disk sync,
//     so the figures cannot pass disk_syncs_per_s, the same folder's raw rate of 4 KB writes each
//     followed by fdatasync, printed beside them as the floor of this machine.
//   prefs_writes_vs_disk_syncs_ratio(_fresh): each of those rates over the floor measured just before it
//     in the same run (1.0 would be one plain sync per write and nothing else).
//   fsyncs_per_pref_commit(_fresh): disk syncs per such write, as counted by the storage layer: one in
//     the steady state; a new file adds its creation and its log's first header.
//   fsyncs_per_startup: disk syncs the game asks for from boot until the home screen has been up for
//     five seconds, on a player's existing data folder (goal at most 2). fsyncs_per_first_startup the
//     same on an empty folder, reported: a first start saves in two frames (the ads controller's first
//     flags, then the splash's first-session mark), each durable when its frame ends; making the
//     preference file costs its own sync and its folder's, the log's first commit its header's and its
//     own, so four is the floor of a first start.
//   fsyncs_per_race_end: disk syncs from the frame a bot's Campaign level 1 race ends until its result
//     screen has been up for a while (goal at most 4).
// Plain main: these are I/O-bound figures, timed with a steady clock.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Figures.h"
#include "app/GameBoot.h"
#include "app/HeadlessRunner.h"
#include "services/Log.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "storage/PlayerPrefs.h"
#include "storage/SyncCount.h"

namespace {

using bench::Median;
using bench::PrintFigure;

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr double kFrame = 1.0 / 60.0;

/// Runs `measure` kRuns times and prints the figure with the goal it is held to (nullptr: reported only).
void Report(const char* name, const char* unit, const char* goal, const std::function<double()>& measure) {
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) runs.push_back(measure());
    PrintFigure(name, runs, unit, goal);
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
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

/// Median time of the atomic save of the two save files over a plain write of them.
double AtomicOverPlain(engine::DataFolder& folder, bool& ok) {
    const std::string currency = engine::DumpCompact({{"coins", 2500}, {"gems", 40}});
    const std::string bikes = BikeDataDocument();
    constexpr int kRepetitions = 40;
    std::vector<double> atomicUs, plainUs;
    for (int i = 0; i < kRepetitions; ++i) {
        auto start = Clock::now();
        ok &= folder.WriteAllTextAtomic("Currency.json", currency) == engine::SaveResult::Saved;
        ok &= folder.WriteAllTextAtomic("BikeData.json", bikes) == engine::SaveResult::Saved;
        atomicUs.push_back(Seconds(start));

        start = Clock::now();
        ok &= folder.WriteAllTextPlain("Currency.plain.json", currency);
        ok &= folder.WriteAllTextPlain("BikeData.plain.json", bikes);
        plainUs.push_back(Seconds(start));
    }
    return Median(atomicUs) / Median(plainUs);
}

constexpr int kPrefFrames = 200;

struct PrefWrites {
    double perSecond;
    double syncsPerCommit;
};

/// Durable preference writes, one per frame, on the store at `file`.
PrefWrites TimePrefWrites(const std::filesystem::path& file, bool& ok) {
    auto prefs = engine::PrefStore::OpenFile(file);
    ok &= !prefs->IsInMemory();
    const long syncsBefore = engine::StorageSyncCount();
    const auto start = Clock::now();
    for (int i = 0; i < kPrefFrames; ++i) {
        prefs->SetInt("Coins", i);
        prefs->Commit();
    }
    const double seconds = Seconds(start);
    const long syncs = engine::StorageSyncCount() - syncsBefore;
    ok &= prefs->GetInt("Coins") == kPrefFrames - 1;
    return {kPrefFrames / seconds, static_cast<double>(syncs) / kPrefFrames};
}

/// 4 KB writes each followed by fdatasync per second, in `folder`: what one sync costs on this disk.
double DiskSyncsPerSecond(const engine::DataFolder& folder) {
    const std::filesystem::path file = folder.Root() / "sync-floor.bin";
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return 0.0;
    const std::string page(4096, 'x');
    const auto start = Clock::now();
    for (int i = 0; i < kPrefFrames; ++i) {
        if (::pwrite(fd, page.data(), page.size(), static_cast<off_t>(i % 8) * 4096) < 0) break;
        ::fdatasync(fd);
    }
    const double seconds = Seconds(start);
    ::close(fd);
    std::filesystem::remove(file);
    return kPrefFrames / seconds;
}

app::RunOptions Options(const std::filesystem::path& dataDir, bool race) {
    app::RunOptions options;
    options.dataDir = dataDir;
    if (race) options.autostart = app::Autostart{1, 1};
    options.bot = race;
    options.headless = true;
    options.logLevel = "off";
    return options;
}

/// Disk syncs from boot until the home screen has been up for a few seconds, on `dataDir`; -1 when it
/// did not come up.
double StartupSyncs(const std::filesystem::path& dataDir) {
    const long before = engine::StorageSyncCount();
    const app::RunOptions options = Options(dataDir, false);
    app::GameBoot boot(options);
    engine::Runtime& runtime = boot.runtime();
    constexpr double kHomeSeconds = 5.0, kCapSeconds = 120.0;
    std::optional<double> homeSince;
    while (runtime.clock().unscaledTime < kCapSeconds) {
        runtime.Frame(kFrame);
        if (!homeSince && runtime.activeSceneName() == "Home") homeSince = runtime.clock().unscaledTime;
        if (homeSince && runtime.clock().unscaledTime - *homeSince >= kHomeSeconds)
            return static_cast<double>(engine::StorageSyncCount() - before);
    }
    return -1.0;
}

/// Disk syncs from the frame a bot's Campaign level 1 race ends until its result screen has shown for a
/// few seconds; -1 when the race did not end.
double RaceEndSyncs() {
    engine::DataFolder data;
    const app::RunOptions options = Options(data.Root(), true);
    app::GameBoot boot(options);
    engine::Runtime& runtime = boot.runtime();
    app::RunMonitor monitor(options, true);
    // The monitor prints the race line in the frame the race ends.
    long before = engine::StorageSyncCount();
    while (!monitor.reported() && runtime.clock().unscaledTime < app::kRaceCapSeconds) {
        before = engine::StorageSyncCount();
        runtime.Frame(kFrame);
        monitor.AfterFrame(runtime);
    }
    if (!monitor.reported()) return -1.0;
    constexpr int kResultFrames = 300;
    for (int i = 0; i < kResultFrames; ++i) runtime.Frame(kFrame);
    return static_cast<double>(engine::StorageSyncCount() - before);
}

}  // namespace

int main() {
    engine::Log::SetConsoleLevel("off");
    engine::DataFolder folder;
    bool ok = true;

    Report("atomic_save_vs_plain_ratio", "x", nullptr, [&] { return AtomicOverPlain(folder, ok); });
    Report("disk_syncs_per_s", "syncs/s", nullptr, [&] { return DiskSyncsPerSecond(folder); });
    // A previous run's store: made, written and closed once before the timed runs.
    const std::filesystem::path existing = folder.Root() / "prefs.db";
    TimePrefWrites(existing, ok);
    Report("prefs_writes_per_s", "writes/s", ">= 5000",
           [&] { return TimePrefWrites(existing, ok).perSecond; });
    int fresh = 0;
    const auto freshFile = [&] { return folder.Root() / ("fresh-" + std::to_string(fresh++) + ".db"); };
    Report("prefs_writes_per_s_fresh", "writes/s", ">= 5000",
           [&] { return TimePrefWrites(freshFile(), ok).perSecond; });
    // The disk's speed drifts on a shared machine: each ratio pairs a run with the floor measured just
    // before it.
    Report("prefs_writes_vs_disk_syncs_ratio", "x", nullptr, [&] {
        const double floor = DiskSyncsPerSecond(folder);
        return TimePrefWrites(existing, ok).perSecond / floor;
    });
    Report("prefs_writes_vs_disk_syncs_ratio_fresh", "x", nullptr, [&] {
        const double floor = DiskSyncsPerSecond(folder);
        return TimePrefWrites(freshFile(), ok).perSecond / floor;
    });
    Report("fsyncs_per_pref_commit", "syncs", nullptr,
           [&] { return TimePrefWrites(existing, ok).syncsPerCommit; });
    Report("fsyncs_per_pref_commit_fresh", "syncs", nullptr,
           [&] { return TimePrefWrites(freshFile(), ok).syncsPerCommit; });

    const auto startupSyncs = [&](const std::filesystem::path& dataDir) {
        const double syncs = StartupSyncs(dataDir);
        ok &= syncs >= 0.0;
        return syncs;
    };
    Report("fsyncs_per_first_startup", "syncs", nullptr, [&] {
        engine::DataFolder data;
        return startupSyncs(data.Root());
    });
    engine::DataFolder returning;
    startupSyncs(returning.Root());
    Report("fsyncs_per_startup", "syncs", "<= 2", [&] { return startupSyncs(returning.Root()); });
    Report("fsyncs_per_race_end", "syncs", "<= 4", [&] {
        const double syncs = RaceEndSyncs();
        ok &= syncs >= 0.0;
        return syncs;
    });
    if (!ok)
        std::fprintf(
            stderr,
            "bench: a write failed, a race did not end or the home screen did not come up; the figures "
            "above are not valid\n");
    return ok ? 0 : 1;
}
