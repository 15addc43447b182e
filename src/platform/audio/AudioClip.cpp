/*
 * Both constructors end in the length-only one, so every clip passes the same rate check.
 */
#include "audio/AudioClip.h"

#include <stdexcept>
#include <utility>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : AudioClip(std::move(name), samples.size(), sampleRate) {
    // Moved only here, after the delegated constructor has taken the count from samples.size().
    samples_ = std::move(samples);
}

AudioClip::AudioClip(std::string name, size_t sampleCount, int sampleRate)
    : name_(std::move(name)), sampleCount_(sampleCount), sampleRate_(sampleRate) {
    if (sampleRate_ <= 0)
        throw std::invalid_argument("audio clip '" + name_ + "' needs a positive sample rate");
}

}  // namespace engine
