#pragma once
// The desktop front end: a 1280x720 window that plays the game from the loading scene (or straight
// into a race with --autostart), drawn by Renderer, driven by Input, with sound through SDL_mixer.
// Frames follow the display (vsync, or a delay to about 60 frames a second); the engine frame gets
// the real time that passed, capped so a stall does not become a leap. Losing focus or being
// minimised pauses the game (Runtime::SetFocus). Without a display it falls back to the headless run.
// SDL2 and its companions are loaded when the window starts; without one of them it does not start.

#include "app/RunOptions.h"

namespace app {

/// Window size (pixels).
inline constexpr int kWindowWidth = 1280;
inline constexpr int kWindowHeight = 720;
/// Longest real time one frame hands the engine (s).
inline constexpr double kMaxFrameSeconds = 0.1;
/// Exit status of a window run that could not load the libraries a window needs (said on stderr).
inline constexpr int kWindowLibrariesStatus = 7;

/// Runs the game in a window until it is closed, the game quits, or the options' limit is reached;
/// returns the process exit status.
int RunDesktop(const RunOptions& options);

}  // namespace app
