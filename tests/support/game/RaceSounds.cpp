/*
 * Gives each requested name a row with the same steady clip settings, in the order given, and
 * moves the table into a player on a new object.
 */
#include "support/game/RaceSounds.h"

#include <vector>

#include "core/GameObject.h"
#include "support/AudioFixture.h"

namespace testing_support {

GamePlayAudioManager& RaceSoundPlayer(std::span<const std::string> names) {
    constexpr double kSeconds = 2.0;
    std::vector<Sound> table;
    for (const std::string& name : names)
        table.push_back({name, SteadyClip(kSeconds), false, 1.0f, 1.0f, 128, {}});
    return engine::GameObject::Create("GamePlayAudioManager")
        .AddComponent<GamePlayAudioManager>(std::move(table));
}

}  // namespace testing_support
