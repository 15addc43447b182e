#pragma once
// The state of a skeletal-animation runtime in the style of the common one: a skeleton description
// (animation names with durations, skin names), an AnimationState with tracks and queues, and the
// SkeletonAnimation component that advances it on scaled time. There are no bones: the renderer
// draws the named look of the skeleton's pose (animation name and time) and skin.
//
//   auto entry = rider.state().SetAnimation(0, "wheelie", false);
//   entry->timeScale = 1.5f;
//   entry->Complete.push_back([](TrackEntry&) { ... });
//   rider.state().AddAnimation(0, "ride", true, 0.0f);
//
// Unknown animation or skin names are logged and ignored. Events are delivered after the state
// change that caused them (so a listener may set animations again): Start when an entry becomes
// current, End when it is replaced or cleared, Complete each time it reaches the end of its
// animation. Entry listeners run before the state's own; an entry's listeners are dropped after its
// End, so listeners may hold what they like.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace engine {

struct SkeletonAnimationInfo {
    std::string name;
    float duration = 0.0f;  // seconds
};

/// What a skeleton can do: its animations and skins. Shared by every skeleton made from it.
struct SkeletonData {
    std::string name;
    std::vector<SkeletonAnimationInfo> animations;
    /// Skin names; "default" is always valid.
    std::vector<std::string> skins;

    const SkeletonAnimationInfo* FindAnimation(std::string_view animation) const;
    bool HasSkin(std::string_view skin) const;
};

/// What the renderer shows: the last applied animation and the time into it, or the setup pose
/// (empty animation name).
struct SkeletonPose {
    std::string animation;
    float time = 0.0f;
};

class Skeleton final {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data = nullptr);

    const SkeletonData* data() const { return data_.get(); }
    const std::string& skinName() const { return skin_; }
    /// Switches skin; an unknown skin is logged and the current one kept. Returns whether it took.
    bool SetSkin(std::string_view skin);
    /// Back to the setup pose until the next animation is applied.
    void SetToSetupPose() { pose_ = {}; }
    const SkeletonPose& pose() const { return pose_; }
    void SetPose(SkeletonPose pose) { pose_ = std::move(pose); }

    /// Flip with -1; tint the whole skeleton with `color`.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    Color color;

private:
    std::shared_ptr<const SkeletonData> data_;
    std::string skin_ = "default";
    SkeletonPose pose_;
};

class TrackEntry;
using TrackEntryDelegate = std::function<void(TrackEntry&)>;

/// One animation playing (or queued) on a track. Held by shared pointer: safe to keep after it ended.
class TrackEntry final {
public:
    TrackEntry(int trackIndex, const SkeletonAnimationInfo& animation, bool loop);

    int trackIndex() const { return trackIndex_; }
    const std::string& animationName() const { return animation_; }
    float animationDuration() const { return duration_; }
    /// Times Complete fired: loops done, or 1 once a non-looping animation reached its end.
    int completeCount() const { return completeCount_; }
    /// The animation has played to its end at least once.
    bool IsComplete() const { return trackTime >= duration_; }
    /// Time into the animation: wrapped while looping, held at the end otherwise.
    float AnimationTime() const;

    bool loop;
    /// Seconds this entry has played, scaled by both time scales; grows past the duration.
    float trackTime = 0.0f;
    /// Playback rate of this entry (multiplies the state's).
    float timeScale = 1.0f;
    /// Seconds (of the previous entry's track time, or its own before it starts) before it plays.
    float delay = 0.0f;

    std::vector<TrackEntryDelegate> Start;
    std::vector<TrackEntryDelegate> End;
    std::vector<TrackEntryDelegate> Complete;

private:
    friend class AnimationState;
    int trackIndex_;
    std::string animation_;
    float duration_;
    int completeCount_ = 0;
};

class AnimationState final {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Plays `animation` on `trackIndex` now, ending the current entry and dropping the queue.
    /// Returns the new entry, or nullptr for an unknown animation or a bad track.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, std::string_view animation, bool loop);
    /// Queues `animation` after the track's last entry. `delay` > 0: seconds after that entry
    /// starts; <= 0: at that entry's end (the end of its current loop when looping) plus `delay`.
    std::shared_ptr<TrackEntry> AddAnimation(int trackIndex, std::string_view animation, bool loop,
                                             float delay);
    void ClearTrack(int trackIndex);
    void ClearTracks();
    /// The entry playing on `trackIndex`, or nullptr.
    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;

    /// Advances every track by `seconds` (times `timeScale` and each entry's own).
    void Update(float seconds);
    /// Poses `skeleton` from the highest track that has a playing entry.
    void Apply(Skeleton& skeleton) const;

    float timeScale = 1.0f;
    std::vector<TrackEntryDelegate> Start;
    std::vector<TrackEntryDelegate> End;
    std::vector<TrackEntryDelegate> Complete;

private:
    enum class EventType { Start, End, Complete };
    struct QueuedEvent {
        EventType type;
        std::shared_ptr<TrackEntry> entry;
    };

    std::shared_ptr<TrackEntry> Make(int trackIndex, std::string_view animation, bool loop);
    void SetCurrent(int trackIndex, std::shared_ptr<TrackEntry> entry);
    void QueueCompletes(const std::shared_ptr<TrackEntry>& entry, float from);
    void Queue(EventType type, const std::shared_ptr<TrackEntry>& entry);
    void Drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<TrackEntry>> tracks_;
    std::vector<std::deque<std::shared_ptr<TrackEntry>>> queues_;
    std::vector<QueuedEvent> events_;
    bool draining_ = false;
};

/// The component: a skeleton and its animation state, advanced in Update on scaled time.
class SkeletonAnimation final : public Behaviour {
public:
    /// (Re)builds the skeleton and state from `data`, with `skin` when given.
    void Initialize(std::shared_ptr<const SkeletonData> data, std::string_view skin = {});

    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }
    AnimationState& state() { return *state_; }

    /// Name of the animation on track 0, or empty.
    std::string AnimationName() const;
    /// Plays `name` on track 0 with `loop` (empty clears the track); the animation already playing
    /// there is left alone.
    void SetAnimationName(std::string_view name);

    void Update() override;

    /// Used by SetAnimationName.
    bool loop = true;
    /// Playback rate of the whole component.
    float timeScale = 1.0f;

private:
    Skeleton skeleton_;
    std::unique_ptr<AnimationState> state_ = std::make_unique<AnimationState>();
};

}  // namespace engine
