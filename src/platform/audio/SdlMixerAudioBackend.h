#pragma once
// Sound through SDL_mixer. Each source gets its own mixer channel; a clip is rendered once per pitch
// step (1/64 of the playback rate) into a cached 16-bit stereo chunk, so the engine sound's pitch can
// change every frame for the cost of a cache look-up, plus a restart of the channel at the same
// position when the step changes. Positions, end times and every other state come from an inner
// SilentAudioBackend, so game logic sees exactly what it sees in tests.
//
// Pitches are heard between 1/4 and kMaxPitch; below 1/4 a channel falls silent (its position still
// advances at the requested rate). Only one SdlMixerAudioBackend can be open at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/SilentAudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerAudioBackend final : public AudioBackend {
public:
    /// Opens the audio device (44100 Hz, 16-bit stereo); nullptr when SDL2 or SDL2_mixer cannot be
    /// loaded, or SDL's audio or the mixer cannot be opened (the reason in `why`, when given), or when
    /// another SdlMixerAudioBackend is open (a logged error: that is a fault of the caller).
    static std::unique_ptr<SdlMixerAudioBackend> TryOpen(std::string* why = nullptr);
    /// TryOpen, falling back to a SilentAudioBackend with one line saying why: the game always gets
    /// a working backend, and a machine without a sound device is no fault.
    static std::unique_ptr<AudioBackend> OpenOrSilent();

    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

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
    bool IsPlaying(SourceId id) const override { return state_.IsPlaying(id); }
    bool IsPaused(SourceId id) const override { return state_.IsPaused(id); }
    double Position(SourceId id) const override { return state_.Position(id); }
    void SetMasterVolume(float volume) override;
    float masterVolume() const override { return state_.masterVolume(); }
    void SetMasterPause(bool paused) override;
    bool masterPaused() const override { return state_.masterPaused(); }
    bool needsSamples() const override { return true; }
    void Advance(double realSeconds) override;

    /// Rendered (clip, pitch step, loop) chunks held in the cache; for checking that small pitch
    /// changes reuse what is there.
    size_t cachedChunks() const { return cache_.size(); }

    /// Rate factor steps a pitch is rendered at (pitch 1 = kPitchSteps).
    static constexpr int kPitchSteps = 64;

private:
    struct Rendered;
    struct CacheKey {
        const AudioClip* clip;
        int step;
        bool loop;
        bool operator==(const CacheKey&) const = default;
    };
    struct CacheKeyHash {
        size_t operator()(const CacheKey& k) const;
    };
    struct CacheEntry {
        std::weak_ptr<const AudioClip> clip;  // tells a live entry from one whose clip was freed
        std::shared_ptr<Rendered> data;
        uint64_t lastUse = 0;
    };
    /// What one source's channel is doing in the mixer.
    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;      // handed to the mixer (playing or paused); owned
        std::shared_ptr<Rendered> data;  // the samples `chunk` points into...
        std::vector<int16_t> rotated;    // ...or these, for a loop restarted part-way
        CacheKey rendered{nullptr, 0, false};
    };

    SdlMixerAudioBackend();
    /// (Re)starts the channel at the book's position with the book's clip, pitch and loop.
    void Start(SourceId id, Voice& voice);
    /// Silences the channel and lets go of its chunk.
    void Halt(Voice& voice);
    /// Sounds a held channel again: resumes its chunk, or, when it was halted meanwhile, starts it
    /// afresh at the book's position.
    void Continue(SourceId id, Voice& voice);
    void ApplyVolume(SourceId id, const Voice& voice) const;
    /// Restarts a sounding channel whose clip, pitch step or loop no longer match what it plays; a
    /// paused one is halted instead and restarts when resumed.
    void Refresh(SourceId id);
    bool Audible(SourceId id) const;
    std::shared_ptr<Rendered> Render(const std::shared_ptr<const AudioClip>& clip, int step, bool loop);
    static int Step(float pitch);

    SilentAudioBackend state_;
    std::unordered_map<SourceId, Voice> voices_;
    std::vector<int> freeChannels_;
    int channelsAllocated_ = 0;
    int nextChannel_ = 0;
    std::unordered_map<CacheKey, CacheEntry, CacheKeyHash> cache_;
    size_t cacheBytes_ = 0;
    uint64_t useCounter_ = 0;
};

}  // namespace engine
