#pragma once
// What a mixer would put out, measured from the silent backend's book: after each frame, every
// sounding channel's clip from its position on, at its pitch and at its volume times the listener's,
// summed as SDL_mixer sums its channels (a 16-bit mixer clips whatever reaches full scale). Tests of
// whole races read the peak and how many samples clipped.

#include <cstddef>
#include <string>

#include "audio/SilentAudioBackend.h"

namespace testing_support {

class MixMeter final {
public:
    /// Mixes the next `seconds` of what `backend`'s channels play, as they stand now.
    void Listen(const engine::SilentAudioBackend& backend, double seconds);

    /// Highest magnitude of the mix so far (1 is full scale).
    float peak() const { return peak_; }
    /// Mixed samples at or beyond full scale.
    size_t clipped() const { return clipped_; }
    size_t samples() const { return samples_; }
    /// The sounds at the peak with their share of it ("BikeEngine 0.62 + Theme 0.19").
    const std::string& peakSounds() const { return peakSounds_; }

private:
    double carry_ = 0.0;  // the part of a sample left over from the last interval
    float peak_ = 0.0f;
    size_t clipped_ = 0;
    size_t samples_ = 0;
    std::string peakSounds_;
};

}  // namespace testing_support
