#pragma once
// Parts for tests of the home screens: the menu sound player, where every menu sound is a steady clip
// 2 s long (so a sound a press played is still playing when the test looks), and a bare home
// controller.

#include <string>
#include <vector>

#include "home/MainManager.h"
#include "race/AudioManager.h"

namespace testing_support {

/// A new root object "AudioManager" with the menu sound player for every name of MenuSounds::Named.
AudioManager& MenuSoundPlayer();

/// The menu sounds playing now, in table order; empty without a player.
std::vector<std::string> PlayingMenuSounds();

/// Stops every menu sound, so the next press's sounds stand alone.
void StopMenuSounds();

/// A new root object "Home" with a home controller that holds only its loading canvas (hidden), for
/// the screens that show it as they launch a race.
MainManager& LoadingOnlyHome();

}  // namespace testing_support
