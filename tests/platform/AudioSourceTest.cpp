/*
 * Tests AudioSource as game code uses it: components on game objects, played through the audio
 * system into a silent backend whose channels can be inspected. Tests change a source, let real
 * time pass with Seconds or Frames, then compare the source's own answers with what reached the
 * backend. They also cover what acts on a source from outside: activation of its object or a
 * parent, destruction, the global listener and a change of backend.
 */
#include "audio/AudioSource.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "audio/AudioListener.h"
#include "audio/AudioSystem.h"
#include "audio/SilentAudioBackend.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "core/Time.h"
#include "services/Log.h"
#include "support/AudioFixture.h"

namespace engine {
namespace {

using testing_support::SteadyClip;

class AudioSourceTest : public testing_support::AudioFixture {
protected:
    /// A source with a clip of `seconds` on a fresh object.
    AudioSource& Source(double seconds, bool loop = false) {
        auto& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.SetClip(SteadyClip(seconds));
        source.SetLoop(loop);
        return source;
    }
    /// The backend's view of the only channel.
    static const SilentAudioBackend::SourceState& Channel() {
        // Fits tests with a single source. The count check does not stop the test, so at() is used
        // to throw on an empty list instead of reading past it.
        const auto ids = Backend().ids();
        EXPECT_EQ(ids.size(), 1u);
        return *Backend().Find(ids.at(0));
    }
};

TEST_F(AudioSourceTest, PlaysOnRealTimeWithNoSetUpEvenWhenTheGameIsFrozen) {
    AudioSource& source = Source(0.5);
    // With game time stopped, progress can only come from unscaled time.
    Time::SetTimeScale(0.0f);
    source.Play();
    Seconds(0.25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25f, kFrame);
    // 0.25 + 0.3 = 0.55 s is past the 0.5 s clip, so the source has stopped and its time is back
    // at 0.
    Seconds(0.3);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchReachesTheBackendAndSetsHowLongAClipLasts) {
    for (const float pitch : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(pitch);
        AudioSource& source = Source(0.5);
        source.Play();
        source.SetPitch(pitch);  // while playing: it must reach the playing channel
        // Sources from earlier passes still exist, so the newest channel is taken from the back of
        // the list; Channel() expects just one.
        EXPECT_EQ(Backend().Find(Backend().ids().back())->pitch, pitch);
        // No frame runs between Play and this reading, so the measured span covers the whole clip:
        // 1.0 s at pitch 0.5 and 0.25 s at pitch 2. The 3 s limit below stops a source that never
        // ends from hanging the test.
        const float start = Time::unscaledTime();
        while (source.isPlaying() && Time::unscaledTime() - start < 3.0f) Frames(1);
        EXPECT_NEAR(Time::unscaledTime() - start, 0.5f / pitch, 2 * kFrame);
    }
}

TEST_F(AudioSourceTest, VolumeIsClampedAndMuteSilencesWithoutStopping) {
    struct Case {
        float set, expected;
    };
    AudioSource& source = Source(1.0, true);
    source.Play();
    // Both the stored volume and the channel's are checked, so clamping must happen before the
    // value is kept, not just on its way to the backend. The last case leaves 0.7 for the mute
    // checks.
    for (const Case c : {Case{0.4f, 0.4f}, Case{-0.5f, 0.0f}, Case{1.5f, 1.0f},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Case{0.7f, 0.7f}}) {
        source.SetVolume(c.set);
        EXPECT_EQ(source.volume(), c.expected) << c.set;
        EXPECT_EQ(Channel().volume, c.expected) << c.set;
    }
    // Mute sends 0 to the channel but leaves the source's own volume alone, which is how unmuting
    // can bring back 0.7. Playback goes on meanwhile.
    source.SetMute(true);
    EXPECT_EQ(Channel().volume, 0.0f);
    EXPECT_EQ(source.volume(), 0.7f);
    Seconds(0.1);
    EXPECT_TRUE(source.isPlaying());
    source.SetMute(false);
    EXPECT_EQ(Channel().volume, 0.7f);
    // Out-of-range pitch and priority are pulled to their upper limits, kMaxPitch and 256, rather
    // than refused.
    source.SetPitch(7.0f);
    EXPECT_EQ(source.pitch(), kMaxPitch);
    source.SetPriority(999);
    EXPECT_EQ(source.priority(), 256);
}

TEST_F(AudioSourceTest, PauseHoldsUnPauseContinuesPlayStartsOverStopRewinds) {
    AudioSource& source = Source(2.0);
    source.Play();
    Seconds(0.5);
    source.Pause();
    // Compared exactly below, since a paused source must not move at all. After UnPause the
    // comparison allows one frame.
    const float held = source.time();
    Seconds(0.5);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), held);
    source.UnPause();
    Seconds(0.25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), held + 0.25f, kFrame);

    // Play on a source that is already running restarts it at 0 instead of carrying on.
    source.Play();
    EXPECT_EQ(source.time(), 0.0f);
    Seconds(0.25);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    // UnPause continues only what Pause held; after Stop there is nothing to continue.
    source.UnPause();
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    source.SetClip(SteadyClip(1.0));  // a new clip stops the old one
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, DeactivationPausesAndReactivationResumesWhereItWas) {
    auto& parent = GameObject::Create("Rig");
    auto& source = GameObject::Create("Speaker", &parent.transform()).AddComponent<AudioSource>();
    source.SetClip(SteadyClip(2.0));
    source.Play();
    Seconds(0.5);
    // Toggles the source's own object, then its parent, since a source is also inactive when
    // something above it is. The 0.1 s at the end of a pass moves the position on, so the second
    // pass holds a different one.
    for (GameObject* toggled : {&source.gameObject(), &parent}) {
        SCOPED_TRACE(toggled->name);
        const float held = source.time();
        toggled->SetActive(false);
        Seconds(0.3);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.time(), held);
        toggled->SetActive(true);
        // Checked with no frame in between: the resume happens within SetActive itself.
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(source.time(), held);
        Seconds(0.1);
    }

    // A pause asked for by the game is not undone by the next activation.
    source.Pause();
    // Going inactive and back must remember that the source was already paused, or this would
    // start it again.
    source.gameObject().SetActive(false);
    source.gameObject().SetActive(true);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsEachActivationAndAnInactiveSourceCannotPlay) {
    const auto clip = SteadyClip(1.0);
    // The builder sets playOnAwake before the object is live, and the source is already playing
    // when Instantiate returns.
    GameObject& built = runtime().Instantiate(Template{"Jingle", [&](GameObject& root) {
                                                           auto& s = root.AddComponent<AudioSource>();
                                                           s.SetClip(clip);
                                                           s.playOnAwake = true;
                                                       }});
    AudioSource& source = *built.GetComponent<AudioSource>();
    EXPECT_TRUE(source.isPlaying());
    // Stopped before deactivation, so there is no held position to resume. Playing again after
    // reactivation must therefore come from playOnAwake, and it starts at 0.
    source.Stop();
    built.SetActive(false);
    {
        LogCapture log;
        // Play on an inactive source is refused with a log message, and the source still reads as
        // not playing.
        source.Play();
        EXPECT_TRUE(log.Contains("not active"));
    }
    EXPECT_FALSE(source.isPlaying());
    built.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);

    AudioSource& quiet = Source(1.0);
    // Source() has set a clip, so it is taken away again to reach the case without one.
    quiet.SetClip(nullptr);
    LogCapture log;
    quiet.Play();
    EXPECT_TRUE(log.Contains("no clip"));
    EXPECT_FALSE(quiet.isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheSourceOrItsObjectFreesTheChannel) {
    AudioSource& first = Source(5.0);
    first.Play();
    AudioSource& second = Source(5.0);
    second.Play();
    ASSERT_EQ(Backend().ids().size(), 2u);
    Destroy(first);
    Destroy(second.gameObject());
    // One frame is allowed to pass so that destruction may be deferred. The 5 s clips cannot run
    // out in that time, so an empty list means the channels were released.
    Frames(1);
    EXPECT_TRUE(Backend().ids().empty());
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseApplyToEverySource) {
    AudioSource& source = Source(2.0);
    source.Play();
    // Listener volume is clamped to 1 and ends up as the backend's master volume, apart from any
    // source's own volume.
    AudioListener::SetVolume(1.5f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(0.3f);
    EXPECT_EQ(Backend().masterVolume(), 0.3f);

    Seconds(0.2);
    AudioListener::SetPause(true);
    const float held = source.time();
    Seconds(0.5);
    EXPECT_TRUE(AudioListener::pause());
    // A listener pause freezes time but leaves isPlaying true, unlike the source's own Pause.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), held);
    AudioListener::SetPause(false);
    Seconds(0.2);
    EXPECT_NEAR(source.time(), held + 0.2f, kFrame);
}

TEST_F(AudioSourceTest, ABackendSwitchKeepsTheListenerAndSourcesPlayAgainOnTheNewOne) {
    AudioSource& source = Source(2.0, true);
    source.Play();
    AudioListener::SetVolume(0.4f);
    // Volume and pause are both moved off their defaults before the switch, so a listener that was
    // reset would show.
    AudioListener::SetPause(true);
    Services::Get<AudioSystem>().SetBackend(std::make_unique<SilentAudioBackend>());
    EXPECT_EQ(AudioListener::volume(), 0.4f);
    EXPECT_TRUE(AudioListener::pause());
    // Must be lifted before the source plays again, or its time would stay at 0.
    AudioListener::SetPause(false);

    EXPECT_FALSE(source.isPlaying());  // its channel went with the old backend
    source.Play();
    Seconds(0.25);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25f, kFrame);
    // The source has made one channel on the new backend and left no duplicate.
    EXPECT_EQ(Backend().ids().size(), 1u);
}

}  // namespace
}  // namespace engine
