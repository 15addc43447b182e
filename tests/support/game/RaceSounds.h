#pragma once
// The race sound player for tests of level objects: every sound it knows is a steady clip 2 s long,
// so a sound played during a ride is still playing when the test looks.

#include <span>
#include <string>

#include "race/GamePlayAudioManager.h"

namespace testing_support {

/// A new root object "GamePlayAudioManager" with the race sound player for `names`.
GamePlayAudioManager& RaceSoundPlayer(std::span<const std::string> names);

}  // namespace testing_support
