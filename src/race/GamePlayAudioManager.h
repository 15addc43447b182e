#pragma once
// The race sound player: one per gameplay scene, destroyed with it. Plays the engine, crash, announcer
// and race-music sounds by name, and pauses or stops them all around the pause menu and race end.
// "Stop" by name pauses (PlayGamePlayAudio resumes it); the whole-table stops stop for real.

#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Statics.h"
#include "state/Sound.h"

class GamePlayAudioManager final : public engine::Behaviour {
public:
    /// `table` is the authored sound table (a scene builder passes SoundTables::Load(...)).
    explicit GamePlayAudioManager(std::vector<Sound> table = {});

    // By name: the first record named exactly so; a name not in the table does nothing (logged).
    /// Starts the sound from its beginning.
    void Play(std::string_view name);
    /// Pauses the sound where it is.
    void Stop(std::string_view name);
    /// Rate factor, clamped to 0-kMaxPitch by the source.
    void SetPitch(std::string_view name, float pich);
    /// 0-1, clamped by the source.
    void SetVolume(std::string_view name, float Vol);
    /// Whether the sound is playing. The name must be in the table: an unknown one logs an error and
    /// reads false.
    bool Playing(std::string_view name);
    /// The same on the scene's race sound player; nothing (or false) in a scene without one.
    static void PlayInScene(std::string_view name);
    static bool PlayingInScene(std::string_view name);

    /// Pauses every sound but "Theme" and sets GameInAppOpen.
    void PauseGamePlayAudio();
    /// Resumes every paused sound (also those paused by Stop) and clears GameInAppOpen.
    void PlayGamePlayAudio();
    /// Stops every sound.
    void StopGamePlayAudio();
    /// Stops every sound but "Theme".
    void StopGamePlayAudioWithoutTheme();

    void Awake() override;
    void OnDestroy() override;

    std::vector<Sound> sounds;
    /// True while PauseGamePlayAudio holds the race sounds; the bike keeps its engine sound off then.
    bool GameInAppOpen = false;

    static inline engine::Static<engine::Ref<GamePlayAudioManager>> instance;

private:
    /// The source of the first record named `name`; nullptr (logged) when there is none.
    engine::AudioSource* SourceOf(std::string_view name);
    /// Calls `action` on the source of every record not named `except` (every record when empty).
    template <class Action>
    void ForEachSource(std::string_view except, Action&& action);
};
