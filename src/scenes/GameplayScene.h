#pragma once
// The builder of a gameplay scene (build indices 3–8): the race sound player, the user interface with
// the result screens, the scrolling backgrounds, the race controller with the scene's level prefix
// and the player bike, and the camera rig, which starts the level loading before its first frame.
// It also registers the checkpoint gates' factory with the level loader and the pause menu's coins
// reward with the reward dispatch.

namespace content {

/// Builds gameplay scene `sceneIndex` (3 Campaign … 8 Challenge) into the current scene.
void BuildGameplayScene(int sceneIndex);

}  // namespace content
