#pragma once
// A sound held in memory: mono float samples at a fixed rate. Clips are immutable once built and are
// shared (std::shared_ptr<const AudioClip>) between every source that plays them. A backend that only
// keeps time (the silent one) is given clips that carry their length and no samples.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class AudioClip final {
public:
    /// The rate every synthesised clip uses and the mixer runs at (samples per second).
    static constexpr int kSampleRate = 44100;

    /// `samples` are mono, nominally within [-1, 1]; `sampleRate` in samples per second (> 0).
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);
    /// A clip `sampleCount` samples long that carries no samples.
    AudioClip(std::string name, size_t sampleCount, int sampleRate = kSampleRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    /// Empty for a clip that carries only its length.
    const std::vector<float>& samples() const { return samples_; }
    size_t sampleCount() const { return sampleCount_; }
    /// Duration in seconds at pitch 1.
    float length() const { return static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_); }

private:
    std::string name_;
    std::vector<float> samples_;
    size_t sampleCount_;
    int sampleRate_;
};

}  // namespace engine
