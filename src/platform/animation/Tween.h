#pragma once
// A small tween library in the style of the common tweening libraries: tweens of transform scale,
// local position and rotation, of any float/vector/colour through a getter and setter, punches, the
// standard easings, loops and sequences.
//
//   Tween::Scale(panel.transform(), 1.0f, 0.25f)->SetEase(Ease::OutBack)->SetUpdate(true);
//   auto seq = Tween::Sequence();
//   seq->Append(Tween::LocalMove(t, {0, 40}, 0.2f))->AppendInterval(0.5f)->AppendCallback(done);
//
// Tweens are driven once per frame by a frame system the first tween installs in the current
// Runtime; they start on the frame after they are made and capture their start value then (after
// any delay). A tween whose target object is destroyed ends silently (no OnComplete). Callbacks run
// on the main thread inside the frame; an exception thrown by one is logged, not propagated.
// Handles are shared pointers: keeping one after the tween ended is safe, it just reads inactive.

#include <functional>
#include <memory>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"

namespace engine {

class Transform;
class Sequence;
class TweenManager;

/// The usual Penner easings, one family of curves per line.
// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on

namespace Easing {
/// Eased progress for `t` in [0, 1] (clamped). Every ease maps 0 to 0 and 1 to 1; Back and Elastic
/// overshoot in between.
float Evaluate(Ease ease, float t);
}  // namespace Easing

/// What a loop does at its end: start over, play backwards, or continue from where it ended.
enum class LoopType { Restart, Yoyo, Incremental };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Ptr = std::shared_ptr<Tween>;
    using Callback = std::function<void()>;

    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- Making tweens (each starts playing on the next frame) ---
    /// Tweens a value read through `getter` and written through `setter` to `endValue` in `duration`
    /// seconds. The getter and setter must stay valid while the tween lives: tie them to an object
    /// with SetTarget so the tween ends when that object is destroyed.
    static Ptr To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                  float duration);
    static Ptr To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                  float duration);
    static Ptr To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                  float duration);
    static Ptr To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                  float duration);
    /// Local scale to `endValue` (all three axes for the float form). Target: the transform's object.
    static Ptr Scale(Transform& target, Vector3 endValue, float duration);
    static Ptr Scale(Transform& target, float endValue, float duration);
    static Ptr LocalMove(Transform& target, Vector3 endValue, float duration);
    /// Local rotation about z to `endDegrees`, the long way if asked: 0 → 360 is one full turn.
    static Ptr LocalRotateZ(Transform& target, float endDegrees, float duration);
    /// Pushes the scale by `punch` and springs back to where it started, `vibrato` half-swings
    /// (at least 1) over `duration`; `elasticity` in [0, 1] is how far it swings past the start.
    static Ptr PunchScale(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
    static Ptr PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);
    /// An empty sequence; fill it before the next frame.
    static std::shared_ptr<engine::Sequence> Sequence();

    // --- Managing all tweens ---
    /// Kills every running tween whose target is `target` (completing them first when asked).
    /// Returns how many were killed.
    static int Kill(const Object& target, bool complete = false);
    static int Kill(const Transform& target, bool complete = false);
    static int KillAll(bool complete = false);
    /// Whether a running tween has `target` as its target.
    static bool IsTweening(const Object& target);
    static bool IsTweening(const Transform& target);

    // --- Settings (chainable; set them before the tween starts) ---
    /// OutQuad unless set (Linear for sequences), as the common tweening libraries default.
    Ptr SetEase(Ease ease);
    /// Plays `loops` times (-1: forever). Sequences play Incremental as Restart.
    Ptr SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds to wait before the first loop starts; not repeated between loops.
    Ptr SetDelay(float seconds);
    /// True: runs on unscaled time, so it moves while the game is paused at time scale 0.
    Ptr SetUpdate(bool independentOfTimeScale);
    /// Ties the tween to `target`: Kill(target) reaches it and it ends silently once the target dies.
    Ptr SetTarget(const Object& target);
    /// Called once when the last loop ends (or on Kill(true)); never when killed without completing.
    Ptr OnComplete(Callback callback);
    /// Called at the end of every loop, the last one included.
    Ptr OnStepComplete(Callback callback);

    // --- Control ---
    /// Stops the tween for good; with `complete` it first jumps to its end and calls OnComplete.
    void Kill(bool complete = false);
    void Pause();
    void Play();
    /// Not yet killed or completed.
    bool IsActive() const { return !killed_ && !complete_; }
    /// Active and not paused (a tween waiting out its delay is playing).
    bool IsPlaying() const { return IsActive() && !paused_; }
    bool IsComplete() const { return complete_; }
    int CompletedLoops() const { return completedLoops_; }
    /// Seconds of one loop, or of all loops (infinity when looping forever), without the delay.
    float Duration(bool includeLoops = true) const;

protected:
    explicit Tween(float duration);

    /// Reads start values; called once, at the first render.
    virtual void Startup() {}
    /// Shows the tween at eased progress `eased` of loop `pass` (0-based).
    virtual void Render(float eased, int pass) = 0;

    /// Moves the tween to `position` seconds into its loops (delay excluded) and shows it there,
    /// calling loop callbacks for boundaries crossed going forward.
    void Goto(double position);
    /// Seconds of all loops; a sequence child must not loop forever.
    double FullDuration() const;
    bool TargetAlive() const;
    static void RunCallback(const Callback& callback, const char* what);
    /// Drops callbacks and getters so what they captured is released once the tween is over.
    virtual void Release();

    double duration_;
    Ease ease_ = Ease::OutQuad;
    LoopType loopType_ = LoopType::Restart;
    int loops_ = 1;
    float delay_ = 0.0f;
    bool started_ = false;
    bool nested_ = false;  // driven by a sequence instead of the frame system

private:
    friend class TweenManager;
    friend class engine::Sequence;

    /// One frame of `seconds`: waits out the delay, then advances.
    void Advance(double seconds);
    void EnsureStarted();
    void RenderAt(int pass, double localSeconds);

    Ref<Object> target_;
    bool hasTarget_ = false;
    bool independent_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool complete_ = false;
    double delayElapsed_ = 0.0;
    double position_ = 0.0;
    int completedLoops_ = 0;
    Callback onComplete_;
    Callback onStepComplete_;
};

/// A timeline of tweens, intervals and callbacks, itself a tween (loops, ease, delay, update mode).
/// Children are driven by the sequence; add them before it starts and do not control them directly.
class Sequence final : public Tween {
public:
    using Ptr = std::shared_ptr<Sequence>;

    /// Adds `tween` after everything so far.
    Ptr Append(const Tween::Ptr& tween);
    /// Adds `tween` where the last appended tween, interval or callback starts, alongside it.
    Ptr Join(const Tween::Ptr& tween);
    /// Adds `tween` at `seconds` from the sequence start.
    Ptr Insert(float seconds, const Tween::Ptr& tween);
    Ptr AppendInterval(float seconds);
    Ptr AppendCallback(Callback callback);

private:
    friend class Tween;
    Sequence();

    struct Item {
        double start = 0.0;  // seconds from the sequence start, child delay included
        Tween::Ptr tween;
        Callback callback;
    };

    void Render(float eased, int pass) override;
    void Release() override;
    bool CanAdd(const Tween::Ptr& tween, const char* what) const;
    void Place(double start, const Tween::Ptr& tween);
    Ptr Self();

    std::vector<Item> items_;
    double lastAppendStart_ = 0.0;
    int lastPass_ = -1;
    double lastPosition_ = 0.0;
};

}  // namespace engine
