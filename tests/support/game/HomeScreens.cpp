/*
 * Builds the sound player and the bare home controller that home screen tests need, and reads or
 * stops the sounds through AudioManager::instance. The two sound helpers do nothing without a
 * player, and skip table rows that have no source in `events`.
 */
#include "support/game/HomeScreens.h"

#include "core/GameObject.h"
#include "state/SoundNames.h"
#include "support/AudioFixture.h"
#include "ui/Canvas.h"

namespace testing_support {

AudioManager& MenuSoundPlayer() {
    constexpr double kSeconds = 2.0;
    std::vector<Sound> table;
    // Neither looping nor varied: each row gets the same settings, so tests tell sounds apart by
    // name alone.
    for (std::string_view name : MenuSounds::Named)
        table.push_back({std::string(name), SteadyClip(kSeconds), false, 1.0f, 1.0f, 128, {}});
    return engine::GameObject::Create("AudioManager").AddComponent<AudioManager>(std::move(table));
}

std::vector<std::string> PlayingMenuSounds() {
    std::vector<std::string> playing;
    if (!AudioManager::instance) return playing;
    for (const Sound& sound : AudioManager::instance->sounds)
        if (sound.events && sound.events->isPlaying()) playing.push_back(sound.name);
    return playing;
}

void StopMenuSounds() {
    if (!AudioManager::instance) return;
    for (const Sound& sound : AudioManager::instance->sounds)
        if (sound.events) sound.events->Stop();
}

MainManager& LoadingOnlyHome() {
    engine::GameObject& home = engine::GameObject::Create("Home");
    auto& manager = home.AddComponent<MainManager>();
    auto& loading = engine::GameObject::Create("Loading", &home.transform()).AddComponent<engine::Canvas>();
    // Starts hidden, so a test that sees it enabled knows the screen under test showed it.
    loading.SetEnabled(false);
    manager.loading = &loading;
    return manager;
}

}  // namespace testing_support
