#pragma once
// The builder of a gameplay scene (build indices 3–8): the race sound player, the user interface, the
// scrolling backgrounds, the race controller with the scene's level prefix and the player bike, and
// the camera rig, which starts the level loading before its first frame.

namespace content {

/// Builds gameplay scene `sceneIndex` (3 Campaign … 8 Challenge) into the current scene.
void BuildGameplayScene(int sceneIndex);

}  // namespace content
