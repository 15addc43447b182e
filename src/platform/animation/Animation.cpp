/*
 * Plays keyframed clips on the object's transform and, when a colour target is set, on a colour.
 * Each frame Update passes the elapsed time, scaled by the state's speed, to Advance, which moves
 * the clock, samples the curves into a pose and then fires the events the clock passed. The clock
 * counts on across loops, and the wrap mode turns it into a time inside the clip. Listeners may
 * change playback in the middle of a step, so plays_ is raised by Play, Stop and clip replacement;
 * FireEvents compares it after each listener, and a difference ends the whole update.
 */
#include "animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Time.h"
#include "services/Log.h"

namespace engine {

namespace {
// Passes of a short looping clip replayed event by event in one long frame, at most.
constexpr int kMaxPassesPerStep = 1000;

bool IsColor(AnimatedProperty p) {
    return p == AnimatedProperty::ColorR || p == AnimatedProperty::ColorG || p == AnimatedProperty::ColorB ||
           p == AnimatedProperty::ColorA;
}
}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The returns above leave only times strictly between the first and last key, so a later key
    // exists and has one before it. Where two inner keys share a time, the search lands past both,
    // and the curve jumps to the second one's value.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float span = b.time - a.time;
    return span > 0.0f ? Mathf::LerpUnclamped(a.value, b.value, (time - a.time) / span) : b.value;
}

// Looks only at each curve's last key, so the keys must already be sorted. An event after the last
// key makes the clip longer: keys up to 0.5 and an event at 0.8 give 0.8.
float AnimationClip::length() const {
    float length = 0.0f;
    for (const auto& c : curves)
        if (!c.keys.empty()) length = std::max(length, c.keys.back().time);
    for (const auto& e : events) length = std::max(length, e.time);
    return length;
}

// Members are initialised in the order they are declared: wrapMode is read before the clip is
// moved away, and length_ is measured on the stored clip. The length is not measured again later.
Animation::State::State(AnimationClip clip)
    : wrapMode(clip.wrapMode), clip_(std::move(clip)), length_(clip_.length()) {}

// Sorting comes first because the State constructor measures the length from the last keys. The
// sorts are stable, so keys or events with equal times keep their authored order.
void Animation::AddClip(AnimationClip newClip) {
    for (auto& curve : newClip.curves)
        std::stable_sort(curve.keys.begin(), curve.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    std::stable_sort(newClip.events.begin(), newClip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // The name has to be taken before newClip is moved into the state below.
    if (clip.empty()) clip = newClip.name;
    auto state = std::unique_ptr<State>(new State(std::move(newClip)));
    for (auto& existing : states_) {
        if (existing->name() == state->name()) {
            // Replacing destroys the old State, so pointers to it from operator[] dangle. The new
            // one starts disabled at time 0. Raising plays_ makes a FireEvents running on the old
            // state return without touching it again.
            existing = std::move(state);
            ++plays_;
            return;
        }
    }
    states_.push_back(std::move(state));
}

Animation::State* Animation::Find(std::string_view name) const {
    for (const auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool Animation::Play() {
    return Play(clip);
}

// An unknown name returns before anything changes, so the clip that was playing goes on.
bool Animation::Play(std::string_view name) {
    State* target = Find(name);
    if (!target) {
        Log::Error("Animation on '{}': no clip named '{}'", gameObject().name, name);
        return false;
    }
    for (auto& s : states_) {
        if (s.get() == target) continue;
        s->enabled_ = false;
        s->time = 0.0f;
    }
    if (!target->enabled_) {
        target->enabled_ = true;
        target->time = 0.0f;
    }
    // Counted even when the clip was already playing, so a Play call from a listener ends the
    // events left in that step.
    ++plays_;
    return true;
}

bool Animation::CrossFade(std::string_view name, float /*fadeSeconds*/) {
    return Play(name);
}

void Animation::Stop() {
    for (auto& s : states_) {
        s->enabled_ = false;
        s->time = 0.0f;
    }
    ++plays_;
}

void Animation::Stop(std::string_view name) {
    if (State* s = Find(name)) {
        s->enabled_ = false;
        s->time = 0.0f;
        ++plays_;
    }
}

// Leaves plays_ alone, so a listener that rewinds does not cut off the step's remaining events.
// The pose changes only when the clip is next sampled.
void Animation::Rewind(std::string_view name) {
    if (State* s = Find(name)) s->time = 0.0f;
}

bool Animation::IsPlaying(std::string_view name) const {
    const State* s = Find(name);
    return s && s->enabled_;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

Animation::State* Animation::operator[](std::string_view name) {
    return Find(name);
}

void Animation::SetColorTarget(std::function<Color()> get, std::function<void(const Color&)> set) {
    getColor_ = std::move(get);
    setColor_ = std::move(set);
}

void Animation::AddEventListener(std::string function, std::function<void()> listener) {
    listeners_.Add(std::move(function), std::move(listener));
}

void Animation::Start() {
    // A clip that was started before Start ran is left playing rather than replaced by the
    // default.
    if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

void Animation::Update() {
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // Goes by index because a listener may add a clip and make the vector reallocate.
    for (size_t i = 0; i < states_.size(); ++i) {
        State& s = *states_[i];
        // After false the state may have been destroyed by its listener, so the loop must end here
        // without using it.
        if (s.enabled_ && !Advance(s, dt * s.speed)) return;
    }
}

bool Animation::Advance(State& state, float seconds) {
    const float from = state.time;
    const float to = from + seconds;
    const float length = state.length_;
    // Stored before any listener runs, so a time set by a listener is not overwritten.
    state.time = to;
    float clipTime = 0.0f;
    bool ends = false;
    switch (state.wrapMode) {
        case WrapMode::Once:
            ends = to >= length;
            clipTime = std::clamp(to, 0.0f, length);
            break;
        case WrapMode::Loop:
            clipTime = Mathf::Repeat(to, length);
            break;
        case WrapMode::PingPong:
            clipTime = Mathf::PingPong(to, length);
            break;
        case WrapMode::ClampForever:
            clipTime = std::clamp(to, 0.0f, length);
            break;
    }
    // The pose is applied before the events, so listeners see the object as it is at the new time.
    Sample(state, clipTime);
    // A clip that ends now still owes the events at its very end.
    if (!FireEvents(state, from, ends ? std::nextafter(length, length + 1.0f) : to)) return false;
    // Reached only when no listener changed playback, so a clip started from an end event is not
    // undone here. The clock goes back to 0, but the object keeps the end pose just sampled.
    if (ends) {
        state.enabled_ = false;
        state.time = 0.0f;
    }
    return true;
}

bool Animation::FireEvents(const State& state, float from, float to) {
    const auto& events = state.clip_.events;
    if (events.empty() || to <= from) return true;
    const float length = state.length_;
    const bool repeats =
        length > 0.0f && (state.wrapMode == WrapMode::Loop || state.wrapMode == WrapMode::PingPong);
    const int first = repeats ? static_cast<int>(std::floor(from / length)) : 0;
    // Beyond the cap, the events of the remaining passes are dropped, since the next step starts
    // from the new clock.
    const int last =
        repeats ? std::min(static_cast<int>(std::floor(to / length)), first + kMaxPassesPerStep) : 0;
    const unsigned play = plays_;
    for (int pass = first; pass <= last; ++pass) {
        // Odd ping-pong passes run backwards, so their events come in reverse order.
        const bool backwards = state.wrapMode == WrapMode::PingPong && pass % 2 != 0;
        for (size_t k = 0; k < events.size(); ++k) {
            const AnimationEvent& e = events[backwards ? events.size() - 1 - k : k];
            // Places the event on the running clock. With length 2 and an event at 0.5, pass 1
            // puts it at 2.5 when looping, and at 3.5 when a ping-pong runs backwards.
            const float at = static_cast<float>(pass) * length + (backwards ? length - e.time : e.time);
            // The window includes from but not to, so an event exactly on a step boundary fires in
            // the later step and not twice.
            if (at < from || at >= to) continue;
            if (!listeners_.Fire(*this, e.function, [&] { return plays_ != play; })) return false;
        }
    }
    return true;
}

// Starts from the current transform, so properties without a curve keep their values. If two
// curves drive the same property, the later one wins.
void Animation::Sample(const State& state, float clipTime) {
    Transform& t = transform();
    Vector3 position = t.localPosition();
    Vector3 scale = t.localScale();
    float rotation = t.localEulerZ();
    bool hasColor = false;
    Color color;
    for (const auto& curve : state.clip_.curves) {
        if (IsColor(curve.property) && !hasColor) {
            if (!getColor_ || !setColor_) continue;  // no colour target: colour curves do nothing
            // The current colour is fetched once, at the first colour curve. Fetching it again
            // would discard the channels already written.
            hasColor = true;
            color = getColor_();
        }
        const float v = curve.Evaluate(clipTime);
        switch (curve.property) {
            case AnimatedProperty::LocalPositionX:
                position.x = v;
                break;
            case AnimatedProperty::LocalPositionY:
                position.y = v;
                break;
            case AnimatedProperty::RotationZ:
                rotation = v;
                break;
            case AnimatedProperty::ScaleX:
                scale.x = v;
                break;
            case AnimatedProperty::ScaleY:
                scale.y = v;
                break;
            case AnimatedProperty::ColorR:
                color.r = v;
                break;
            case AnimatedProperty::ColorG:
                color.g = v;
                break;
            case AnimatedProperty::ColorB:
                color.b = v;
                break;
            case AnimatedProperty::ColorA:
                color.a = v;
                break;
        }
    }
    t.SetLocalPosition(position);
    t.SetLocalScale(scale);
    t.SetLocalEulerZ(rotation);
    if (hasColor) setColor_(color);
}

}  // namespace engine
