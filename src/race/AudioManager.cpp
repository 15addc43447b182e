/*
 * Plays and pauses sounds by name through one shared player. Awake() claims the shared instance,
 * attaches audio sources to the table's records and loads the saved switches; the static calls
 * then forward to that instance.
 */
#include "race/AudioManager.h"

#include <utility>

#include "core/Runtime.h"
#include "services/Log.h"
#include "storage/PlayerPrefs.h"

AudioManager::AudioManager(std::vector<::Sound> table) : sounds(std::move(table)) {}

void AudioManager::Awake() {
    // A duplicate returns before it attaches sources or reloads the switches, leaving the first
    // player's state alone.
    if (instance && instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    AttachSources(sounds, gameObject());
    // The settings panel stores 0 for on and 1 for off; a first launch has neither key.
    Sound = engine::PlayerPrefs::GetInt("Sound", 0) == 0;
    Music = engine::PlayerPrefs::GetInt("MainSound", 0) == 0;
}

void AudioManager::Play(std::string_view name) {
    if (auto* source = SourceOf(name)) source->Play();
}

void AudioManager::PlayIfPresent(std::string_view name) {
    if (instance) instance->Play(name);
}

void AudioManager::StopIfPresent(std::string_view name) {
    if (instance) instance->Stop(name);
}

void AudioManager::Stop(std::string_view name) {
    if (auto* source = SourceOf(name)) source->Pause();
}

engine::AudioSource* AudioManager::SourceOf(std::string_view name) {
    ::Sound* sound = FindSound(sounds, name);
    if (!sound) engine::Log::Info("menu sound '{}' is not in the table", name);
    // Null for an unknown name or a record without a source; Play() and Stop() then do nothing.
    return sound ? sound->events.get() : nullptr;
}
