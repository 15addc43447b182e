#include "audio/AudioSynth.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <stdexcept>

namespace engine {
namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kMaxNesting = 4;  // mix inside mix inside ...: deeper is surely a mistake

size_t SampleCount(double seconds) {
    return static_cast<size_t>(std::llround(std::max(0.0, seconds) * kRate));
}

// Band-limited step correction (polyBLEP): takes the harsh aliasing off the square and saw edges.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

/// One sample of `wave` at `phase` (cycles, 0-1) advancing `dt` cycles per sample.
double Oscillator(Waveform wave, double phase, double dt) {
    switch (wave) {
        case Waveform::Sine:
            return std::sin(kTwoPi * phase);
        case Waveform::Saw:
            return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Waveform::Square:
            return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                   PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        case Waveform::Triangle:
            return 4.0 * std::abs(phase - 0.5) - 1.0;
    }
    return 0.0;
}

/// Envelope level at `t` seconds into a sound of `duration` seconds, before the gain.
double Shape(const Envelope& e, double t, double duration) {
    const double rise = e.attack > 0.0f ? std::min(1.0, t / e.attack) : 1.0;
    const double fall = e.decay > 0.0f ? std::clamp((duration - t) / e.decay, 0.0, 1.0) : 1.0;
    // Most of a sound is before its fall or on a straight one: no pow for those samples.
    if (fall >= 1.0 || e.curve == 1.0f) return rise * fall;
    return rise * std::pow(fall, e.curve);
}

/// Scales `samples` so that their peak is `peak` (silence stays silence).
void NormalisePeak(std::vector<float>& samples, double peak) {
    float highest = 0.0f;
    for (float s : samples) highest = std::max(highest, std::abs(s));
    if (highest <= 0.0f) return;
    const auto scale = static_cast<float>(peak / highest);
    for (float& s : samples) s *= scale;
}

/// xorshift32: tiny, fast and the same on every platform.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    /// Uniform in [-1, 1).
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }
    /// Uniform in [0, 1).
    double Unit() { return 0.5 * (Next() + 1.0); }

private:
    uint32_t state_;
};

/// One-pole low-pass coefficient for `cutoff` Hz.
double OnePole(double cutoff) {
    return 1.0 - std::exp(-kTwoPi * std::min(cutoff, kRate * 0.45) / kRate);
}

/// RBJ band-pass (0 dB peak), transposed direct form II so coefficients may change as it runs.
class BandPass {
public:
    void Tune(double frequency, double q) {
        const double w0 = kTwoPi * std::min(frequency, kRate * 0.45) / kRate;
        const double alpha = std::sin(w0) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2.0 * std::cos(w0) / a0;
        a2_ = (1.0 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = -a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

struct Formants {
    std::array<double, 3> hz;
};
Formants VowelFormants(char vowel) {
    switch (vowel) {
        case 'a':
            return {{800, 1200, 2500}};
        case 'e':
            return {{500, 1800, 2500}};
        case 'i':
            return {{300, 2200, 2900}};
        case 'o':
            return {{500, 850, 2500}};
        default:
            return {{350, 650, 2400}};  // 'u'
    }
}

[[noreturn]] void Fail(std::string message) {
    throw std::invalid_argument(std::move(message));
}

// Reads one recipe object field by field, checking types and ranges, and rejects fields it never read.
class RecipeReader {
public:
    RecipeReader(const Json& recipe, std::string path) : recipe_(recipe), path_(std::move(path)) {
        if (!recipe_.is_object()) Fail(fmt::format("{}: a recipe must be a JSON object", path_));
    }

    std::string Type() {
        const Json* v = Field("type");
        if (!v || !v->is_string()) Fail(fmt::format("{}: 'type' must be a string", path_));
        return v->get<std::string>();
    }

    float Number(const char* key, float fallback, double lo, double hi) {
        const Json* v = Field(key);
        if (!v) return fallback;
        if (!v->is_number()) Fail(fmt::format("{}: '{}' must be a number", path_, key));
        const double x = v->get<double>();
        if (!(x >= lo && x <= hi))
            Fail(fmt::format("{}: '{}' = {} is outside [{}, {}]", path_, key, x, lo, hi));
        return static_cast<float>(x);
    }

    Waveform Wave(Waveform fallback) {
        const Json* v = Field("wave");
        if (!v) return fallback;
        const std::string name = v->is_string() ? v->get<std::string>() : std::string();
        if (name == "sine") return Waveform::Sine;
        if (name == "square") return Waveform::Square;
        if (name == "saw") return Waveform::Saw;
        if (name == "triangle") return Waveform::Triangle;
        Fail(fmt::format("{}: 'wave' must be one of sine, square, saw, triangle", path_));
    }

    Envelope ReadEnvelope(Envelope e) {
        e.attack = Number("attack", e.attack, 0.0, AudioSynth::kMaxSeconds);
        e.decay = Number("decay", e.decay, 0.0, AudioSynth::kMaxSeconds);
        e.curve = Number("curve", e.curve, 0.1, 10.0);
        e.gain = Number("gain", e.gain, 0.0, 2.0);
        return e;
    }

    float Duration(float fallback) { return Number("duration", fallback, 0.001, AudioSynth::kMaxSeconds); }
    float Frequency(const char* key, float fallback) { return Number(key, fallback, 10.0, 20000.0); }

    const Json& Array(const char* key, size_t maxSize) {
        const Json* v = Field(key);
        if (!v || !v->is_array() || v->empty() || v->size() > maxSize)
            Fail(fmt::format("{}: '{}' must be an array of 1 to {} entries", path_, key, maxSize));
        return *v;
    }

    std::vector<float> Numbers(const char* key, double lo, double hi, std::vector<float> fallback) {
        if (!recipe_.contains(key)) return fallback;
        std::vector<float> out;
        for (const Json& x : Array(key, 64)) {
            if (!x.is_number() || !(x.get<double>() >= lo && x.get<double>() <= hi))
                Fail(fmt::format("{}: '{}' entries must be numbers in [{}, {}]", path_, key, lo, hi));
            out.push_back(x.get<float>());
        }
        return out;
    }

    std::string String(const char* key, std::string fallback) {
        const Json* v = Field(key);
        if (!v) return fallback;
        if (!v->is_string()) Fail(fmt::format("{}: '{}' must be a string", path_, key));
        return v->get<std::string>();
    }

    /// Throws when the recipe holds a field that was never asked for (a typo, or one of another type).
    void Finish() const {
        for (const auto& [key, value] : recipe_.items())
            if (!read_.count(key)) Fail(fmt::format("{}: unknown field '{}'", path_, key));
    }

    const std::string& path() const { return path_; }

private:
    const Json* Field(const char* key) {
        read_.insert(key);
        auto it = recipe_.find(key);
        return it == recipe_.end() ? nullptr : &*it;
    }

    const Json& recipe_;
    std::string path_;
    std::set<std::string, std::less<>> read_;
};

float NoteOf(const Json& note, const std::string& path) {
    if (note.is_number_integer() && note.get<int>() >= 0 && note.get<int>() <= 127)
        return static_cast<float>(440.0 * std::exp2((note.get<int>() - 69) / 12.0));
    if (note.is_string()) {
        try {
            return AudioSynth::NoteFrequency(note.get<std::string>());
        } catch (const std::invalid_argument& e) {
            Fail(fmt::format("{}: {}", path, e.what()));
        }
    }
    Fail(fmt::format("{}: a note must be a name like \"C#5\", a MIDI number 0-127, a chord array or \"-\"",
                     path));
}

std::vector<float> BuildSamples(const Json& recipe, const std::string& path, int depth);

std::vector<float> BuildMix(RecipeReader& r, int depth) {
    const Json& layers = r.Array("layers", 32);
    const float gain = r.Number("gain", 1.0f, 0.0, 2.0);
    r.Finish();
    std::vector<float> out;
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string where = fmt::format("{}.layers[{}]", r.path(), i);
        if (!layers[i].is_object()) Fail(fmt::format("{}: a layer must be a recipe object", where));
        Json layer = layers[i];
        double at = 0.0;
        if (auto it = layer.find("at"); it != layer.end()) {
            if (!it->is_number() ||
                !(it->get<double>() >= 0.0 && it->get<double>() < AudioSynth::kMaxSeconds))
                Fail(fmt::format("{}: 'at' must be a number of seconds in [0, {})", where,
                                 AudioSynth::kMaxSeconds));
            at = it->get<double>();
            layer.erase(it);
        }
        const std::vector<float> samples = BuildSamples(layer, where, depth + 1);
        const size_t offset = SampleCount(at);
        if (offset + samples.size() > SampleCount(AudioSynth::kMaxSeconds))
            Fail(fmt::format("{}: the mix would run past {} s", where, AudioSynth::kMaxSeconds));
        if (out.size() < offset + samples.size()) out.resize(offset + samples.size(), 0.0f);
        for (size_t k = 0; k < samples.size(); ++k) out[offset + k] += samples[k] * gain;
    }
    return out;
}

std::vector<float> BuildSamples(const Json& recipe, const std::string& path, int depth) {
    if (depth > kMaxNesting) Fail(fmt::format("{}: mixes nested deeper than {}", path, kMaxNesting));
    RecipeReader r(recipe, path);
    const std::string type = r.Type();
    if (type == "tone" || type == "sweep") {
        ToneDef def;
        def.wave = r.Wave(def.wave);
        if (type == "tone") {
            def.frequency = r.Frequency("frequency", def.frequency);
        } else {
            def.frequency = r.Frequency("from", 200.0f);
            def.endFrequency = r.Frequency("to", 900.0f);
        }
        def.duration = r.Duration(def.duration);
        def.envelope = r.ReadEnvelope(def.envelope);
        r.Finish();
        return AudioSynth::Tone(def);
    }
    if (type == "noise") {
        NoiseDef def;
        def.duration = r.Duration(def.duration);
        def.lowpass = r.Frequency("lowpass", def.lowpass);
        def.lowpassEnd = r.Number("lowpassEnd", def.lowpassEnd, 0.0, 20000.0);
        def.highpass = r.Number("highpass", def.highpass, 0.0, 20000.0);
        def.claps = r.Number("claps", def.claps, 0.0, 1000.0);
        def.seed = static_cast<uint32_t>(r.Number("seed", 1.0f, 0.0, 1.0e6));
        def.envelope = r.ReadEnvelope(def.envelope);
        r.Finish();
        return AudioSynth::Noise(def);
    }
    if (type == "hum") {
        HumDef def;
        def.frequency = r.Frequency("frequency", def.frequency);
        def.duration = r.Duration(def.duration);
        def.saw = r.Number("saw", def.saw, 0.0, 1.0);
        def.square = r.Number("square", def.square, 0.0, 1.0);
        def.harmonics = r.Numbers("harmonics", 0.0, 1.0, {});
        def.pulseRate = r.Number("pulseRate", def.pulseRate, 0.0, 1000.0);
        def.pulseDepth = r.Number("pulseDepth", def.pulseDepth, 0.0, 1.0);
        def.lowpass = r.Number("lowpass", def.lowpass, 0.0, 20000.0);
        def.gain = r.Number("gain", def.gain, 0.0, 2.0);
        r.Finish();
        return AudioSynth::Hum(def);
    }
    if (type == "jingle") {
        JingleDef def;
        def.wave = r.Wave(def.wave);
        for (const Json& slot : r.Array("notes", 512)) {
            std::vector<float> chord;
            if (slot.is_array()) {
                for (const Json& note : slot) chord.push_back(NoteOf(note, path));
            } else if (!(slot.is_null() || (slot.is_string() && slot.get<std::string>() == "-"))) {
                chord.push_back(NoteOf(slot, path));
            }
            def.notes.push_back(std::move(chord));
        }
        def.step = r.Number("step", def.step, 0.01, 5.0);
        def.noteLength = r.Number("noteLength", def.noteLength, 0.0, 10.0);
        def.envelope = r.ReadEnvelope(def.envelope);
        r.Finish();
        if (static_cast<double>(def.notes.size()) * def.step + def.noteLength > AudioSynth::kMaxSeconds)
            Fail(fmt::format("{}: the jingle would run past {} s", path, AudioSynth::kMaxSeconds));
        return AudioSynth::Jingle(def);
    }
    if (type == "voice") {
        VoiceDef def;
        def.duration = r.Duration(def.duration);
        def.pitch = r.Numbers("pitch", 40.0, 2000.0, def.pitch);
        def.vowels = r.String("vowels", def.vowels);
        if (def.vowels.empty() || def.vowels.find_first_not_of("aeiou") != std::string::npos)
            Fail(fmt::format("{}: 'vowels' must be letters from \"aeiou\"", path));
        def.syllables = static_cast<int>(r.Number("syllables", static_cast<float>(def.syllables), 1.0, 32.0));
        def.breath = r.Number("breath", def.breath, 0.0, 1.0);
        def.envelope = r.ReadEnvelope(def.envelope);
        r.Finish();
        return AudioSynth::Voice(def);
    }
    if (type == "mix") return BuildMix(r, depth);
    Fail(fmt::format("{}: unknown type '{}' (tone, sweep, noise, hum, jingle, voice, mix)", path, type));
}

}  // namespace

std::vector<float> AudioSynth::Tone(const ToneDef& def) {
    const size_t n = SampleCount(def.duration);
    std::vector<float> out(n);
    const double sweep = def.endFrequency > 0.0f ? std::log(def.endFrequency / def.frequency) : 0.0;
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double dt = def.frequency * std::exp(sweep * t / def.duration) / kRate;
        out[i] = static_cast<float>(def.envelope.gain * Shape(def.envelope, t, def.duration) *
                                    Oscillator(def.wave, phase, dt));
        phase = std::fmod(phase + dt, 1.0);
    }
    return out;
}

std::vector<float> AudioSynth::Noise(const NoiseDef& def) {
    const size_t n = SampleCount(def.duration);
    std::vector<float> out(n);
    NoiseSource noise(def.seed);
    const double glide = def.lowpassEnd > 0.0f ? std::log(def.lowpassEnd / def.lowpass) : 0.0;
    const double highCoefficient = def.highpass > 0.0f ? OnePole(def.highpass) : 0.0;
    const double clapChance = def.claps / kRate;
    const double clapFade = std::exp(-1.0 / (0.012 * kRate));  // each clap dies in about 12 ms
    double low1 = 0.0, low2 = 0.0, highState = 0.0, clap = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double x = noise.Next();
        if (clapChance > 0.0) {
            clap *= clapFade;
            if (noise.Unit() < clapChance) clap = std::max(clap, 0.5 + 0.5 * noise.Unit());
            x *= 0.15 + clap;  // bursts over a quiet wash: a crowd rather than a hiss
        }
        // Two one-pole stages: a 12 dB/octave slope, enough for a rumble to lose its hiss.
        const double low = OnePole(def.lowpass * std::exp(glide * t / def.duration));
        low1 += low * (x - low1);
        low2 += low * (low1 - low2);
        double y = low2;
        if (highCoefficient > 0.0) {
            highState += highCoefficient * (y - highState);
            y -= highState;
        }
        out[i] = static_cast<float>(y);
    }
    NormalisePeak(out, 1.0);
    for (size_t i = 0; i < n; ++i)
        out[i] *= static_cast<float>(def.envelope.gain *
                                     Shape(def.envelope, static_cast<double>(i) / kRate, def.duration));
    return out;
}

std::vector<float> AudioSynth::Hum(const HumDef& def) {
    const size_t n = std::max<size_t>(1, SampleCount(def.duration));
    // Whole cycles per loop for every component, computed in integers so the last sample runs
    // straight into the first.
    const auto cycles = std::max<long long>(1, std::llround(def.frequency * static_cast<double>(n) / kRate));
    const auto pulseCycles = std::llround(def.pulseRate * static_cast<double>(n) / kRate);
    const double dt = static_cast<double>(cycles) / static_cast<double>(n);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double phase =
            static_cast<double>((static_cast<long long>(i) * cycles) % static_cast<long long>(n)) /
            static_cast<double>(n);
        double v = def.saw * Oscillator(Waveform::Saw, phase, dt) +
                   def.square * Oscillator(Waveform::Square, phase, dt);
        for (size_t k = 0; k < def.harmonics.size(); ++k)
            v += def.harmonics[k] * std::sin(kTwoPi * std::fmod(phase * static_cast<double>(k + 1), 1.0));
        if (pulseCycles > 0) {
            const double throb = std::cos(kTwoPi * static_cast<double>(pulseCycles) * static_cast<double>(i) /
                                          static_cast<double>(n));
            v *= 1.0 - def.pulseDepth * (0.5 + 0.5 * throb);
        }
        out[i] = static_cast<float>(v);
    }
    if (def.lowpass > 0.0f) {
        // Run the filter round the loop twice and keep the second lap: its state at the seam is then
        // the steady state, so filtering does not break the loop.
        const double a = OnePole(def.lowpass);
        double state = 0.0;
        for (int lap = 0; lap < 2; ++lap)
            for (float& s : out) {
                state += a * (s - state);
                if (lap == 1) s = static_cast<float>(state);
            }
    }
    NormalisePeak(out, def.gain);
    return out;
}

std::vector<float> AudioSynth::Jingle(const JingleDef& def) {
    const double noteLength = def.noteLength > 0.0f ? def.noteLength : def.step;
    const double slots = static_cast<double>(def.notes.size());
    const size_t n = SampleCount(std::max(slots * def.step, (slots - 1.0) * def.step + noteLength));
    const size_t noteSamples = SampleCount(noteLength);
    std::vector<float> out(n, 0.0f);
    for (size_t slot = 0; slot < def.notes.size(); ++slot) {
        const auto& chord = def.notes[slot];
        if (chord.empty()) continue;
        const size_t start = SampleCount(static_cast<double>(slot) * def.step);
        const double voiceGain = 1.0 / std::sqrt(static_cast<double>(chord.size()));
        for (float hz : chord) {
            const double dt = hz / kRate;
            for (size_t i = 0; i < noteSamples && start + i < n; ++i) {
                const double t = static_cast<double>(i) / kRate;
                out[start + i] +=
                    static_cast<float>(voiceGain * Shape(def.envelope, t, noteLength) *
                                       Oscillator(def.wave, std::fmod(dt * static_cast<double>(i), 1.0), dt));
            }
        }
    }
    NormalisePeak(out, def.envelope.gain);
    return out;
}

std::vector<float> AudioSynth::Voice(const VoiceDef& def) {
    const size_t n = SampleCount(def.duration);
    std::vector<float> out(n);
    const double syllableSamples = static_cast<double>(n) / def.syllables;
    NoiseSource noise(0x5EED);
    std::array<BandPass, 3> filters;
    constexpr std::array<double, 3> kFormantGain{1.0, 0.6, 0.25};
    constexpr std::array<double, 3> kFormantQ{6.0, 9.0, 12.0};
    Formants formants = VowelFormants(def.vowels[0]);
    const double glide = 1.0 - std::exp(-1.0 / (0.03 * kRate));  // vowels blend over about 30 ms
    const double glideStep = 1.0 - std::pow(1.0 - glide, 32.0);  // the blend over one 32-sample step
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double syllables = static_cast<double>(i) / syllableSamples;
        const auto syllable =
            std::min(static_cast<size_t>(syllables), static_cast<size_t>(def.syllables) - 1);
        // 0-1 through the current syllable, kept in range so the syllable shape below never goes negative.
        const double within = std::clamp(syllables - static_cast<double>(syllable), 0.0, 1.0);

        // The pitch contour, with a slight vibrato so the buzz does not sound like an oscillator.
        const double along = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
        const double point = along * static_cast<double>(def.pitch.size() - 1);
        const size_t p0 = static_cast<size_t>(point);
        const size_t p1 = std::min(p0 + 1, def.pitch.size() - 1);
        const double hz =
            (def.pitch[p0] + (def.pitch[p1] - def.pitch[p0]) * (point - static_cast<double>(p0))) *
            (1.0 + 0.015 * std::sin(kTwoPi * 5.5 * t));
        const double dt = hz / kRate;
        const double buzz = Oscillator(Waveform::Saw, phase, dt);
        phase = std::fmod(phase + dt, 1.0);

        const Formants target = VowelFormants(def.vowels[syllable % def.vowels.size()]);
        if (i % 32 == 0) {
            for (size_t f = 0; f < 3; ++f) {
                formants.hz[f] += (target.hz[f] - formants.hz[f]) * glideStep;
                filters[f].Tune(formants.hz[f], kFormantQ[f]);
            }
        }
        double v = 0.0;
        for (size_t f = 0; f < 3; ++f) v += kFormantGain[f] * filters[f].Process(buzz);
        // A consonant-like puff of breath opens each syllable.
        v += def.breath * noise.Next() * std::max(0.0, 1.0 - within * 8.0);
        out[i] = static_cast<float>(v * std::sqrt(std::max(0.0, std::sin(std::numbers::pi * within))));
    }
    NormalisePeak(out, 1.0);
    for (size_t i = 0; i < n; ++i)
        out[i] *= static_cast<float>(def.envelope.gain *
                                     Shape(def.envelope, static_cast<double>(i) / kRate, def.duration));
    return out;
}

float AudioSynth::NoteFrequency(std::string_view note) {
    static constexpr std::array<int, 7> kSemitone{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    auto bad = [&] {
        return std::invalid_argument(fmt::format("'{}' is not a note name like \"C#5\"", note));
    };
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') throw bad();
    int semitone = kSemitone[static_cast<size_t>(note[0] - 'A')];
    size_t i = 1;
    if (note[i] == '#' || note[i] == 'b') semitone += note[i++] == '#' ? 1 : -1;
    const std::string_view octaveText = note.substr(i);
    if (octaveText != "-1" && (octaveText.size() != 1 || octaveText[0] < '0' || octaveText[0] > '9'))
        throw bad();
    const int octave = octaveText == "-1" ? -1 : octaveText[0] - '0';
    const int midi = 12 * (octave + 1) + semitone;
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

std::shared_ptr<const AudioClip> AudioSynth::Build(std::string name, const Json& recipe) {
    std::vector<float> samples = BuildSamples(recipe, name.empty() ? "recipe" : name, 0);
    // Layers may add up past full scale: bring the peak under 1 rather than clip.
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak > 0.98f) NormalisePeak(samples, 0.98);
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

}  // namespace engine
