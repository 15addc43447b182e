/*
 * Keeps one current entry and a queue of followers per track, and turns playback time into a
 * skeleton pose and listener calls. The component's Update scales the frame time, lets the state
 * move its entries and switch to queued ones, then copies one entry's animation and time into the
 * skeleton. State changes append events to a shared list, and Drain delivers them once the tracks
 * are consistent again. Tracks and queues are parallel vectors indexed by track number, which Make
 * grows together.
 */
#include "animation/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "core/Time.h"
#include "services/Log.h"

namespace engine {

namespace {
// Tracks are layers (body, then overlays such as a blink); a handful is plenty.
constexpr int kMaxTracks = 16;
// Loops of a very short animation reported in one long frame, at most.
constexpr int kMaxCompletesPerStep = 1000;

std::string_view SkeletonName(const SkeletonData* data) {
    return data ? std::string_view(data->name) : "(none)";
}

// Catching here lets the remaining listeners run and lets Drain reach the line that resets its
// draining flag; an escaping exception would leave that flag set and block later delivery.
void Call(const TrackEntryDelegate& listener, TrackEntry& entry, const char* what) {
    try {
        listener(entry);
    } catch (const std::exception& e) {
        Log::Error("skeleton {} listener for '{}' failed: {}", what, entry.animationName(), e.what());
    } catch (...) {
        Log::Error("skeleton {} listener for '{}' failed with an unknown exception", what,
                   entry.animationName());
    }
}
}  // namespace

// --- Data and skeleton --------------------------------------------------------------------------

const SkeletonAnimationInfo* SkeletonData::FindAnimation(std::string_view animation) const {
    // With duplicate names the first one wins. The result points into the vector, so it holds only
    // while that vector is unchanged; track entries copy the name and duration instead.
    for (const auto& a : animations)
        if (a.name == animation) return &a;
    return nullptr;
}

bool SkeletonData::HasSkin(std::string_view skin) const {
    return skin == "default" || std::find(skins.begin(), skins.end(), skin) != skins.end();
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

bool Skeleton::SetSkin(std::string_view skin) {
    // "default" is accepted even without data. On failure the current skin stays.
    if (skin != "default" && !(data_ && data_->HasSkin(skin))) {
        Log::Error("skeleton '{}' has no skin '{}'", SkeletonName(data_.get()), skin);
        return false;
    }
    skin_ = std::string(skin);
    return true;
}

// --- Track entries ------------------------------------------------------------------------------

TrackEntry::TrackEntry(int trackIndex, const SkeletonAnimationInfo& animation, bool loops)
    : loop(loops),
      trackIndex_(trackIndex),
      animation_(animation.name),
      duration_(std::max(0.0f, animation.duration)) {}

// With a duration of 2 and a track time of 5, a looping entry gives 1 and a non-looping one gives
// 2. The zero check keeps fmod from dividing by zero, which would yield NaN.
float TrackEntry::AnimationTime() const {
    if (duration_ <= 0.0f) return 0.0f;
    return loop ? std::fmod(trackTime, duration_) : std::min(trackTime, duration_);
}

// --- Animation state ----------------------------------------------------------------------------

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

std::shared_ptr<TrackEntry> AnimationState::Make(int trackIndex, std::string_view animation, bool loop) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        Log::Error("skeleton '{}': track {} is out of range 0-{}", SkeletonName(data_.get()), trackIndex,
                   kMaxTracks - 1);
        return nullptr;
    }
    const SkeletonAnimationInfo* info = data_ ? data_->FindAnimation(animation) : nullptr;
    if (!info) {
        Log::Error("skeleton '{}' has no animation '{}'", SkeletonName(data_.get()), animation);
        return nullptr;
    }
    const auto track = static_cast<size_t>(trackIndex);
    // Growing happens after both checks, so a rejected request changes nothing. It can move the
    // vectors' elements, so callers take references into them after Make returns.
    if (tracks_.size() <= track) {
        tracks_.resize(track + 1);
        queues_.resize(track + 1);
    }
    return std::make_shared<TrackEntry>(trackIndex, *info, loop);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, std::string_view animation,
                                                         bool loop) {
    auto entry = Make(trackIndex, animation, loop);
    if (!entry) return nullptr;
    // Queued entries dropped here were never current, so they get no End event.
    queues_[static_cast<size_t>(trackIndex)].clear();
    SetCurrent(trackIndex, entry);
    // Outside a listener, Start is delivered before the entry is returned, so a Start listener
    // added to it afterwards is not called for it. Inside a listener, delivery waits for the
    // running Drain.
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int trackIndex, std::string_view animation,
                                                         bool loop, float delay) {
    auto entry = Make(trackIndex, animation, loop);
    if (!entry) return nullptr;
    auto& queue = queues_[static_cast<size_t>(trackIndex)];
    const std::shared_ptr<TrackEntry> last =
        queue.empty() ? tracks_[static_cast<size_t>(trackIndex)] : queue.back();
    // On an empty track the entry becomes current at once and its Start event is queued, even if
    // its delay still has to run down.
    if (!last) {
        entry->delay = std::max(0.0f, delay);
        SetCurrent(trackIndex, entry);
        Drain();
        return entry;
    }
    if (delay <= 0.0f) {
        // Relative to the end of `last`: the end of its current loop, or of its animation.
        const float d = last->duration_;
        float end = last->trackTime;
        // For a duration of 2 and a track time of 5, a looping entry ends at 2 * (1 + 2) = 6, so a
        // delay of -0.5 gives a switch point of 5.5. A non-looping entry already past its end
        // gives its present time, so the switch comes on the next update.
        if (d > 0.0f)
            end = last->loop ? d * (1.0f + std::floor(last->trackTime / d)) : std::max(d, last->trackTime);
        delay = std::max(0.0f, delay + end);
    }
    entry->delay = delay;
    queue.push_back(entry);
    return entry;
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return;
    const auto track = static_cast<size_t>(trackIndex);
    queues_[track].clear();
    if (auto current = std::exchange(tracks_[track], nullptr)) Queue(EventType::End, current);
    Drain();
}

void AnimationState::ClearTracks() {
    const bool outer = !draining_;
    // Holding the flag makes each ClearTrack's Drain return at once, so listeners see all tracks
    // cleared. When called from a listener, the running Drain delivers the events.
    draining_ = true;  // one drain for all the tracks
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
    if (outer) {
        draining_ = false;
        Drain();
    }
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(trackIndex)];
}

void AnimationState::Update(float seconds) {
    const float delta = seconds * timeScale;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        const auto current = tracks_[i];
        if (!current) continue;
        float step = delta * current->timeScale;
        // The part of the step left after the wait is played: a delay of 0.5 and a step of 0.7
        // start the entry at 0.2.
        if (current->delay > 0.0f) {
            current->delay -= step;
            if (current->delay > 0.0f) continue;
            step = -current->delay;
            current->delay = 0.0f;
        }
        const float from = current->trackTime;
        current->trackTime += step;
        QueueCompletes(current, from);

        auto& queue = queues_[i];
        // At most one queued entry per track takes over in a call; another one already due waits
        // for the next call.
        if (queue.empty() || current->trackTime < queue.front()->delay) continue;
        auto next = queue.front();
        queue.pop_front();
        // The time `current` ran past the switch point carries over, in `next`'s own rate.
        const float over = current->trackTime - next->delay;
        // Until now the delay was the switch point on the previous entry's clock. Left positive,
        // it would be read as a wait before starting.
        next->delay = 0.0f;
        // Running 0.5 over at rate 2 is 0.25 of state time, so a next entry at rate 1 starts at
        // 0.25. A zero rate is handled apart to avoid the division.
        next->trackTime = current->timeScale == 0.0f ? 0.0f : over / current->timeScale * next->timeScale;
        SetCurrent(static_cast<int>(i), next);
        QueueCompletes(next, 0.0f);
    }
    // Delivery waits until the loop is done, because listeners may resize the tracks and queues it
    // refers to.
    Drain();
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // A finished non-looping entry still counts, covering lower tracks until replaced or cleared.
    // With no eligible entry the skeleton keeps its last pose.
    for (auto it = tracks_.rbegin(); it != tracks_.rend(); ++it) {
        const auto& entry = *it;
        if (!entry || entry->delay > 0.0f) continue;
        skeleton.SetPose({entry->animationName(), entry->AnimationTime()});
        return;
    }
}

void AnimationState::SetCurrent(int trackIndex, std::shared_ptr<TrackEntry> entry) {
    auto& slot = tracks_[static_cast<size_t>(trackIndex)];
    // End goes in before Start, yet both are delivered after the slot changes, so an End listener
    // already finds the new entry current.
    if (slot) Queue(EventType::End, slot);
    slot = std::move(entry);
    Queue(EventType::Start, slot);
}

void AnimationState::QueueCompletes(const std::shared_ptr<TrackEntry>& shared, float from) {
    TrackEntry& entry = *shared;
    const float to = entry.trackTime;
    if (to <= from) return;
    const float d = entry.duration_;
    int count = 0;
    // Without a duration there are no loops to count: a looping entry completes once per advancing
    // step, a non-looping one just once.
    if (d <= 0.0f) {
        count = entry.loop || entry.completeCount_ == 0 ? 1 : 0;
    } else if (entry.loop) {
        // Counts loop ends crossed: with a duration of 0.5, going from 0.9 to 1.6 gives 3 - 1 = 2.
        count = static_cast<int>(std::floor(to / d) - std::floor(from / d));
    } else {
        count = from < d && to >= d ? 1 : 0;
    }
    count = std::min(count, kMaxCompletesPerStep);
    for (int k = 0; k < count; ++k) {
        ++entry.completeCount_;
        Queue(EventType::Complete, shared);
    }
}

void AnimationState::Queue(EventType type, const std::shared_ptr<TrackEntry>& entry) {
    events_.push_back({type, entry});
}

void AnimationState::Drain() {
    if (draining_) return;
    draining_ = true;
    // Listeners may set or add animations; what they cause is appended and delivered in this loop.
    for (size_t k = 0; k < events_.size(); ++k) {
        // Copied, as are the listener lists below, because a listener may append events or change
        // those lists while they are being walked.
        const QueuedEvent event = events_[k];
        TrackEntry& entry = *event.entry;
        const char* what = "start";
        std::vector<TrackEntryDelegate> own = entry.Start;
        std::vector<TrackEntryDelegate> shared = Start;
        if (event.type == EventType::End) {
            what = "end";
            own = entry.End;
            shared = End;
        } else if (event.type == EventType::Complete) {
            what = "complete";
            own = entry.Complete;
            shared = Complete;
        }
        for (const auto& listener : own) Call(listener, entry, what);
        for (const auto& listener : shared) Call(listener, entry, what);
        if (event.type == EventType::End) {
            // Frees whatever the listeners captured, including a shared pointer to this entry,
            // which would otherwise keep it alive in a cycle.
            entry.Start.clear();
            entry.End.clear();
            entry.Complete.clear();
        }
    }
    events_.clear();
    draining_ = false;
}

// --- Component ----------------------------------------------------------------------------------

void SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data, std::string_view skin) {
    // Replacing both objects also resets flip, tint and pose, and drops the old tracks without End
    // events. An unknown skin leaves "default".
    skeleton_ = Skeleton(data);
    state_ = std::make_unique<AnimationState>(std::move(data));
    if (!skin.empty()) skeleton_.SetSkin(skin);
}

std::string SkeletonAnimation::AnimationName() const {
    const auto current = state_->GetCurrent(0);
    return current ? current->animationName() : std::string();
}

void SkeletonAnimation::SetAnimationName(std::string_view name) {
    if (name.empty()) {
        state_->ClearTrack(0);
        return;
    }
    const auto current = state_->GetCurrent(0);
    // Allows calling this every frame without restarting the animation. The playing entry keeps
    // its own loop setting and its queue.
    if (current && current->animationName() == name) return;
    state_->SetAnimation(0, name, loop);
}

void SkeletonAnimation::Update() {
    state_->Update(Time::deltaTime() * timeScale);
    // Applied after Update has delivered events, so an animation set by a listener shows in the
    // same frame.
    state_->Apply(skeleton_);
}

}  // namespace engine
