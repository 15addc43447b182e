/*
 * Computes what the silent backend's playing sources would sound like together and keeps running
 * totals: the peak, the samples at or past full scale and the samples mixed. Listen gathers the
 * audible sources with their gains, then sums them sample by sample through SampleAt. It reads the
 * backend without advancing it, so the caller has to step the backend between calls or the same
 * stretch is measured twice.
 */
#include "support/MixMeter.h"

#include <cmath>
#include <vector>

#include <spdlog/fmt/fmt.h>

namespace testing_support {

namespace {

/// The clip's sample at `seconds` in, read between samples as the mixer's resampling does; 0 past
/// the end of a one-shot.
float SampleAt(const engine::AudioClip& clip, double seconds, bool loop) {
    const std::vector<float>& samples = clip.samples();
    // Counted in samples, so rounding cannot read past the end.
    const double count = static_cast<double>(samples.size());
    double at = seconds * clip.sampleRate();
    // A loop wraps: position 250 in a 100-sample clip reads at 50. An empty clip skips fmod, whose
    // zero divisor would give NaN, and leaves at the next line.
    if (loop && count > 0.0) at = std::fmod(at, count);
    if (!(at < count)) return 0.0f;
    const auto i = static_cast<size_t>(at);
    // The last sample of a loop blends into the first, that of a one-shot into silence.
    const float next = i + 1 < samples.size() ? samples[i + 1] : (loop ? samples[0] : 0.0f);
    return samples[i] + (next - samples[i]) * static_cast<float>(at - static_cast<double>(i));
}

}  // namespace

void MixMeter::Listen(const engine::SilentAudioBackend& backend, double seconds) {
    if (backend.masterPaused() || !(seconds > 0.0)) return;
    const double wanted = seconds * engine::AudioClip::kSampleRate + carry_;
    const auto count = static_cast<size_t>(wanted);
    // Only whole samples are mixed: 735.6 wanted mixes 735 and carries 0.6 into the next call, so
    // short frames lose no time.
    carry_ = wanted - static_cast<double>(count);

    struct Channel {
        const engine::SilentAudioBackend::SourceState* state;
        float gain;
    };
    std::vector<Channel> sounding;
    for (engine::SourceId id : backend.ids()) {
        const auto* s = backend.Find(id);
        if (!s || s->phase != engine::SilentAudioBackend::Phase::Playing || !s->clip) continue;
        // SDL_mixer sets a channel's volume in 128 steps.
        const float gain = std::round(s->volume * backend.masterVolume() * 128.0f) / 128.0f;
        // A gain under half a step (1/256) has been rounded to 0 and drops out here.
        if (gain > 0.0f) sounding.push_back({s, gain});
    }
    for (size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / engine::AudioClip::kSampleRate;
        float mix = 0.0f;
        for (const Channel& c : sounding)
            mix += c.gain * SampleAt(*c.state->clip, c.state->position + t * c.state->pitch, c.state->loop);
        const float level = std::fabs(mix);
        if (level >= 1.0f) ++clipped_;
        // Only a strictly higher level rebuilds the list, so on a tie the earlier moment stays.
        // Shares keep their sign.
        if (level > peak_) {
            peak_ = level;
            peakSounds_.clear();
            for (const Channel& c : sounding) {
                const float share =
                    c.gain * SampleAt(*c.state->clip, c.state->position + t * c.state->pitch, c.state->loop);
                if (share == 0.0f) continue;
                peakSounds_ += fmt::format("{}{} {:.2f}", peakSounds_.empty() ? "" : " + ",
                                           c.state->clip->name(), share);
            }
        }
    }
    samples_ += count;
}

}  // namespace testing_support
