/*
 * Reads and adjusts the clock owned by the current Runtime, narrowing its doubles to float.
 * Nothing is stored here, so a Runtime must exist before any call.
 */
#include "core/Time.h"

#include <algorithm>

#include "core/Runtime.h"

namespace engine {

namespace {
const Runtime::Clock& C() {
    return Runtime::Current().clock();
}
}  // namespace

float Time::deltaTime() {
    const auto& c = C();
    // Inside a fixed step this is the step length, so per-second code gives the same rate in
    // FixedUpdate.
    return static_cast<float>(c.inFixedStep ? c.fixedDeltaTime : c.deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(C().unscaledDeltaTime);
}
float Time::time() {
    const auto& c = C();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(C().fixedTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(C().fixedDeltaTime);
}
void Time::SetFixedDeltaTime(float seconds) {
    // Kept above zero, since a zero step would never use up the accumulator.
    Runtime::Current().clock().fixedDeltaTime = std::max(seconds, 0.0001f);
}
float Time::timeScale() {
    return static_cast<float>(C().timeScale);
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0: scaled time stops, never runs backwards.
    Runtime::Current().clock().timeScale = std::max(scale, 0.0f);
}
long Time::frameCount() {
    return C().frameCount;
}
float Time::maximumDeltaTime() {
    return static_cast<float>(C().maximumDeltaTime);
}
bool Time::inFixedTimeStep() {
    return C().inFixedStep;
}

}  // namespace engine
