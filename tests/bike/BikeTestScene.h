#pragma once
// A gameplay scene cut down to what the player bike needs: the HUD and notice board it reads, a
// terrain chain tagged "Ground", and the player bike template. Shared by the bike's tests.

#include <functional>
#include <vector>

#include "core/GameObject.h"
#include "core/Math.h"

class Bike_Controller;

namespace bike_test {

/// Ground heights y(x) sampled every `step` units from `fromX` to `toX`, as a terrain chain tagged
/// "Ground" (listed right to left, so its solid side is below the surface).
engine::GameObject& MakeGround(const std::function<float(float)>& height, float fromX, float toX,
                               float step = 1.0f);

/// The HUD (GamePlay) and the notice board (LevelManager), registered as the scene's.
void MakeHudAndNoticeBoard();

/// The player bike template at `position`; returns its controller (registered once Start ran).
Bike_Controller& SpawnBike(engine::Vector3 position);

}  // namespace bike_test
