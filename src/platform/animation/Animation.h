#pragma once
// Legacy named clips, as the common engines' `Animation` component plays them: keyframed curves on
// the object's local position x/y, rotation z, scale x/y and a colour (through a setter the owner
// supplies, e.g. an Image's colour), with wrap modes and events. One clip plays at a time.
//
//   AnimationClip pulse{"Pulse", WrapMode::PingPong,
//                       {{AnimatedProperty::ScaleX, {{0, 1}, {0.5f, 1.2f}}}, ...}};
//   anim.AddClip(pulse);
//   anim.Play("Pulse");
//   anim["Pulse"]->speed = 2.0f;

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "animation/AnimationEventListeners.h"
#include "core/Component.h"
#include "core/Math.h"

namespace engine {

/// What happens at a clip's end: stop (Once), start over, play back and forth, or hold the last
/// frame while still counting as playing (ClampForever).
enum class WrapMode { Once, Loop, PingPong, ClampForever };

enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    RotationZ,
    ScaleX,
    ScaleY,
    ColorR,
    ColorG,
    ColorB,
    ColorA
};

/// `time` in seconds from the clip start.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

/// Linear between keys; the first and last values hold before and after them.
struct AnimationCurve {
    AnimatedProperty property = AnimatedProperty::LocalPositionX;
    std::vector<Keyframe> keys;  // kept sorted by time (AddClip sorts them)
    float Evaluate(float time) const;
};

/// Calls the listeners named `function` when playback passes `time` seconds, once per pass.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
};

struct AnimationClip {
    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;
    /// Seconds: the latest key or event.
    float length() const;
};

class Animation final : public Behaviour {
public:
    /// Playback of one clip, reached through `animation["name"]`.
    class State final {
    public:
        const std::string& name() const { return clip_.name; }
        const AnimationClip& clip() const { return clip_; }
        float length() const { return length_; }
        /// Playing (Play turns it on; Stop or the end of a Once clip turns it off).
        bool enabled() const { return enabled_; }
        /// `time` over the clip length; may pass 1 while looping.
        float normalizedTime() const { return length_ > 0.0f ? time / length_ : 0.0f; }
        void SetNormalizedTime(float value) { time = value * length_; }

        /// Playback rate (1 = authored speed).
        float speed = 1.0f;
        /// Seconds since the clip started, counting every loop.
        float time = 0.0f;
        WrapMode wrapMode = WrapMode::Once;

    private:
        friend class Animation;
        explicit State(AnimationClip clip);
        AnimationClip clip_;
        float length_ = 0.0f;
        bool enabled_ = false;
    };

    /// Adds (or replaces) a clip; the first one added becomes the default `clip` if none is set.
    void AddClip(AnimationClip clip);
    int GetClipCount() const { return static_cast<int>(states_.size()); }

    /// Plays the default clip.
    bool Play();
    /// Plays clip `name`, stopping the others. A clip already playing keeps its time; one that is
    /// not starts from 0. An unknown name is logged and returns false.
    bool Play(std::string_view name);
    /// Same as Play: clips are not blended.
    bool CrossFade(std::string_view name, float fadeSeconds = 0.3f);
    /// Stops every clip and rewinds it (the object keeps its last sampled pose).
    void Stop();
    void Stop(std::string_view name);
    /// Back to time 0 without changing whether the clip plays.
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    /// The state of clip `name`, or nullptr when there is no such clip.
    State* operator[](std::string_view name);

    /// Where colour curves write: `get` reads the current colour (channels a clip does not animate
    /// keep their value), `set` writes it. Both must stay valid while this component lives, so
    /// capture a Ref (not a pointer) to the owner of the colour.
    void SetColorTarget(std::function<Color()> get, std::function<void(const Color&)> set);

    void AddEventListener(std::string function, std::function<void()> listener);

    void Start() override;
    void Update() override;

    /// Default clip name (played by Play() and on start with playAutomatically).
    std::string clip;
    bool playAutomatically = true;
    /// True: plays on unscaled time (menus at time scale 0); false: scaled time.
    bool useUnscaledTime = false;

private:
    State* Find(std::string_view name) const;
    /// Moves `state` on by `seconds` of playback and applies the pose; false when the state changed
    /// under an event listener.
    bool Advance(State& state, float seconds);
    bool FireEvents(const State& state, float from, float to);
    void Sample(const State& state, float clipTime);

    std::vector<std::unique_ptr<State>> states_;  // stable addresses for operator[]
    std::function<Color()> getColor_;
    std::function<void(const Color&)> setColor_;
    AnimationEventListeners listeners_;
    unsigned plays_ = 0;  // counts Play/Stop calls, so a listener that changes playback is noticed
};

}  // namespace engine
