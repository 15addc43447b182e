#pragma once
// Engine time, read like the common engines' `Time`: scaled and unscaled clocks, the time scale and
// the fixed physics step. Values belong to the running Runtime. Seconds throughout.

namespace engine {

class Time final {
public:
    /// Scaled seconds of the current frame (the fixed step length inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    /// Scaled seconds since start (advances in fixed steps inside FixedUpdate).
    static float time();
    static float unscaledTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float fixedTime();
    static float fixedDeltaTime();
    /// Not changed by the time scale: the game sets both itself (slow motion: 0.1 and 0.002).
    static void SetFixedDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static long frameCount();
    /// Longest scaled frame the loop will simulate (s); longer frames are cut to it.
    static float maximumDeltaTime();
    static bool inFixedTimeStep();
};

}  // namespace engine
