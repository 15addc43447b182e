#pragma once
// How the level loader dresses the trigger zones and moving props of a level: the kinds and their
// params are listed in assets/levels/README.md ("Trigger-zone kinds", "Moving-prop kinds"). Zones and
// props that name another object by id get it from the loader's ids; the template's validation has
// checked those references.
//
// As for the breakables, a factory checks every parameter before it adds anything: a malformed one
// throws, the loader logs it naming the object, and the object keeps only its collider and tag.

#include <string_view>

#include "content/LevelLoader.h"

namespace content {

/// The animator states of a hidden path: closed until "openPath" plays, built and solid when it ends.
inline constexpr std::string_view kPathClosedState = "closed";
inline constexpr float kPathOpenSeconds = 0.8f;
/// The looping state a gear's animator plays while it turns (the animator is off while it idles).
inline constexpr std::string_view kGearTurnState = "Turn";

/// Registers the factories of the kinds above.
void RegisterMovingProps(LevelObjectFactories& factories);

}  // namespace content
