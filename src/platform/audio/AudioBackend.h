#pragma once
// The sound output behind every AudioSource: one channel per source, addressed by SourceId, plus the
// listener's master volume and master pause. Two implementations: SilentAudioBackend (keeps the whole
// state and advances it with time; tests and headless runs) and SdlMixerAudioBackend (the same state,
// heard through SDL_mixer). Game code never calls a backend directly: it goes through AudioSource and
// AudioListener, which find the backend in AudioSystem. Main thread only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "audio/AudioClip.h"

namespace engine {

/// A channel of a backend; 0 is never issued. Valid only for the backend that issued it.
using SourceId = uint32_t;

/// Highest playback rate factor a source accepts; 0 freezes playback. Reverse play is not supported.
inline constexpr float kMaxPitch = 3.0f;

/// `value` limited to [lo, hi]; NaN reads as `lo`, so a bad computation can never reach the mixer.
inline float ClampFinite(float value, float lo, float hi) {
    return std::isnan(value) ? lo : std::clamp(value, lo, hi);
}

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// A new, stopped channel.
    virtual SourceId CreateSource() = 0;
    /// Stops and forgets the channel; unknown ids are ignored (as by every call below).
    virtual void DestroySource(SourceId id) = 0;

    /// Starts `clip` from its beginning. `volume` 0-1 and `pitch` 0-kMaxPitch are clamped. A null clip
    /// leaves the channel stopped.
    virtual void Play(SourceId id, std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                      float pitch) = 0;
    /// Holds a playing channel where it is; no effect when it is not playing.
    virtual void Pause(SourceId id) = 0;
    /// Continues a paused channel; no effect otherwise.
    virtual void Resume(SourceId id) = 0;
    /// Stops and rewinds to the start.
    virtual void Stop(SourceId id) = 0;
    virtual void SetVolume(SourceId id, float volume) = 0;
    /// Playback rate factor: 2 plays twice as fast and an octave up.
    virtual void SetPitch(SourceId id, float pitch) = 0;
    virtual void SetLoop(SourceId id, bool loop) = 0;

    /// Playing and not paused. Stays true while the master pause holds every channel.
    virtual bool IsPlaying(SourceId id) const = 0;
    virtual bool IsPaused(SourceId id) const = 0;
    /// Seconds into the clip (clip time, so at pitch 2 it runs twice as fast as real time); 0 when stopped.
    virtual double Position(SourceId id) const = 0;

    /// Listener volume 0-1 (clamped), multiplied into every channel.
    virtual void SetMasterVolume(float volume) = 0;
    virtual float masterVolume() const = 0;
    /// While set, no channel sounds or advances; each keeps its own playing or paused state.
    virtual void SetMasterPause(bool paused) = 0;
    virtual bool masterPaused() const = 0;

    /// Whether clips played here must carry their samples; when not (a backend that only keeps time),
    /// each clip's length is enough and sounds need not be synthesised.
    virtual bool needsSamples() const = 0;

    /// Moves every playing channel on by `realSeconds` of unscaled time x its pitch; a channel that is
    /// not looping stops (and rewinds) once its clip has run out. Called once per frame.
    virtual void Advance(double realSeconds) = 0;
};

}  // namespace engine
