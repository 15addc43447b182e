/*
 * Animates values over time: each factory builds a tween that reads a start value, scales the
 * change by an easing curve and writes the result back, then hands it to the driver of the current
 * Runtime. Once per frame the driver passes the frame time to Advance, which waits out the delay
 * and calls Goto; Goto works out the loop and its callbacks, and RenderAt applies the ease before
 * the virtual Render shows the value. A sequence is a tween whose Render calls Goto on its
 * children, so the driver must leave nested tweens alone. Killing or completing a tween only sets
 * flags; the driver drops it and calls Release at the end of its Update.
 */
#include "animation/Tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>

#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Time.h"
#include "services/Log.h"

namespace engine {

// --- Easing -------------------------------------------------------------------------------------

namespace {
// Four parabolas joined where each reaches 1. Since n1 equals d1 squared, the first arc ends at t
// = 1/d1 with the value 1; the second is centred on 1.5/d1 with half-width 0.5/d1, so it meets its
// neighbours at 0.25 + 0.75 = 1. Changing one constant alone breaks these joins.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}
}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    using std::cos, std::pow, std::sin, std::sqrt;
    constexpr float pi = Mathf::PI;
    constexpr float c1 = 1.70158f;  // Back overshoot
    constexpr float c2 = c1 * 1.525f;
    constexpr float c3 = c1 + 1.0f;
    constexpr float c4 = 2.0f * pi / 3.0f;  // Elastic period
    constexpr float c5 = 2.0f * pi / 4.5f;
    // The curves assume t in [0, 1]; outside it the Circ branches would take the square root of a
    // negative number.
    t = Mathf::Clamp01(t);
    const bool firstHalf = t < 0.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - cos(t * pi / 2.0f);
        case Ease::OutSine:
            return sin(t * pi / 2.0f);
        case Ease::InOutSine:
            return -(cos(pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return firstHalf ? 2.0f * t * t : 1.0f - pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - pow(1.0f - t, 3.0f);
        case Ease::InOutCubic:
            return firstHalf ? 4.0f * t * t * t : 1.0f - pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart:
            return pow(t, 4.0f);
        case Ease::OutQuart:
            return 1.0f - pow(1.0f - t, 4.0f);
        case Ease::InOutQuart:
            return firstHalf ? 8.0f * pow(t, 4.0f) : 1.0f - pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint:
            return pow(t, 5.0f);
        case Ease::OutQuint:
            return 1.0f - pow(1.0f - t, 5.0f);
        case Ease::InOutQuint:
            return firstHalf ? 16.0f * pow(t, 5.0f) : 1.0f - pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        case Ease::InExpo:
            // The formula gives 2^-10, about 0.001, at t = 0, so the end point is returned exactly
            // to keep a tween from jumping off its start value. The other Expo and Elastic cases
            // guard their ends for the same reason.
            return t == 0.0f ? 0.0f : pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t == 1.0f ? 1.0f : 1.0f - pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t == 0.0f || t == 1.0f) return t;
            return firstHalf ? pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                             : (2.0f - pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return firstHalf ? (1.0f - sqrt(1.0f - 4.0f * t * t)) / 2.0f
                             : (sqrt(1.0f - pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack:
            return 1.0f + c3 * pow(t - 1.0f, 3.0f) + c1 * pow(t - 1.0f, 2.0f);
        case Ease::InOutBack:
            return firstHalf
                       ? (pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                       : (pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
        case Ease::InElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return -pow(2.0f, 10.0f * t - 10.0f) * sin((t * 10.0f - 10.75f) * c4);
        case Ease::OutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return pow(2.0f, -10.0f * t) * sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        case Ease::InOutElastic:
            if (t == 0.0f || t == 1.0f) return t;
            return firstHalf
                       ? -(pow(2.0f, 20.0f * t - 10.0f) * sin((20.0f * t - 11.125f) * c5)) / 2.0f
                       : (pow(2.0f, -20.0f * t + 10.0f) * sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
        case Ease::InBounce:
            // The In and InOut forms reuse OutBounce by mirroring it. For InOutBounce both halves
            // meet at t = 0.5, where OutBounce(0) = 0 gives 0.5 from either side.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return firstHalf ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                             : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only for a value that is not one of the enumerators, which then behaves as Linear.
    return t;
}

// --- The per-runtime driver ---------------------------------------------------------------------

/// Owns the running top-level tweens of one Runtime. The Runtime's frame system holds the only
/// strong reference, so the manager (and every tween in it) goes with that Runtime and the next
/// Runtime gets a fresh one.
class TweenManager final {
public:
    /// The current runtime's manager, or nullptr when no tween was made in it yet.
    static TweenManager* Find() { return Installed().lock().get(); }

    /// The current runtime's manager, installed as a frame system on first use.
    static TweenManager& Get() {
        if (auto existing = Installed().lock()) return *existing;
        auto manager = std::make_shared<TweenManager>();
        Installed() = manager;
        Runtime::Current().AddFrameSystem([manager] { manager->Update(); });
        return *manager;
    }

    void Update() {
        // Iterates over a copy because a push_back from a callback could invalidate iterators into
        // tweens_. A tween made during this loop is therefore first advanced on the next Update,
        // and one killed by an earlier callback is caught by the IsActive check below.
        const auto running = tweens_;  // callbacks may start or kill tweens
        for (const auto& tween : running) {
            if (!tween->IsActive() || tween->nested_) continue;
            // Tested before the pause check, so a paused tween whose target has died is still
            // removed.
            if (!tween->TargetAlive()) {
                tween->killed_ = true;  // the target died: end without a word
                continue;
            }
            if (tween->paused_) continue;
            tween->Advance(tween->independent_ ? Time::unscaledDeltaTime() : Time::deltaTime());
        }
        // Removal waits until every callback of this frame has returned, so a tween that kills
        // itself from its own callback does not destroy the function it is running in.
        std::erase_if(tweens_, [](const Tween::Ptr& tween) {
            if (tween->nested_) return true;  // adopted by a sequence, which releases it
            if (tween->IsActive()) return false;
            tween->Release();
            return true;
        });
    }

    /// Calls `fn` on every running top-level tween targeting `target`; returns how many there were.
    template <class Fn>
    static int ForEachOf(const Object& target, Fn&& fn) {
        TweenManager* manager = Find();
        if (!manager) return 0;
        int count = 0;
        // Copied for the same reason as in Update: with completion requested, `fn` can run user
        // callbacks that start tweens. Tweens inside a sequence are skipped, so a child's target
        // does not make its sequence match.
        const auto running = manager->tweens_;
        for (const auto& tween : running) {
            if (!tween->IsActive() || tween->nested_ || !tween->hasTarget_ ||
                tween->target_.id() != target.id())
                continue;
            fn(*tween);
            ++count;
        }
        return count;
    }

    // Kept in the order of creation, which is also the update order: when two tweens write the
    // same property, the later one wins the frame. A tween adopted by a sequence stays listed
    // until the next Update removes it.
    std::vector<Tween::Ptr> tweens_;

private:
    static std::weak_ptr<TweenManager>& Installed() {
        static std::weak_ptr<TweenManager> installed;
        return installed;
    }
};

namespace {

/// Up to four channels of a tweened value (x, y, z or r, g, b, a).
using Values = std::array<float, 4>;

// Unused channels are zero at both start and end, so their change is zero and the same
// four-channel arithmetic serves every value type.
Values Pack(float v) {
    return {v, 0.0f, 0.0f, 0.0f};
}
Values Pack(Vector2 v) {
    return {v.x, v.y, 0.0f, 0.0f};
}
Values Pack(Vector3 v) {
    return {v.x, v.y, v.z, 0.0f};
}
Values Pack(Color c) {
    return {c.r, c.g, c.b, c.a};
}

template <class T>
T Unpack(const Values& v);
template <>
float Unpack<float>(const Values& v) {
    return v[0];
}
template <>
Vector2 Unpack<Vector2>(const Values& v) {
    return {v[0], v[1]};
}
template <>
Vector3 Unpack<Vector3>(const Values& v) {
    return {v[0], v[1], v[2]};
}
template <>
Color Unpack<Color>(const Values& v) {
    return {v[0], v[1], v[2], v[3]};
}

/// Offset of a punch at progress `t`: swings `vibrato` half-waves, decaying to zero at the end;
/// the swings past the start are scaled by `elasticity`.
float PunchOffset(float t, int vibrato, float elasticity) {
    // With vibrato 10 and elasticity 0.5, t = 0.05 is the first peak: sin(pi/2) = 1, giving 0.95.
    // At t = 0.15 the sine is -1, scaled to -0.5 and then by 0.85 to give -0.425. The factor 1 - t
    // makes the offset exactly zero at t = 1.
    float wave = std::sin(Mathf::PI * static_cast<float>(vibrato) * t);
    if (wave < 0.0f) wave *= elasticity;
    return (1.0f - t) * wave;
}

/// A tween of one value through a getter and setter: from its start to an end, or a punch.
class PropertyTween final : public Tween {
public:
    PropertyTween(std::function<Values()> getter, std::function<void(const Values&)> setter, float duration)
        : Tween(duration), get_(std::move(getter)), set_(std::move(setter)) {}

    void SetEnd(const Values& end) { end_ = end; }
    // Stores the punch as the change, which Startup then leaves alone. At least one half-swing is
    // forced, because a vibrato of zero would make the sine zero throughout.
    void SetPunch(const Values& punch, int vibrato, float elasticity) {
        punch_ = true;
        change_ = punch;
        vibrato_ = std::max(vibrato, 1);
        elasticity_ = Mathf::Clamp01(elasticity);
    }

private:
    void Startup() override {
        // Read at the first render rather than at construction, so a tween placed later in a
        // sequence starts from whatever the earlier ones left behind.
        start_ = get_();
        if (punch_) return;
        for (size_t i = 0; i < change_.size(); ++i) change_[i] = end_[i] - start_[i];
    }

    void Render(float eased, int pass) override {
        Values v = start_;
        // Incremental looping adds one whole change per finished loop: from 0 to 10, pass 2 at
        // eased 0.5 gives k = 2.5 and the value 25. A punch ignores the pass, as it ends where it
        // began. Each frame is computed from start_, so rounding does not build up.
        const float k = punch_
                            ? PunchOffset(eased, vibrato_, elasticity_)
                            : eased + (loopType_ == LoopType::Incremental ? static_cast<float>(pass) : 0.0f);
        for (size_t i = 0; i < v.size(); ++i) v[i] += change_[i] * k;
        set_(v);
    }

    // Callers may keep a handle long after the tween is over, so what the getter and setter
    // captured is dropped here rather than in the destructor. The tween cannot render again
    // afterwards, so this must run only once it has finished for good.
    void Release() override {
        Tween::Release();
        get_ = nullptr;
        set_ = nullptr;
    }

    std::function<Values()> get_;
    std::function<void(const Values&)> set_;
    Values start_{};
    Values end_{};
    Values change_{};
    bool punch_ = false;
    int vibrato_ = 10;
    float elasticity_ = 1.0f;
};

/// Hands a new tween to the current runtime's driver.
template <class T>
std::shared_ptr<T> Register(std::shared_ptr<T> tween) {
    // The tween joins the driver before the caller has chained any settings; this works because it
    // is not advanced until a later Update. Without a Runtime the handle is still returned, so
    // chained calls do not hit a null pointer.
    if (Runtime::Exists()) {
        TweenManager::Get().tweens_.push_back(tween);
    } else {
        Log::Error("tween made without an engine Runtime; it will never run");
    }
    return tween;
}

template <class T>
Tween::Ptr MakeTo(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    if (!getter || !setter) {
        Log::Error("Tween::To needs both a getter and a setter");
        // Returns a killed, unregistered tween instead of null, so a chain such as
        // To(...)->SetEase(...) still works while nothing ever runs.
        auto idle = std::make_shared<PropertyTween>([] { return Values{}; }, [](const Values&) {}, 0.0f);
        idle->Kill();
        return idle;
    }
    auto tween = std::make_shared<PropertyTween>(
        [get = std::move(getter)] { return Pack(get()); },
        [set = std::move(setter)](const Values& v) { set(Unpack<T>(v)); }, duration);
    tween->SetEnd(Pack(endValue));
    return Register(tween);
}

// Transform tweens capture the transform by pointer: a tween only reads or writes while its target
// (the transform's object) is alive.
std::shared_ptr<PropertyTween> ScaleTween(Transform& target, float duration) {
    Transform* t = &target;
    auto tween = std::make_shared<PropertyTween>(
        [t] { return Pack(t->localScale()); }, [t](const Values& v) { t->SetLocalScale(Unpack<Vector3>(v)); },
        duration);
    tween->SetTarget(target.gameObject());
    return tween;
}

std::shared_ptr<PropertyTween> PositionTween(Transform& target, float duration) {
    Transform* t = &target;
    auto tween = std::make_shared<PropertyTween>(
        [t] { return Pack(t->localPosition()); },
        [t](const Values& v) { t->SetLocalPosition(Unpack<Vector3>(v)); }, duration);
    tween->SetTarget(target.gameObject());
    return tween;
}

}  // namespace

// --- Tween --------------------------------------------------------------------------------------

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

Tween::~Tween() = default;

Tween::Ptr Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                     float duration) {
    return MakeTo<float>(std::move(getter), std::move(setter), endValue, duration);
}
Tween::Ptr Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                     float duration) {
    return MakeTo<Vector2>(std::move(getter), std::move(setter), endValue, duration);
}
Tween::Ptr Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                     float duration) {
    return MakeTo<Vector3>(std::move(getter), std::move(setter), endValue, duration);
}
Tween::Ptr Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue,
                     float duration) {
    return MakeTo<Color>(std::move(getter), std::move(setter), endValue, duration);
}

Tween::Ptr Tween::Scale(Transform& target, Vector3 endValue, float duration) {
    auto tween = ScaleTween(target, duration);
    tween->SetEnd(Pack(endValue));
    return Register(tween);
}

Tween::Ptr Tween::Scale(Transform& target, float endValue, float duration) {
    return Scale(target, Vector3{endValue, endValue, endValue}, duration);
}

Tween::Ptr Tween::LocalMove(Transform& target, Vector3 endValue, float duration) {
    auto tween = PositionTween(target, duration);
    tween->SetEnd(Pack(endValue));
    return Register(tween);
}

Tween::Ptr Tween::LocalRotateZ(Transform& target, float endDegrees, float duration) {
    Transform* t = &target;
    // The change is the plain difference of the two angles, with no wrapping to the shorter arc:
    // from a reading of 350 to an end of 10 it turns back through 340 degrees.
    auto tween = std::make_shared<PropertyTween>([t] { return Pack(t->localEulerZ()); },
                                                 [t](const Values& v) { t->SetLocalEulerZ(v[0]); }, duration);
    tween->SetTarget(target.gameObject());
    tween->SetEnd(Pack(endDegrees));
    return Register(tween);
}

Tween::Ptr Tween::PunchScale(Transform& target, Vector3 punch, float duration, int vibrato,
                             float elasticity) {
    auto tween = ScaleTween(target, duration);
    tween->SetPunch(Pack(punch), vibrato, elasticity);
    return Register(tween);
}

Tween::Ptr Tween::PunchPosition(Transform& target, Vector3 punch, float duration, int vibrato,
                                float elasticity) {
    auto tween = PositionTween(target, duration);
    tween->SetPunch(Pack(punch), vibrato, elasticity);
    return Register(tween);
}

std::shared_ptr<Sequence> Tween::Sequence() {
    // Uses new because the constructor is private and open to Tween as a friend, which make_shared
    // is not. The sequence is registered while still empty; if nothing is added before its first
    // Update, it has zero length, completes there and refuses later additions.
    return Register(std::shared_ptr<engine::Sequence>(new engine::Sequence()));
}

int Tween::Kill(const Object& target, bool complete) {
    return TweenManager::ForEachOf(target, [complete](Tween& tween) { tween.Kill(complete); });
}

// Tweens made from a Transform are tied to its game object, so the lookup has to use that object
// too.
int Tween::Kill(const Transform& target, bool complete) {
    return Kill(target.gameObject(), complete);
}

int Tween::KillAll(bool complete) {
    TweenManager* manager = TweenManager::Find();
    if (!manager) return 0;
    int count = 0;
    const auto running = manager->tweens_;
    for (const auto& tween : running) {
        if (!tween->IsActive() || tween->nested_) continue;
        tween->Kill(complete);
        ++count;
    }
    return count;
}

bool Tween::IsTweening(const Object& target) {
    return TweenManager::ForEachOf(target, [](Tween&) {}) > 0;
}

bool Tween::IsTweening(const Transform& target) {
    return IsTweening(target.gameObject());
}

Tween::Ptr Tween::SetEase(Ease ease) {
    ease_ = ease;
    return shared_from_this();
}

Tween::Ptr Tween::SetLoops(int loops, LoopType type) {
    // Any negative count means endless and is stored as -1; zero becomes one loop. Set this before
    // adding the tween to a sequence, which reserves room for the loops at that moment.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return shared_from_this();
}

Tween::Ptr Tween::SetDelay(float seconds) {
    // A sequence reads the delay once, when the tween is added, so changing it afterwards does not
    // move the child.
    delay_ = std::max(0.0f, seconds);
    return shared_from_this();
}

Tween::Ptr Tween::SetUpdate(bool independentOfTimeScale) {
    independent_ = independentOfTimeScale;
    return shared_from_this();
}

Tween::Ptr Tween::SetTarget(const Object& target) {
    // The const is cast away only to build the reference; the tween code reads just its id and
    // whether it is still alive. shared_from_this requires the tween to be owned by a shared
    // pointer already, so the setters cannot be called from a constructor.
    target_ = Ref<Object>(const_cast<Object*>(&target));
    hasTarget_ = true;
    return shared_from_this();
}

Tween::Ptr Tween::OnComplete(Callback callback) {
    onComplete_ = std::move(callback);
    return shared_from_this();
}

Tween::Ptr Tween::OnStepComplete(Callback callback) {
    onStepComplete_ = std::move(callback);
    return shared_from_this();
}

// Does nothing on an ended tween, so a second Kill cannot repeat OnComplete. Completing skips any
// remaining delay. A finite tween runs through its remaining loops, calling OnStepComplete for
// each, while an endless one calls OnComplete alone. With a dead target neither path renders or
// calls back.
void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        if (loops_ < 0) {
            // An endless tween completes at the end of the loop it is in.
            if (TargetAlive()) {
                EnsureStarted();
                // For a yoyo on an odd pass the end of the loop is the start value, so that is
                // where an endless yoyo killed on its way back comes to rest.
                RenderAt(completedLoops_, duration_);
                complete_ = true;
                RunCallback(onComplete_, "OnComplete");
            }
        } else {
            Goto(FullDuration());
        }
    }
    killed_ = true;
}

// The flag is read by the driver alone. A child of a sequence is moved through Goto, which does
// not look at it, so pausing a child has no effect while pausing the sequence stops all of them.
void Tween::Pause() {
    paused_ = true;
}
void Tween::Play() {
    paused_ = false;
}

float Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return static_cast<float>(duration_);
    return static_cast<float>(FullDuration());
}

double Tween::FullDuration() const {
    // Handled apart from the product so that a zero-length endless tween is also infinite instead
    // of coming out as a zero or negative length.
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return duration_ * loops_;
}

bool Tween::TargetAlive() const {
    return !hasTarget_ || static_cast<bool>(target_);
}

// Exceptions stop here because one that escaped would leave Update midway, skipping the remaining
// tweens of the frame and the removal of finished ones.
void Tween::RunCallback(const Callback& callback, const char* what) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Error("tween {} failed: {}", what, e.what());
    } catch (...) {
        Log::Error("tween {} failed with an unknown exception", what);
    }
}

void Tween::Release() {
    onComplete_ = nullptr;
    onStepComplete_ = nullptr;
}

void Tween::Advance(double seconds) {
    if (delayElapsed_ < delay_) {
        delayElapsed_ += seconds;
        if (delayElapsed_ < delay_) return;
        // Carries over the part of the frame that lies past the delay: with a delay of 0.5 and two
        // frames of 0.3, the second reaches 0.6 and starts the tween at 0.1 seconds. A sequence
        // child does not come through here; its delay is part of its start time.
        seconds = delayElapsed_ - delay_;
    }
    Goto(position_ + seconds);
}

void Tween::EnsureStarted() {
    if (started_) return;
    started_ = true;
    Startup();
}

void Tween::RenderAt(int pass, double localSeconds) {
    // A zero-length loop counts as finished, which avoids dividing by zero and shows the end
    // value.
    double x = duration_ > 0.0 ? localSeconds / duration_ : 1.0;
    // The flip comes before the easing, so the way back retraces the same curve. With 2-second
    // loops, 0.5 seconds into pass 1 gives x = 0.25, flipped to 0.75.
    if (loopType_ == LoopType::Yoyo && pass % 2 == 1) x = 1.0 - x;
    Render(Easing::Evaluate(ease_, static_cast<float>(x)), pass);
}

void Tween::Goto(double position) {
    if (killed_ || !TargetAlive()) return;
    EnsureStarted();
    position = std::clamp(position, 0.0, FullDuration());
    // A backward move is a silent jump: loop callbacks are not called, and the pass is recomputed
    // from the position. With three 1-second loops, going from 3.0 to 1.4 gives pass 1 at 0.4
    // seconds. Clearing complete_ lets the child run forward again, callbacks included.
    if (position < position_) {
        // Only a parent sequence moves a tween backwards (a yoyo, or a restart of its loop).
        complete_ = false;
        int pass = duration_ > 0.0 ? static_cast<int>(std::floor(position / duration_)) : 0;
        // At the very end of the last loop the division yields loops_, one past the last valid
        // pass.
        if (loops_ > 0) pass = std::min(pass, loops_ - 1);
        completedLoops_ = pass;
        position_ = position;
        RenderAt(pass, position - pass * duration_);
        return;
    }
    if (complete_) return;
    position_ = position;
    // Each turn finishes one loop, so a long frame crosses several without losing callbacks. With
    // three 1-second loops, moving from 0.8 to 2.3 shows the end of pass 0 and of pass 1, calling
    // OnStepComplete after each, then shows pass 2 at 0.3.
    while (true) {
        const int pass = completedLoops_;
        if (duration_ > 0.0 && position < (pass + 1) * duration_) {
            RenderAt(pass, position - pass * duration_);
            return;
        }
        // Shows the exact end of the loop before its callback runs, so the callback sees the final
        // value and not the one from the previous frame.
        RenderAt(pass, duration_);
        ++completedLoops_;
        RunCallback(onStepComplete_, "OnStepComplete");
        if (loops_ >= 0 && completedLoops_ >= loops_) {
            // Set before the callback, so a Kill from inside OnComplete finds the tween inactive
            // and returns.
            complete_ = true;
            RunCallback(onComplete_, "OnComplete");
            return;
        }
        // A zero-length endless tween loops once per frame; a callback may have ended it.
        if (duration_ <= 0.0 || killed_ || !TargetAlive()) return;
    }
}

// --- Sequence -----------------------------------------------------------------------------------

Sequence::Sequence() : Tween(0.0f) {
    // Linear keeps sequence time equal to child time; another ease bends the whole timeline,
    // children and callbacks alike.
    ease_ = Ease::Linear;
}

Sequence::Ptr Sequence::Self() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

// The null test must precede those that read the tween. A refused tween is not killed: if it was
// running on its own, it goes on doing so.
bool Sequence::CanAdd(const Tween::Ptr& tween, const char* what) const {
    const char* problem = nullptr;
    if (started_) {
        problem = "the sequence has already started";
    } else if (!tween) {
        problem = "no tween given";
    } else if (tween.get() == this) {
        problem = "a sequence cannot hold itself";
    } else if (tween->nested_) {
        problem = "the tween is already in a sequence";
    } else if (tween->started_) {
        problem = "the tween has already started";
    }
    if (problem) Log::Error("Sequence::{} ignored: {}", what, problem);
    return problem == nullptr;
}

// Example: in a sequence 1.0 long, appending a tween with delay 0.2 and two loops of 0.5 puts its
// start at 1.2 and extends the sequence to 2.2. The maximum is needed because a joined or inserted
// tween may end before the current end.
void Sequence::Place(double start, const Tween::Ptr& tween) {
    if (tween->loops_ < 0) {
        Log::Error("a tween in a sequence cannot loop forever; it plays once");
        tween->loops_ = 1;
    }
    tween->nested_ = true;
    const double begin = start + tween->delay_;
    items_.push_back({begin, tween, {}});
    duration_ = std::max(duration_, begin + tween->FullDuration());
}

Sequence::Ptr Sequence::Append(const Tween::Ptr& tween) {
    if (CanAdd(tween, "Append")) {
        // Taken before Place lengthens the sequence. It excludes the delay of the appended tween,
        // so a joined one starts from the same point plus its own delay.
        lastAppendStart_ = duration_;
        Place(duration_, tween);
    }
    return Self();
}

Sequence::Ptr Sequence::Join(const Tween::Ptr& tween) {
    if (CanAdd(tween, "Join")) Place(lastAppendStart_, tween);
    return Self();
}

Sequence::Ptr Sequence::Insert(float seconds, const Tween::Ptr& tween) {
    // Leaves the join point alone, so a following Join still lines up with the last appended
    // entry.
    if (CanAdd(tween, "Insert")) Place(std::max(0.0f, seconds), tween);
    return Self();
}

Sequence::Ptr Sequence::AppendInterval(float seconds) {
    if (started_) {
        Log::Error("Sequence::AppendInterval ignored: the sequence has already started");
    } else {
        lastAppendStart_ = duration_;
        duration_ += std::max(0.0f, seconds);
    }
    return Self();
}

Sequence::Ptr Sequence::AppendCallback(Callback callback) {
    if (started_) {
        Log::Error("Sequence::AppendCallback ignored: the sequence has already started");
    } else {
        lastAppendStart_ = duration_;
        // A callback is an item without a tween and has no length, so the next Append starts at
        // the same time.
        items_.push_back({duration_, nullptr, std::move(callback)});
    }
    return Self();
}

void Sequence::Render(float eased, int pass) {
    const double at = eased * duration_;
    double from = lastPosition_;
    if (pass != lastPass_) {
        // A new loop: a restart sweeps from before the start (so callbacks at 0 fire again); a
        // yoyo turn sweeps from the turning point, which the previous loop already handled.
        const bool yoyo = loopType_ == LoopType::Yoyo && pass > 0;
        const bool forwardPass = pass % 2 == 0;
        from = yoyo ? (forwardPass ? 0.0 : duration_) : -std::numeric_limits<double>::infinity();
        lastPass_ = pass;
    }
    // Updated before children and callbacks run, so the next Render sweeps on from this point.
    lastPosition_ = at;
    const bool forward = at >= from;
    const double lo = std::min(from, at);
    const double hi = std::max(from, at);
    const size_t count = items_.size();
    // Going backwards visits items in reverse, so where several children write the same property
    // the earliest added has the last word. A callback may kill the sequence, which stops the
    // sweep at once.
    for (size_t k = 0; k < count && !killed_; ++k) {
        const Item& item = items_[forward ? k : count - 1 - k];
        if (item.tween) {
            const double length = item.tween->FullDuration();
            // Selects children whose span touches the swept range, not just the current point. A
            // child spanning 0 to 0.2 is still reached by a sweep from 0.19 to 0.21, and the clamp
            // puts it exactly at 0.2, so it finishes and calls OnComplete.
            if (item.start <= hi && item.start + length >= lo)
                item.tween->Goto(std::clamp(at - item.start, 0.0, length));
        } else if (forward ? (from < item.start && item.start <= at)
                           : (at <= item.start && item.start < from)) {
            RunCallback(item.callback, "sequence callback");
        }
    }
}

// The driver has already let go of the children, so their release is up to the sequence. Clearing
// the items also breaks the ownership cycle formed when a callback captures the sequence's own
// handle.
void Sequence::Release() {
    for (const Item& item : items_)
        if (item.tween) item.tween->Release();
    items_.clear();
    Tween::Release();
}

}  // namespace engine
