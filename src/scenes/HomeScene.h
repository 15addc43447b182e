#pragma once
// The home scene (build index 2): the main menu and every panel reached from it, the pop-ups, the
// banner frames, the loading cover and the first entry's ad cover.

namespace content {

/// Builds the home scene into the scene being loaded.
void BuildHomeScene();

}  // namespace content
