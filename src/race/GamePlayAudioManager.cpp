/*
 * Reaches the audio sources of one sound table either by name, through SourceOf, or as a group,
 * through ForEachSource; both pass over records that have no source. Awake has to run first, since
 * it claims the shared instance and attaches the sources. The static calls go through that
 * instance.
 */
#include "race/GamePlayAudioManager.h"

#include <utility>

#include "core/Runtime.h"
#include "services/Log.h"
#include "state/SoundNames.h"

template <class Action>
void GamePlayAudioManager::ForEachSource(std::string_view except, Action&& action) {
    for (Sound& sound : sounds) {
        // An empty `except` is not compared, or a record with an empty name would be left out.
        if (!except.empty() && sound.name == except) continue;
        if (auto* source = sound.events.get()) action(*source);
    }
}

GamePlayAudioManager::GamePlayAudioManager(std::vector<Sound> table) : sounds(std::move(table)) {}

void GamePlayAudioManager::Awake() {
    // A second player removes its whole game object and leaves the first one in charge. The return
    // keeps it from attaching sources of its own.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    AttachSources(sounds, gameObject());
}

void GamePlayAudioManager::OnDestroy() {
    // A duplicate never attached any, so this only ever removes the sources this player made.
    for (Sound& sound : sounds)
        if (auto* source = sound.events.get()) engine::Destroy(*source);
}

void GamePlayAudioManager::Play(std::string_view name) {
    if (auto* source = SourceOf(name)) source->Play();
}

void GamePlayAudioManager::Stop(std::string_view name) {
    if (auto* source = SourceOf(name)) source->Pause();
}

void GamePlayAudioManager::SetPitch(std::string_view name, float pich) {
    if (auto* source = SourceOf(name)) source->SetPitch(pich);
}

void GamePlayAudioManager::SetVolume(std::string_view name, float Vol) {
    if (auto* source = SourceOf(name)) source->SetVolume(Vol);
}

// Looks the record up itself instead of using SourceOf, so an unknown name is logged as an error
// rather than as information. A record without a source reads false, unlogged.
bool GamePlayAudioManager::Playing(std::string_view name) {
    Sound* sound = FindSound(sounds, name);
    if (!sound) {
        engine::Log::Error("Playing: gameplay sound '{}' is not in the table", name);
        return false;
    }
    return sound->events && sound->events->isPlaying();
}

void GamePlayAudioManager::PlayInScene(std::string_view name) {
    if (GamePlayAudioManager* audio = instance.ptr()) audio->Play(name);
}

bool GamePlayAudioManager::PlayingInScene(std::string_view name) {
    GamePlayAudioManager* audio = instance.ptr();
    return audio && audio->Playing(name);
}

void GamePlayAudioManager::PauseGamePlayAudio() {
    GameInAppOpen = true;
    ForEachSource(RaceSounds::Theme, [](engine::AudioSource& source) { source.Pause(); });
}

void GamePlayAudioManager::PlayGamePlayAudio() {
    GameInAppOpen = false;
    ForEachSource({}, [](engine::AudioSource& source) { source.UnPause(); });
}

void GamePlayAudioManager::StopGamePlayAudio() {
    ForEachSource({}, [](engine::AudioSource& source) { source.Stop(); });
}

void GamePlayAudioManager::StopGamePlayAudioWithoutTheme() {
    ForEachSource(RaceSounds::Theme, [](engine::AudioSource& source) { source.Stop(); });
}

engine::AudioSource* GamePlayAudioManager::SourceOf(std::string_view name) {
    Sound* sound = FindSound(sounds, name);
    if (!sound) engine::Log::Info("gameplay sound '{}' is not in the table", name);
    // Also nullptr for a record that has no source yet; that case is not logged.
    return sound ? sound->events.get() : nullptr;
}
