#pragma once
// A sound player component, read like the common engines' AudioSource: a clip with volume, pitch,
// loop, priority and mute, played, paused and stopped from game code. Playback runs on real time (a
// time scale of 0 does not stop it; the listener's pause does).
//
// Lifecycle: deactivating the object (or disabling the source) pauses a playing source and
// re-activating resumes it where it was; a `playOnAwake` source that was not paused that way starts
// from the beginning each time it becomes active. Destroying the source stops it.

#include <cstdint>
#include <memory>

#include "audio/AudioBackend.h"
#include "core/Component.h"

namespace engine {

class AudioSource final : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    /// Setting a different clip stops the source (play it again to hear the new one).
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float volume() const { return volume_; }
    /// 0-1, clamped (NaN reads as 0). Takes effect at once, also while playing.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    /// Playback rate factor 0-kMaxPitch, clamped; 2 is twice as fast and an octave up.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    /// 0 (most important) to 256 (least), default 128, clamped. Every source has its own mixer
    /// channel, so no source is ever cut off for another; the value is kept for the game to read.
    int priority() const { return priority_; }
    void SetPriority(int priority);
    bool mute() const { return mute_; }
    /// A muted source plays on silently (its position still advances).
    void SetMute(bool mute);

    /// Start playing from the beginning when the source becomes active (default off).
    bool playOnAwake = false;

    /// Plays the clip from its beginning (also when paused or playing). Ignored, with a log line, when
    /// there is no clip or the source is not active and enabled.
    void Play();
    /// Stops and rewinds.
    void Stop();
    /// Holds a playing source where it is.
    void Pause();
    /// Continues a paused source; a stopped one stays stopped.
    void UnPause();
    /// Playing and not paused (true also while the listener's master pause holds everything).
    bool isPlaying() const;
    /// Seconds into the clip; 0 when stopped.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// The current backend, with `id_` made a channel on it if it is not one already.
    AudioBackend& Channel();
    /// The backend, when this source has a channel on the current one; nullptr otherwise.
    AudioBackend* CurrentBackend() const;
    float EffectiveVolume() const { return mute_ ? 0.0f : volume_; }
    void Release();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    int priority_ = 128;
    bool mute_ = false;
    bool pausedByDisable_ = false;
    SourceId id_ = 0;
    uint64_t generation_ = 0;  // AudioSystem generation `id_` belongs to
};

}  // namespace engine
