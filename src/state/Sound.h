#pragma once
// One named sound of a sound player's table (menu AudioManager, race GamePlayAudioManager), and the
// two table chores both players share: giving each record its audio source, and finding a record by
// name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"

struct Sound {
    std::string name;                               ///< the key callers pass, exact and case-sensitive
    std::shared_ptr<const engine::AudioClip> clip;  ///< the sound data
    bool loop = false;
    float volume = 1.0f;                      ///< 0-1 at creation
    float pitch = 1.0f;                       ///< rate factor at creation
    int priority = 128;                       ///< 0 most important, 256 least
    engine::Ref<engine::AudioSource> events;  ///< the record's source, made when its player is created
};

/// First record of `table` named exactly `name` (linear search, case-sensitive), or nullptr.
inline Sound* FindSound(std::vector<Sound>& table, std::string_view name) {
    for (Sound& sound : table)
        if (sound.name == name) return &sound;
    return nullptr;
}

/// Adds one audio source per record to `owner`, in table order, set from the record, and keeps it in
/// the record's `events`.
inline void AttachSources(std::vector<Sound>& table, engine::GameObject& owner) {
    for (Sound& sound : table) {
        auto& source = owner.AddComponent<engine::AudioSource>();
        source.SetClip(sound.clip);
        source.SetVolume(sound.volume);
        source.SetPitch(sound.pitch);
        source.SetPriority(sound.priority);
        source.SetLoop(sound.loop);
        sound.events = &source;
    }
}
