/*
 * Tests the saved mode on waking and destroys its own object unless that is kMultiplayer.
 */
#include "race/LeaderBoardFinishCup.h"

#include "animation/SkeletonAnimation.h"
#include "core/Runtime.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"

void LeaderBoardFinishCup::Awake() {
    if (PrefKeys::Mode.Get() != GameModes::kMultiplayer) engine::Destroy(gameObject());
}
