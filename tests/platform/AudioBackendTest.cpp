/*
 * Drives two audio backends through one interface and checks the book they keep of position,
 * playing, paused, volume and pitch. The silent backend is moved by calls to Advance, so its
 * expected positions are plain arithmetic. The mixer is opened by a fixture on SDL's dummy driver,
 * compared frame by frame with the silent one, then checked for chunk reuse and for constant
 * changes on many channels. The last test makes the open fail and expects a silent backend
 * instead. Only one mixer can be open at a time, so a fixture's mixer must be gone before the next
 * test opens its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/SdlMixerAudioBackend.h"
#include "audio/SilentAudioBackend.h"
#include "services/Log.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The sample count is cut to a whole number, so a clip can fall short of `seconds` by less than
// one sample.
std::shared_ptr<const AudioClip> Clip(double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * AudioClip::kSampleRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(0.05 * double(i)));
    return std::make_shared<const AudioClip>("test", std::move(samples));
}

/// Advances `backend` a frame at a time until `id` stops; the real seconds that took (capped at 10 s).
double SecondsUntilStopped(AudioBackend& backend, SourceId id) {
    double elapsed = 0.0;
    // The cap ends the loop for a channel that never stops, so the caller's comparison fails
    // instead of the test hanging. Time is counted in whole frames, which can overshoot the true
    // end by up to one frame.
    while (backend.IsPlaying(id) && elapsed < 10.0) {
        backend.Advance(kFrame);
        elapsed += kFrame;
    }
    return elapsed;
}

TEST(SilentAudioBackendTest, OneShotStopsWhenItsLengthHasElapsedScaledByPitch) {
    for (const float pitch : {1.0f, 2.0f, 0.5f, 1.37f}) {
        SCOPED_TRACE(pitch);
        SilentAudioBackend backend;
        const SourceId id = backend.CreateSource();
        backend.Play(id, Clip(1.0), false, 1.0f, pitch);
        // At pitch 1.37 the clip lasts 1 / 1.37 = 0.730 s, while whole frames give 44 / 60 = 0.733
        // s, hence the tolerance of one frame.
        EXPECT_NEAR(SecondsUntilStopped(backend, id), 1.0 / pitch, kFrame);
        EXPECT_FALSE(backend.IsPaused(id));
        EXPECT_EQ(backend.Position(id), 0.0);  // a finished one-shot is rewound, as after Stop
    }
}

TEST(SilentAudioBackendTest, TransportFollowsPlayPauseResumeStopAndLoop) {
    SilentAudioBackend backend;
    const SourceId id = backend.CreateSource();
    backend.Play(id, Clip(1.0), true, 1.0f, 1.0f);
    // 0.75 + 0.5 = 1.25 s through a 1 s loop leaves the position at 0.25.
    backend.Advance(0.75);
    backend.Advance(0.5);
    EXPECT_TRUE(backend.IsPlaying(id));
    EXPECT_NEAR(backend.Position(id), 0.25, 1e-6);  // wrapped round the loop

    backend.Pause(id);
    // Time spent paused must not count: the position stays at 0.25 here, and 0.1 s after Resume
    // makes it 0.35.
    backend.Advance(0.3);
    EXPECT_FALSE(backend.IsPlaying(id));
    EXPECT_TRUE(backend.IsPaused(id));
    EXPECT_NEAR(backend.Position(id), 0.25, 1e-6);
    backend.Resume(id);
    backend.Advance(0.1);
    EXPECT_NEAR(backend.Position(id), 0.35, 1e-6);

    backend.Play(id, Clip(1.0), true, 1.0f, 1.0f);  // Play always starts over
    EXPECT_EQ(backend.Position(id), 0.0);
    backend.Advance(0.2);
    backend.Stop(id);
    EXPECT_FALSE(backend.IsPlaying(id));
    EXPECT_EQ(backend.Position(id), 0.0);
    backend.Resume(id);  // resuming a stopped channel does not start it
    EXPECT_FALSE(backend.IsPlaying(id));

    // A null clip is a valid argument that starts nothing.
    backend.Play(id, nullptr, false, 1.0f, 1.0f);
    EXPECT_FALSE(backend.IsPlaying(id));
}

TEST(SilentAudioBackendTest, MasterPauseHoldsEveryChannelWithoutStoppingIt) {
    SilentAudioBackend backend;
    const SourceId a = backend.CreateSource();
    const SourceId b = backend.CreateSource();
    backend.Play(a, Clip(1.0), false, 1.0f, 1.0f);
    backend.Play(b, Clip(1.0), false, 1.0f, 1.0f);
    // Channel b gets its own pause first, so that lifting the master pause later can be shown not
    // to resume it.
    backend.Pause(b);
    backend.Advance(0.2);
    backend.SetMasterPause(true);
    // Five seconds would have finished the 1 s one-shot had it kept running. IsPlaying stays true
    // under the master pause, whereas a channel's own Pause turns it false.
    backend.Advance(5.0);
    EXPECT_TRUE(backend.IsPlaying(a));
    EXPECT_NEAR(backend.Position(a), 0.2, 1e-6);
    backend.SetMasterPause(false);
    EXPECT_TRUE(backend.IsPaused(b));  // its own pause survives the master's
    backend.Advance(0.1);
    EXPECT_NEAR(backend.Position(a), 0.3, 1e-6);
}

TEST(SilentAudioBackendTest, LevelsAreClampedAndUnknownIdsIgnored) {
    struct Case {
        float in, volume, pitch;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SilentAudioBackend backend;
    const SourceId id = backend.CreateSource();
    backend.Play(id, Clip(0.5), false, 0.5f, 1.0f);
    // One input goes to all three setters. Volumes are held to 0..1 and pitch to 0..kMaxPitch, so
    // 1.5 becomes volume 1 but stays pitch 1.5. NaN fails every ordered comparison and could slip
    // through a simple clamp; it has to end as 0.
    for (const Case c : {Case{0.25f, 0.25f, 0.25f}, Case{-1.0f, 0.0f, 0.0f}, Case{1.5f, 1.0f, 1.5f},
                         Case{9.0f, 1.0f, kMaxPitch}, Case{nan, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.in);
        backend.SetVolume(id, c.in);
        backend.SetPitch(id, c.in);
        backend.SetMasterVolume(c.in);
        EXPECT_EQ(backend.Find(id)->volume, c.volume);
        EXPECT_EQ(backend.Find(id)->pitch, c.pitch);
        EXPECT_EQ(backend.masterVolume(), c.volume);
    }

    // Only one source was created, so this id was never handed out. Calls on it must neither crash
    // nor create a channel, and Find answers null.
    const SourceId unknown = id + 100;
    backend.Play(unknown, Clip(0.5), false, 1.0f, 1.0f);
    backend.SetPitch(unknown, 2.0f);
    EXPECT_FALSE(backend.IsPlaying(unknown));
    EXPECT_EQ(backend.Find(unknown), nullptr);
    backend.DestroySource(id);
    EXPECT_TRUE(backend.ids().empty());
}

// The mixer on SDL's dummy driver: no sound card needed, but the real SDL_mixer code paths run.
class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver has to be chosen before TryOpen, because SDL reads the variable when it
        // starts its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        mixer = SdlMixerAudioBackend::TryOpen();
        // A fatal failure here keeps the test body from running, so the tests can use `mixer`
        // without a null check.
        ASSERT_NE(mixer, nullptr) << "SDL_mixer did not open on the dummy driver";
    }

    // Owned by the fixture, which googletest builds anew for each test, so the device closes
    // between tests.
    std::unique_ptr<SdlMixerAudioBackend> mixer;
};

// Gives both backends the same calls in the same frames and demands equal state after each one.
TEST_F(SdlMixerAudioBackendTest, KeepsTheSameBookAsTheSilentBackend) {
    SilentAudioBackend book;
    AudioBackend* backends[] = {mixer.get(), &book};
    // Each id belongs to the backend at the same index and must not be used with the other.
    SourceId ids[2];
    for (int i = 0; i < 2; ++i) {
        ids[i] = backends[i]->CreateSource();
        backends[i]->Play(ids[i], Clip(0.5), false, 0.8f, 1.25f);
    }
    for (int frame = 0; frame < 50; ++frame) {
        for (int i = 0; i < 2; ++i) {
            // Changes take effect before this frame's Advance. The clip holds 30 frames at pitch
            // 1: frames 0-9 and 20-24 use 15 x 1.25 = 18.75, frames 25-29 use 5 x 0.9 = 4.5, and
            // the remaining 6.75 need eight frames from 35 on, so it ends in frame 42.
            if (frame == 10) backends[i]->Pause(ids[i]);
            if (frame == 20) backends[i]->Resume(ids[i]);
            if (frame == 25) backends[i]->SetPitch(ids[i], 0.9f);
            if (frame == 30) backends[i]->SetMasterPause(true);
            if (frame == 35) backends[i]->SetMasterPause(false);
            backends[i]->Advance(kFrame);
        }
        ASSERT_EQ(mixer->IsPlaying(ids[0]), book.IsPlaying(ids[1])) << frame;
        // Exact equality is intended: the mixer must report the position worked out from the
        // requested pitch, not from the rounded pitch of its rendered chunk.
        ASSERT_EQ(mixer->Position(ids[0]), book.Position(ids[1])) << frame;
    }
    EXPECT_FALSE(mixer->IsPlaying(ids[0]));  // 0.5 s of clip at about 1x has run out within 50 frames
}

TEST_F(SdlMixerAudioBackendTest, SmallPitchChangesReuseTheRenderedChunk) {
    const SourceId id = mixer->CreateSource();
    mixer->Play(id, Clip(0.5), true, 1.0f, 1.0f);
    EXPECT_EQ(mixer->cachedChunks(), 1u);
    // These pitches lie within 0.006 of 1.0, less than half a step (0.0078), so they share its
    // chunk. The 1.1 below is more than six steps away and needs a second one.
    for (const float pitch : {1.003f, 1.006f, 0.995f})
        mixer->SetPitch(id, pitch);  // all within one 1/64 step
    EXPECT_EQ(mixer->cachedChunks(), 1u);
    mixer->SetPitch(id, 1.1f);
    EXPECT_EQ(mixer->cachedChunks(), 2u);
    // The chunk for 1.0 has to stay cached while 1.1 plays, or this would render it again.
    mixer->SetPitch(id, 1.0f);  // back to a step already rendered
    EXPECT_EQ(mixer->cachedChunks(), 2u);
    mixer->SetLoop(id, false);  // a one-shot ends in silence, a loop wraps: rendered apart
    EXPECT_EQ(mixer->cachedChunks(), 3u);
    EXPECT_TRUE(mixer->IsPlaying(id));
}

TEST_F(SdlMixerAudioBackendTest, SurvivesEveryTransportChangeOnManyChannels) {
    // More sources than the first channel allocation, each pushed through every state change while
    // the dummy device's thread mixes: the sanitizers see any chunk freed while the mixer reads it.
    std::vector<SourceId> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(mixer->CreateSource());
    const auto loop = Clip(0.3);
    // Odd sources loop one shared clip. Even ones get a 0.05 s one-shot of their own, about three
    // frames long, so channels also run out by themselves during the loop.
    for (size_t i = 0; i < ids.size(); ++i)
        mixer->Play(ids[i], i % 2 ? loop : Clip(0.05), i % 2 == 1, 0.5f, 1.0f);
    for (int frame = 0; frame < 30; ++frame) {
        for (size_t i = 0; i < ids.size(); ++i) {
            // Pitch walks from 0.5 to 1.45 in steps of 0.05, offset by source, so neighbouring
            // channels ask for different chunks in the same frame.
            mixer->SetPitch(ids[i], 0.5f + 0.05f * float((frame + int(i)) % 20));
            // The 7-frame pause and 5-frame resume cycles drift against each other, so pauses last
            // for differing times and some calls reach channels that are already paused, running
            // or finished.
            if (frame % 7 == int(i % 7)) mixer->Pause(ids[i]);
            if (frame % 5 == int(i % 5)) mixer->Resume(ids[i]);
            if (frame == 12 && i % 3 == 0)
                mixer->Play(ids[i], loop, true, 1.0f, 0.1f);  // below audible pitch
            if (frame == 20 && i % 4 == 0) mixer->Stop(ids[i]);
        }
        mixer->SetMasterPause(frame % 9 == 0);
        mixer->SetMasterVolume(0.5f + 0.01f * float(frame));
        mixer->Advance(kFrame);
    }
    // Destroys sources in whatever state the loop left them, playing or paused, which frees half
    // of the channels.
    for (size_t i = 0; i < ids.size(); i += 2) mixer->DestroySource(ids[i]);
    const SourceId reused = mixer->CreateSource();  // takes a freed channel
    mixer->Play(reused, loop, true, 1.0f, 1.0f);
    mixer->Advance(kFrame);
    EXPECT_TRUE(mixer->IsPlaying(reused));
    // The destroyed id must stay dead even if the new source has taken over its channel.
    EXPECT_FALSE(mixer->IsPlaying(ids[0]));
}

TEST_F(SdlMixerAudioBackendTest, OnlyOneMixerOpensAtATime) {
    // The fixture's mixer is open already, so this second attempt must return null and log an
    // error rather than disturb the first.
    LogCapture log;
    EXPECT_EQ(SdlMixerAudioBackend::TryOpen(), nullptr);
    EXPECT_TRUE(log.ContainsError("already open"));
}

/// SDL_AUDIODRIVER (and AUDIODEV) set for the life of the object, the previous values back after.
class ScopedAudioDriver final {
public:
    ScopedAudioDriver(const char* driver, const char* device) {
        Set("SDL_AUDIODRIVER", driver);
        Set("AUDIODEV", device);
    }
    // An empty optional means the variable was not set before, so it is removed again; setting it
    // to an empty string would not be the same.
    ~ScopedAudioDriver() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }

private:
    void Set(const char* name, const char* value) {
        const char* previous = std::getenv(name);
        // The old value is copied before the variable changes, since setenv may invalidate the
        // pointer that getenv returned.
        saved_.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Names are kept as bare pointers, so they must outlive this object; the string literals
    // passed in do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(SdlMixerFallbackTest, NoDeviceFallsBackToSilentWithOneLineSayingWhy) {
    struct Case {
        const char* driver;
        const char* device;
        const char* reason;  // in SDL's words
    };
    // An unknown driver, and ALSA asked for a device no machine has (alsa-lib's own error printer
    // would write its look-up to stderr).
    for (const Case& c :
         {Case{"no-such-driver", nullptr, "no-such-driver"}, Case{"alsa", "no_such_pcm_device", "ALSA"}}) {
        SCOPED_TRACE(c.driver);
        // Declared outside the inner block so that the backend outlives the changed environment,
        // which is restored before the checks run.
        std::unique_ptr<AudioBackend> backend;
        LogCapture log;
        testing::internal::CaptureStderr();
        {
            const ScopedAudioDriver driver(c.driver, c.device);
            backend = SdlMixerAudioBackend::OpenOrSilent();
        }
        // Capture ends before the first ASSERT, because an early return would otherwise leave
        // stderr redirected for later tests.
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
        // Fatal because the checks below index the first line. The level is Info: a machine
        // without sound is not an error.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
        EXPECT_NE(log.Lines()[0].text.find("playing silently"), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(stderrText.find("ALSA lib"), std::string::npos) << stderrText;
    }
}

}  // namespace
}  // namespace engine
