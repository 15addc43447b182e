#pragma once
// The game's entry: parses the command line and runs the desktop window or the headless game.

namespace app {
int Main(int argc, char** argv);
}
