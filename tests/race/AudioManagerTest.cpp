/*
 * Checks the player that turns a table of sound records into audio sources, and the loaders that
 * fill such tables. Most player tests run on a small in-memory table of steady clips with known
 * lengths, pitches and loops; others load the authored menu and race tables, or small JSON files
 * written on the spot, through SoundTables. The tests work on shared state: the player's static
 * instance and switches, the preferences and the audio backend service. That is why loops that
 * create players destroy one before making the next, and why a backend is set before the table is
 * loaded under it.
 */
#include "race/AudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "audio/SilentAudioBackend.h"
#include "bike/CameraFollow2D.h"
#include "content/SoundTables.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "scenes/CameraRig.h"
#include "services/Log.h"
#include "storage/DataFolder.h"
#include "storage/PlayerPrefs.h"
#include "support/AudioFixture.h"

namespace {

using testing_support::SteadyClip;

using engine::AudioSource;
using engine::GameObject;

class AudioManagerTest : public testing_support::AudioFixture {
protected:
    // A record's values run name, clip, loop, volume, pitch, priority, then an empty source
    // reference that the player fills in. The three records differ in volume, pitch and priority,
    // so a source set from the wrong record shows up in a comparison.
    static std::vector<Sound> MenuTable() {
        std::vector<Sound> table(3);
        table[0] = {"Theme", SteadyClip(4.0), true, 0.6f, 1.0f, 0, {}};
        table[1] = {"Ding", SteadyClip(1.0), false, 0.8f, 1.2f, 100, {}};
        table[2] = {"Forward", SteadyClip(0.2), false, 0.5f, 0.9f, 200, {}};
        return table;
    }
    // The default table is built afresh on each call, so players do not share records. The
    // returned reference belongs to the engine's object and dies with it.
    static AudioManager& Create(std::vector<Sound> table = MenuTable()) {
        return GameObject::Create("Audio").AddComponent<AudioManager>(std::move(table));
    }
};

TEST_F(AudioManagerTest, SwitchesComeFromThePreferencesAtCreation) {
    struct Case {
        const char* what;
        // mainSound is stored under "MainSound" and decides the Music switch; sound is stored
        // under "Sound" and decides the Sound switch.
        int mainSound, sound;  // -1: key absent
        bool music, musicSwitch;
    };
    // The saved numbers are inverted: 1 means off, while 0 or a missing key means on. So "sound
    // off" stores MainSound = 1 and nothing for Sound, which gives Music false and Sound true.
    const Case cases[] = {
        {"first launch", -1, -1, true, true}, {"sound off", 1, -1, false, true},
        {"music off", -1, 1, true, false},    {"both saved on", 0, 0, true, true},
        {"both off", 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case saved, so that -1 really leaves the key absent.
        engine::PlayerPrefs::DeleteAll();
        if (c.mainSound >= 0) engine::PlayerPrefs::SetInt("MainSound", c.mainSound);
        if (c.sound >= 0) engine::PlayerPrefs::SetInt("Sound", c.sound);
        AudioManager::Music = !c.music;  // so that a switch left alone shows
        AudioManager::Sound = !c.musicSwitch;
        // Creation has to come after the keys and the flipped switches are set, because this is
        // the moment the preferences are read.
        AudioManager& manager = Create();
        EXPECT_EQ(AudioManager::Music.get(), c.music);
        EXPECT_EQ(AudioManager::Sound.get(), c.musicSwitch);
        // Without this the next case's player would find one already in place and destroy itself
        // without reading the switches.
        runtime().DestroyImmediate(manager.gameObject());
    }
}

TEST_F(AudioManagerTest, EachRecordGetsItsOwnSourceSetFromIt) {
    AudioManager& manager = Create();
    EXPECT_EQ(AudioManager::instance.ptr(), &manager);
    EXPECT_EQ(manager.gameObject().sceneIndex(), -1);  // survives scene loads
    const auto sources = manager.gameObject().GetComponents<AudioSource>();
    // The loop below uses one index for both lists, so a difference in size must end the test
    // here.
    ASSERT_EQ(sources.size(), manager.sounds.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const Sound& sound = manager.sounds[i];
        SCOPED_TRACE(sound.name);
        // The record points at its own source, and the sources stand on the object in table order.
        EXPECT_EQ(sound.events.get(), sources[i]);
        EXPECT_EQ(sources[i]->clip(), sound.clip);
        EXPECT_EQ(sources[i]->loop(), sound.loop);
        EXPECT_EQ(sources[i]->volume(), sound.volume);
        EXPECT_EQ(sources[i]->pitch(), sound.pitch);
        EXPECT_EQ(sources[i]->priority(), sound.priority);
        // Creation prepares the sources but starts none, not even the looping theme.
        EXPECT_FALSE(sources[i]->isPlaying());
    }
}

TEST_F(AudioManagerTest, PlayStartsOverStopPausesAndUnknownNamesAreIgnored) {
    AudioManager& manager = Create();
    AudioSource& ding = *manager.sounds[1].events;
    manager.Play("Ding");
    Seconds(0.3);
    manager.Stop("Ding");
    EXPECT_FALSE(ding.isPlaying());
    // 0.3 seconds at pitch 1.2 move the clip on by 0.36 seconds; two frames of slack cover the
    // stepping.
    EXPECT_NEAR(ding.time(), 0.3f * 1.2f, 2 * kFrame);  // held where it was (pitch 1.2)
    manager.Play("Ding");
    EXPECT_TRUE(ding.isPlaying());
    // Play goes back to the start instead of going on from 0.36. The comparison can be exact
    // because no frame has run since the call.
    EXPECT_EQ(ding.time(), 0.0f);

    engine::LogCapture log;
    // Names must match exactly: "ding" differs from a real name by case and "Ding " by a trailing
    // space, and neither may reach the Ding source.
    for (const char* unknown : {"ding", "Ding ", "", "Nothing"}) {
        manager.Play(unknown);
        manager.Stop(unknown);
    }
    EXPECT_TRUE(log.Contains("'Nothing' is not in the table"));
    // Ding was restarted above and must still be the one sound playing, which shows that the stray
    // Stop calls did not touch it and the stray Play calls started nothing.
    for (const Sound& sound : manager.sounds)
        EXPECT_EQ(sound.events->isPlaying(), sound.name == "Ding") << sound.name;
}

TEST_F(AudioManagerTest, ASecondPlayerFromALaterSceneDestroysItselfAndTheFirstKeepsPlaying) {
    // Both scenes build a player when they load. The first one survives the change of scene, so
    // the second is born while the first still exists.
    for (int scene : {0, 1})
        runtime().RegisterScene(scene, "Scene" + std::to_string(scene), [] { Create(); });
    runtime().LoadSceneImmediately(0);
    AudioManager* first = AudioManager::instance.ptr();
    ASSERT_NE(first, nullptr);
    first->Play("Theme");
    Seconds(0.5);
    // Had the second player read this key, Music would turn off; the check of Music below relies
    // on that.
    engine::PlayerPrefs::SetInt("MainSound", 1);  // only the first player reads the switches

    runtime().LoadScene(1);
    Frames(2);
    EXPECT_EQ(AudioManager::instance.ptr(), first);
    EXPECT_EQ(runtime().FindObjectsOfType<AudioManager>().size(), 1u);
    // The second player must leave no sources behind, so the count is still that of the first
    // player's table.
    EXPECT_EQ(runtime().FindObjectsOfType<AudioSource>().size(), first->sounds.size());
    EXPECT_TRUE(AudioManager::Music.get());
    AudioSource& theme = *first->sounds[0].events;
    EXPECT_TRUE(theme.isPlaying());
    // The theme had played 0.5 seconds before the load and then ran through both frames, so its
    // position shows neither a restart nor a gap.
    EXPECT_NEAR(theme.time(), 0.5f + 2 * kFrame, kFrame);
}

// --- The authored tables ---------------------------------------------------------------------------

const char* const kMenuNames[] = {"Forward", "NextPrevClick", "Accel",     "Deaccel",          "Pannel",
                                  "Reverse", "skyhigh",       "PopUPOpen", "PopUPClose",       "EventMenu",
                                  "Ding",    "Card",          "LevelUp",   "BikeMenuPurchase", "missile",
                                  "push",    "SwooshPvp",     "Theme"};
// The players look names up by exact spelling, case and spaces included. Odd spellings such as
// "BikeIdel" or "Crowd Applase" are therefore keys, and changing one means changing the table and
// its callers together.
const char* const kRaceNames[] = {"Theme",
                                  "BikeEngine",
                                  "BikeIdel",
                                  "StartCountDown",
                                  "LetsGetReadyToRumble",
                                  "Checkpoint",
                                  "Explosion",
                                  "ExplosionSoundGround",
                                  "Crowd Applase",
                                  "NoFreakingWay",
                                  "YourOnFire",
                                  "Unstoppable",
                                  "SaveYourself",
                                  "WeAreUnderAttack",
                                  "Amazing",
                                  "OhYeah",
                                  "Perfect",
                                  "Boom",
                                  "Terrific",
                                  "Ouch",
                                  "GameOver",
                                  "YouLose",
                                  "WeMustKeepGoing",
                                  "leaderBoard",
                                  "Sheild",
                                  "Wood1",
                                  "Wood2",
                                  "Wood3",
                                  "Wood4",
                                  "Wood5",
                                  "Win",
                                  "Win1",
                                  "MegaWin",
                                  "Congratulations",
                                  "OnARoll"};

TEST_F(AudioManagerTest, EveryNameTheGameUsesIsInItsTableAudibleAndPlayable) {
    struct Table {
        std::string_view file;
        std::span<const char* const> names;
    };
    for (const Table& t : {Table{SoundTables::kMenu, kMenuNames}, Table{SoundTables::kRace, kRaceNames}}) {
        SCOPED_TRACE(t.file);
        // Capturing starts before the load, so that errors logged while the records are read are
        // seen.
        engine::LogCapture log;
        std::vector<Sound> table = SoundTables::Load(t.file);
        for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        // The names in the list are all different. With equal sizes and every name found below,
        // the table can hold neither an extra record nor a repeated one.
        EXPECT_EQ(table.size(), t.names.size());  // nothing but the names the game plays

        AudioManager& player = Create(table);
        for (const char* name : t.names) {
            SCOPED_TRACE(name);
            // The lookup goes through the player's own records, because the local table is a copy
            // whose records have no sources.
            Sound* sound = FindSound(player.sounds, name);
            ASSERT_NE(sound, nullptr);
            ASSERT_NE(sound->clip, nullptr);
            EXPECT_GT(sound->clip->length(), 0.04f);
            float peak = 0.0f;
            for (float x : sound->clip->samples()) {
                // This must come before the peak is taken: std::max(peak, NaN) returns peak, so a
                // NaN sample would otherwise slip through unnoticed.
                ASSERT_TRUE(std::isfinite(x));
                peak = std::max(peak, std::abs(x));
            }
            // The loudest sample must be strong enough to hear yet stay below full scale, where
            // 1.0 already fails.
            EXPECT_GT(peak, 0.1f);
            EXPECT_LT(peak, 1.0f);
            // The names are wrapped in string_view because == on two const char* compares
            // addresses, not text.
            const bool loops = std::string_view(name) == "Theme" || std::string_view(name) == "BikeEngine" ||
                               std::string_view(name) == "BikeIdel";
            EXPECT_EQ(sound->loop, loops);
            player.Play(name);
            EXPECT_TRUE(sound->events->isPlaying());
        }
        // Makes room for the race table's player, which would otherwise give way to the menu's.
        runtime().DestroyImmediate(player.gameObject());
    }
}

TEST_F(AudioManagerTest, TablesAreSynthesisedOncePerProcess) {
    const auto a = SoundTables::Load(SoundTables::kRace);
    const auto b = SoundTables::Load(SoundTables::kRace);
    ASSERT_EQ(a.size(), b.size());
    // The clips are compared as pointers, so both loads must hand out the very same clip and not
    // two equal ones.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].clip, b[i].clip) << a[i].name;
}

TEST_F(AudioManagerTest, UnderABackendNobodyHearsEveryClipIsMeasuredToItsSynthesisedLength) {
    for (const std::string_view file : {SoundTables::kMenu, SoundTables::kRace}) {
        SCOPED_TRACE(file);
        auto& audio = engine::Services::Get<engine::AudioSystem>();
        // The backend in place during a load decides whether clips get samples or just a length,
        // so it is set before each Load.
        audio.SetBackend(std::make_unique<engine::SilentAudioBackend>());
        const std::vector<Sound> synthesised = SoundTables::Load(file);
        audio.SetBackend(
            std::make_unique<engine::SilentAudioBackend>(engine::SilentAudioBackend::Clips::LengthsOnly));
        // The same file is loaded again in the same process, yet must not return the clips made
        // above: those have samples, these must have none.
        const std::vector<Sound> measured = SoundTables::Load(file);
        ASSERT_EQ(measured.size(), synthesised.size());
        for (size_t i = 0; i < measured.size(); ++i) {
            SCOPED_TRACE(synthesised[i].name);
            EXPECT_EQ(measured[i].name, synthesised[i].name);
            EXPECT_FALSE(synthesised[i].clip->samples().empty());
            // A measured clip reports its sample count without storing samples, so the count
            // cannot be taken from the size of samples().
            EXPECT_EQ(measured[i].clip->sampleCount(), synthesised[i].clip->sampleCount());
            EXPECT_TRUE(measured[i].clip->samples().empty()) << "measured, not synthesised";
        }
    }
}

TEST_F(AudioManagerTest, UnderABackendNobodyHearsTheCameraRigsOwnSoundsAreMeasuredToTheirSynthesisedLengths) {
    // The rig's hits and boost roar, as the rig holds them: its clips and its looping sources' clips.
    const auto clipsOf = [](engine::GameObject& root) {
        const CameraFollow2D& rig = *root.GetComponent<CameraFollow2D>();
        std::vector<std::shared_ptr<const engine::AudioClip>> clips = {rig.bike_Hit, rig.rocket_Hit,
                                                                       rig.enemy_deth};
        // The two loops are held as objects in the rig, so their clips are reached through the
        // audio source on them.
        for (const auto& loop : {rig.boostSound, rig.boostsoundEnemy})
            clips.push_back(loop->GetComponent<engine::AudioSource>()->clip());
        return clips;
    };
    auto& audio = engine::Services::Get<engine::AudioSystem>();
    audio.SetBackend(std::make_unique<engine::SilentAudioBackend>());
    engine::GameObject& synthesisedRig = engine::Instantiate(content::CameraRigTemplate());
    const auto synthesised = clipsOf(synthesisedRig);
    // The clips collected above are shared pointers, so they outlive the rig they came from.
    runtime().DestroyImmediate(synthesisedRig);
    audio.SetBackend(
        std::make_unique<engine::SilentAudioBackend>(engine::SilentAudioBackend::Clips::LengthsOnly));
    // The template is asked for again after the change of backend, since a rig built under the
    // earlier one would carry full samples.
    const auto measured = clipsOf(engine::Instantiate(content::CameraRigTemplate()));
    ASSERT_EQ(measured.size(), synthesised.size());
    for (size_t i = 0; i < measured.size(); ++i) {
        SCOPED_TRACE(synthesised[i]->name());
        EXPECT_FALSE(synthesised[i]->samples().empty());
        EXPECT_EQ(measured[i]->sampleCount(), synthesised[i]->sampleCount());
        EXPECT_TRUE(measured[i]->samples().empty()) << "measured, not synthesised";
    }
}

TEST_F(AudioManagerTest, ABrokenTableLogsAndNeverCrashes) {
    engine::DataFolder folder;
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned. Writing to the same name again replaces the earlier text.
    auto write = [&](const char* name, const char* text) {
        std::ofstream(folder.Root() / name) << text;
        return folder.Root() / name;
    };
    struct Case {
        const char* what;
        const char* text;
        // The number of records that must remain after loading; error is a part of the message
        // that must be logged.
        size_t sounds;
        const char* error;
    };
    // Damage is kept as local as possible. Text that is not a table gives no records, and a record
    // without a name is dropped while its neighbour stays: two in, one out. A bad recipe, volume
    // or priority keeps its record and is reported with the sound's name or its place in the file.
    const Case cases[] = {
        {"not json", "{\"sounds\": [", 0, "is not a"},
        {"no list", R"({"sound": []})", 0, "is not a"},
        {"nameless record", R"({"sounds": [{"loop": true}, {"name": "Ok", "recipe": {"type": "tone"}}]})", 1,
         "$.sounds[0].name: missing required field"},
        {"bad recipe", R"({"sounds": [{"name": "Crash", "recipe": {"type": "boom"}}]})", 1,
         "'Crash' has a bad recipe"},
        {"no recipe", R"({"sounds": [{"name": "Mute"}]})", 1, "no \"recipe\""},
        {"bad volume", R"({"sounds": [{"name": "Loud", "volume": 7, "recipe": {"type": "tone"}}]})", 1,
         "$.sounds[0].volume: must be a number from 0 to 1"},
        {"bad priority", R"({"sounds": [{"name": "P", "priority": 1.5, "recipe": {"type": "tone"}}]})", 1,
         "$.sounds[0].priority: must be a whole number from 0 to 256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        const auto table = SoundTables::LoadFile(write("table.json", c.text));
        EXPECT_EQ(table.size(), c.sounds);
        EXPECT_TRUE(log.ContainsError(c.error));
        // Whatever was wrong, a record that remains has a clip of some length and a volume in
        // range. The volume of 7, for example, must not come through as 7.
        for (const Sound& s : table) {
            ASSERT_NE(s.clip, nullptr);
            EXPECT_GT(s.clip->length(), 0.0f);
            EXPECT_GE(s.volume, 0.0f);
            EXPECT_LE(s.volume, 1.0f);
        }
    }

    // A bad recipe gives silence, and the player still plays it without complaint.
    const auto table =
        SoundTables::LoadFile(write("bad.json", R"({"sounds": [{"name": "Crash", "recipe": 3}]})"));
    ASSERT_EQ(table.size(), 1u);
    for (float x : table[0].clip->samples()) ASSERT_EQ(x, 0.0f);
    AudioManager& player = Create(table);
    player.Play("Crash");
    EXPECT_TRUE(player.sounds[0].events->isPlaying());

    // A missing file, a path that climbs upwards and an absolute path must all end in an empty
    // table and at least one log line.
    for (const char* path : {"missing.json", "../sounds/menu.json", "/etc/passwd", ""}) {
        engine::LogCapture log;
        EXPECT_TRUE(SoundTables::Load(path).empty()) << path;
        EXPECT_FALSE(log.Lines().empty()) << path;
    }
}

}  // namespace
