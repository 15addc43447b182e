/*
 * Checks the race scene's player, which makes a source for each record of its table and is then
 * driven by name or as a whole. The tests read the result from the sources or from the channels of
 * the test backend. A stop by name and a pause both keep the position, and PlayGamePlayAudio goes
 * on from there, while the whole-table stops rewind and cannot be resumed. One player lives at a
 * time behind a static instance, and SetUp already makes one, so a test that needs another
 * destroys it first or expects the newcomer to give way.
 */
#include "race/GamePlayAudioManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Runtime.h"
#include "services/Log.h"
#include "support/AudioFixture.h"

namespace {

using testing_support::SteadyClip;

using engine::AudioSource;
using engine::GameObject;

class GamePlayAudioManagerTest : public testing_support::AudioFixture {
protected:
    // Explosion does not loop, so its 3 seconds must outlast the short runs in these tests;
    // otherwise it would end by itself and look stopped. The function is static so that scene
    // builders, which have no fixture, can call it.
    static std::vector<Sound> RaceTable() {
        std::vector<Sound> table(4);
        table[0] = {"Theme", SteadyClip(8.0), true, 0.2f, 1.0f, 0, {}};
        table[1] = {"BikeEngine", SteadyClip(4.0), true, 1.0f, 0.6f, 32, {}};
        table[2] = {"BikeIdel", SteadyClip(4.0), true, 0.6f, 1.0f, 32, {}};
        table[3] = {"Explosion", SteadyClip(3.0), false, 0.9f, 1.0f, 128, {}};
        return table;
    }
    void SetUp() override {
        AudioFixture::SetUp();
        manager = &GameObject::Create("GameplayAudio").AddComponent<GamePlayAudioManager>(RaceTable());
    }
    // The name must be in the table, because the result of the lookup is used without a check. It
    // searches the player's records, the ones that refer to sources.
    AudioSource& Source(const char* name) { return *FindSound(manager->sounds, name)->events; }
    /// Plays every sound of the table and lets them run for a while.
    void PlayAll() {
        for (const Sound& s : manager->sounds) manager->Play(s.name);
        Seconds(0.5);
    }

    GamePlayAudioManager* manager = nullptr;
};

TEST_F(GamePlayAudioManagerTest, StopByNamePausesAndPlayGamePlayAudioResumesWhereItWas) {
    manager->Play("BikeEngine");
    Seconds(0.5);
    manager->Stop("BikeEngine");
    EXPECT_FALSE(manager->Playing("BikeEngine"));
    const float held = Source("BikeEngine").time();
    // Half a second at pitch 0.6 moves the clip on by 0.3 seconds.
    EXPECT_NEAR(held, 0.5f * 0.6f, 2 * kFrame);
    // Time passes while the sound is stopped, to show that the held position does not drift.
    Seconds(1.0);

    manager->PlayGamePlayAudio();
    EXPECT_TRUE(manager->Playing("BikeEngine"));
    EXPECT_EQ(Source("BikeEngine").time(), held);
    Seconds(0.5);
    EXPECT_NEAR(Source("BikeEngine").time(), held + 0.5f * 0.6f, 2 * kFrame);
    EXPECT_FALSE(manager->Playing("Explosion"));  // never played: resuming does not start it

    manager->Stop("BikeEngine");
    manager->Play("BikeEngine");  // Play after Stop starts over
    EXPECT_EQ(Source("BikeEngine").time(), 0.0f);
}

TEST_F(GamePlayAudioManagerTest, WholeTableStopsStopForRealAndOnlyOneSparesTheTheme) {
    struct Case {
        const char* what;
        std::function<void(GamePlayAudioManager&)> stop;
        bool themeSurvives;
    };
    const Case cases[] = {
        {"StopGamePlayAudioWithoutTheme", [](GamePlayAudioManager& m) { m.StopGamePlayAudioWithoutTheme(); },
         true},
        {"StopGamePlayAudio", [](GamePlayAudioManager& m) { m.StopGamePlayAudio(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the whole table again for each case, since the case before has silenced part or
        // all of it.
        PlayAll();
        c.stop(*manager);
        manager->PlayGamePlayAudio();  // a real stop is not undone by resuming
        for (const Sound& s : manager->sounds) {
            const bool survives = c.themeSurvives && s.name == "Theme";
            EXPECT_EQ(manager->Playing(s.name), survives) << s.name;
            if (!survives) {
                // Being silent is not enough: a paused sound is silent too but keeps its position,
                // so zero is what marks a real stop.
                EXPECT_EQ(s.events->time(), 0.0f) << s.name;
            }
        }
    }
}

TEST_F(GamePlayAudioManagerTest, PauseGamePlayAudioHoldsAllButTheThemeUntilPlayGamePlayAudio) {
    EXPECT_FALSE(manager->GameInAppOpen);
    PlayAll();
    manager->PauseGamePlayAudio();
    // The pause sets this flag and PlayGamePlayAudio clears it again.
    EXPECT_TRUE(manager->GameInAppOpen);
    const float engineHeld = Source("BikeEngine").time();
    const float themeBefore = Source("Theme").time();
    Seconds(0.5);
    EXPECT_TRUE(manager->Playing("Theme"));
    EXPECT_NEAR(Source("Theme").time(), themeBefore + 0.5f, 2 * kFrame);
    for (const char* paused : {"BikeEngine", "BikeIdel", "Explosion"})
        EXPECT_FALSE(manager->Playing(paused)) << paused;
    // The pitched engine loop must resume from the very spot it was held at, so the same value is
    // checked again after the resume.
    EXPECT_EQ(Source("BikeEngine").time(), engineHeld);

    manager->PlayGamePlayAudio();
    EXPECT_FALSE(manager->GameInAppOpen);
    for (const Sound& s : manager->sounds) EXPECT_TRUE(manager->Playing(s.name)) << s.name;
    EXPECT_EQ(Source("BikeEngine").time(), engineHeld);
}

TEST_F(GamePlayAudioManagerTest, PitchAndVolumeByNameReachTheBackend) {
    manager->Play("BikeEngine");
    manager->SetPitch("BikeEngine", 0.85f);
    manager->SetVolume("BikeEngine", 1.5f);  // the bike asks for 1.5 while accelerating
    const auto ids = Backend().ids();
    // Four sounds are in the table but one was played, so the single channel must belong to
    // BikeEngine.
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(Backend().Find(ids[0])->pitch, 0.85f);
    // The requested 1.5 arrives at the backend as 1.0, the top of the range.
    EXPECT_EQ(Backend().Find(ids[0])->volume, 1.0f);
    Seconds(1.0);
    // One second at the new pitch of 0.85 gives 0.85 seconds, well inside the 4-second clip, so
    // the loop has not wrapped round.
    EXPECT_NEAR(Source("BikeEngine").time(), 0.85f, 2 * kFrame);
}

TEST_F(GamePlayAudioManagerTest, UnknownNamesAreIgnoredButPlayingReportsThem) {
    PlayAll();
    const float engineTime = Source("BikeEngine").time();
    // Two of these differ from "BikeEngine" by nothing but case or a trailing space, so a looser
    // match would change the values compared at the end.
    const char* const unknowns[] = {"bikeengine", "BikeEngine ", "", "Nitro"};
    engine::LogCapture log;
    for (const char* unknown : unknowns) {
        manager->Play(unknown);
        manager->Stop(unknown);
        manager->SetPitch(unknown, 2.0f);
        manager->SetVolume(unknown, 0.0f);
    }
    EXPECT_TRUE(log.Contains("'Nitro' is not in the table"));
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    // Playing needs the name: an unknown one is a caller's mistake, so it is logged as an error.
    for (const char* unknown : unknowns) {
        // Clears the log so that the error found belongs to this name and not to an earlier one.
        log.Clear();
        EXPECT_FALSE(manager->Playing(unknown)) << unknown;
        EXPECT_TRUE(log.ContainsError("'" + std::string(unknown) + "' is not in the table")) << unknown;
    }
    EXPECT_TRUE(manager->Playing("BikeEngine"));
    // No frame has run since the time was read, so it must be exactly equal. Pitch and volume
    // still have the table's values, not the 2.0 and 0.0 sent to the unknown names.
    EXPECT_EQ(Source("BikeEngine").time(), engineTime);
    EXPECT_EQ(Source("BikeEngine").pitch(), 0.6f);
    EXPECT_EQ(Source("BikeEngine").volume(), 1.0f);
}

TEST_F(GamePlayAudioManagerTest, TheFirstRecordOfANameIsTheOneUsed) {
    std::vector<Sound> table(2);
    table[0] = {"Wood1", SteadyClip(1.0), false, 1.0f, 1.0f, 128, {}};
    table[1] = {"Wood1", SteadyClip(1.0), false, 1.0f, 1.0f, 128, {}};
    // The player from SetUp has to go first, or the new one would be the duplicate and destroy
    // itself.
    runtime().DestroyImmediate(manager->gameObject());
    auto& player = GameObject::Create("Other").AddComponent<GamePlayAudioManager>(table);
    player.Play("Wood1");
    EXPECT_TRUE(player.sounds[0].events->isPlaying());
    EXPECT_FALSE(player.sounds[1].events->isPlaying());
}

TEST_F(GamePlayAudioManagerTest, ADuplicateDestroysItselfAndEachSceneGetsAFreshPlayer) {
    auto& duplicate = GameObject::Create("Second").AddComponent<GamePlayAudioManager>(RaceTable());
    // The duplicate is removed by the end of this frame, together with its sources.
    Frames(1);
    EXPECT_EQ(GamePlayAudioManager::instance.ptr(), manager);
    EXPECT_EQ(runtime().FindObjectsOfType<GamePlayAudioManager>().size(), 1u);
    EXPECT_EQ(runtime().FindObjectsOfType<AudioSource>().size(), manager->sounds.size());
    (void)duplicate;

    // Race scenes: each builds its own player, which goes with its scene.
    runtime().DestroyImmediate(manager->gameObject());
    for (int scene : {3, 4})
        runtime().RegisterScene(scene, "Race", [] {
            GameObject::Create("GameplayAudio").AddComponent<GamePlayAudioManager>(RaceTable());
        });
    runtime().LoadSceneImmediately(3);
    // Held as a Ref and not as a plain pointer, because it turns false once its player is gone.
    const engine::Ref<GamePlayAudioManager> old = GamePlayAudioManager::instance;
    ASSERT_TRUE(old);
    // Starts every sound and then pauses, so the old player has channels to give back and a raised
    // flag that must not carry over to the new one.
    for (const Sound& s : old->sounds) old->Play(s.name);
    old->PauseGamePlayAudio();
    runtime().LoadScene(4);
    Frames(1);
    // The old player took every source (and channel) with it.
    GamePlayAudioManager* fresh = GamePlayAudioManager::instance.ptr();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(old);  // gone with its scene (the new one may reuse its address)
    EXPECT_FALSE(fresh->GameInAppOpen);
    EXPECT_EQ(runtime().FindObjectsOfType<AudioSource>().size(), fresh->sounds.size());
    // The new player has started nothing yet, so a channel found here would be left over from the
    // old one.
    EXPECT_TRUE(Backend().ids().empty());
    fresh->Play("Theme");
    EXPECT_TRUE(fresh->Playing("Theme"));
}

TEST_F(GamePlayAudioManagerTest, DestroyingThePlayerAloneDestroysItsSources) {
    PlayAll();
    // The object is taken before the player is destroyed, since manager must not be used
    // afterwards.
    GameObject& object = manager->gameObject();
    // Destroys the component but not its game object, which is why the object can still be asked
    // for sources below.
    engine::Destroy(*manager);
    Frames(1);
    EXPECT_TRUE(object.GetComponents<AudioSource>().empty());
    EXPECT_TRUE(Backend().ids().empty());
    EXPECT_FALSE(GamePlayAudioManager::instance);
}

}  // namespace
