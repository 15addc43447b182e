// The sound of whole races, mixed as the sound card would get it: no sample of the mix reaches full
// scale (where a 16-bit mixer clips), through the start, the riding, a crash with its blasts, the
// respawn and the finish with its crowd and announcer.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/HeadlessRunner.h"
#include "audio/AudioSystem.h"
#include "audio/SilentAudioBackend.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "devlib/Journey.h"
#include "race/GameplayManager.h"
#include "services/Log.h"
#include "storage/DataFolder.h"
#include "support/MixMeter.h"

namespace {

using app::Journey;
using testing_support::MixMeter;

// Longest waits (game seconds) before a step counts as not happening.
constexpr double kMixStartSeconds = 3.0;
constexpr double kToGateSeconds = 150.0;
constexpr double kMixVerdictSeconds = GameplayManager::kCrashVerdictSeconds + 0.5;
constexpr double kMixToFinishSeconds = 300.0;
// Seconds listened to once the race is over: the crowd, the announcer and the result jingles.
constexpr double kAfterRaceSeconds = 5.0;

const engine::SilentAudioBackend& Book() {
    return dynamic_cast<const engine::SilentAudioBackend&>(
        engine::Services::Get<engine::AudioSystem>().backend());
}

void ExpectClean(const MixMeter& meter) {
    EXPECT_GT(meter.samples(), static_cast<size_t>(20 * engine::AudioClip::kSampleRate));
    EXPECT_GT(meter.peak(), 0.3f) << "a race this quiet says the meter heard nothing";
    EXPECT_LT(meter.peak(), 1.0f) << meter.peakSounds();
    EXPECT_EQ(meter.clipped(), 0u) << "of " << meter.samples() << "; loudest: " << meter.peakSounds();
    std::printf("race mix peak %.3f (%s)\n", meter.peak(), meter.peakSounds().c_str());
}

TEST(RaceMixTest, ACampaignRaceWithACrashNeverReachesFullScale) {
    engine::Log::SetConsoleLevel("off");
    const engine::DataFolder data;
    Journey journey(data.Root());
    MixMeter meter;
    const auto listening = [&](std::function<bool()> done) {
        return [&meter, done] {
            meter.Listen(Book(), Journey::kFrameSeconds);
            return done();
        };
    };
    ASSERT_TRUE(journey.RunUntil(listening(Journey::Racing), kMixStartSeconds));
    ASSERT_TRUE(
        journey.RunUntil(listening([] { return Journey::LastGatePassed() != nullptr; }), kToGateSeconds));
    const engine::GameObject* crashed = Journey::Race()->playerObject.get();
    ASSERT_TRUE(Journey::Crash());
    const auto respawned = [crashed] {
        return Journey::Race() && Journey::Race()->playerObject.get() != crashed;
    };
    ASSERT_TRUE(journey.RunUntil(listening(respawned), kMixVerdictSeconds));
    ASSERT_TRUE(journey.RunUntil(listening([] { return !Journey::Racing(); }), kMixToFinishSeconds));
    journey.RunUntil(listening([] { return false; }), kAfterRaceSeconds);
    ExpectClean(meter);
}

TEST(RaceMixTest, RacesOfOtherModesNeverReachFullScale) {
    engine::Log::SetConsoleLevel("off");
    // PvP (the win fanfare), Missile Attack and the line-up race.
    for (const app::Autostart race : {app::Autostart{2, 1}, app::Autostart{5, 1}, app::Autostart{7, 36}}) {
        SCOPED_TRACE(race.mode);
        const engine::DataFolder data;
        const app::RunOptions options = app::HeadlessBotRace(data.Root(), race);
        app::GameBoot boot(options);
        app::RunMonitor monitor(options, false);
        MixMeter meter;
        testing::internal::CaptureStdout();
        int afterEnd = -1;
        for (int frame = 0; frame < 60 * 600 && afterEnd != 0; ++frame) {
            boot.runtime().Frame(Journey::kFrameSeconds);
            (void)monitor.AfterFrame(boot.runtime());
            meter.Listen(Book(), Journey::kFrameSeconds);
            if (afterEnd < 0 && monitor.reported()) afterEnd = static_cast<int>(kAfterRaceSeconds * 60);
            if (afterEnd > 0) --afterEnd;
        }
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(afterEnd, 0) << "the race did not end: " << out;
        ExpectClean(meter);
    }
}

}  // namespace
