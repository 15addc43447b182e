#pragma once
// A backend that makes no sound but keeps every channel's state and moves it on with time exactly as
// a real mixer would. Tests read that state; SdlMixerAudioBackend keeps one as its book of record so
// that game logic sees the same positions and end times whether or not a sound card is there.

#include <unordered_map>
#include <vector>

#include "audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
public:
    enum class Phase { Stopped, Playing, Paused };
    /// What the clips played here carry. Their lengths are all the backend needs; a test listening to
    /// the mix through the channels' state wants their samples as well, so they are kept by default.
    /// A run nobody can hear (headless, no sound device) asks for lengths only and skips synthesis.
    enum class Clips { WithSamples, LengthsOnly };

    explicit SilentAudioBackend(Clips clips = Clips::WithSamples) : clips_(clips) {}

    /// Everything known about one channel.
    struct SourceState {
        std::shared_ptr<const AudioClip> clip;
        bool loop = false;
        float volume = 1.0f;  ///< 0-1, before the master volume
        float pitch = 1.0f;   ///< 0-kMaxPitch
        Phase phase = Phase::Stopped;
        double position = 0.0;  ///< seconds into the clip
    };

    SourceId CreateSource() override;
    void DestroySource(SourceId id) override;
    void Play(SourceId id, std::shared_ptr<const AudioClip> clip, bool loop, float volume,
              float pitch) override;
    void Pause(SourceId id) override;
    void Resume(SourceId id) override;
    void Stop(SourceId id) override;
    void SetVolume(SourceId id, float volume) override;
    void SetPitch(SourceId id, float pitch) override;
    void SetLoop(SourceId id, bool loop) override;
    bool IsPlaying(SourceId id) const override;
    bool IsPaused(SourceId id) const override;
    double Position(SourceId id) const override;
    void SetMasterVolume(float volume) override;
    float masterVolume() const override { return masterVolume_; }
    void SetMasterPause(bool paused) override { masterPaused_ = paused; }
    bool masterPaused() const override { return masterPaused_; }
    bool needsSamples() const override { return clips_ == Clips::WithSamples; }
    void Advance(double realSeconds) override;

    /// The channel's state, or nullptr for an id this backend does not know.
    const SourceState* Find(SourceId id) const;
    /// Channels created and not yet destroyed, in the order they were created.
    std::vector<SourceId> ids() const;

private:
    SourceState* Lookup(SourceId id);

    Clips clips_;
    std::unordered_map<SourceId, SourceState> sources_;
    SourceId nextId_ = 1;
    float masterVolume_ = 1.0f;
    bool masterPaused_ = false;
};

}  // namespace engine
