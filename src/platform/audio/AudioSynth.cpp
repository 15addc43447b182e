#include "audio/AudioSynth.h"

#include <spdlog/fmt/fmt.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "audio/AudioSystem.h"
#include "core/Services.h"
#include "services/Log.h"
#include "storage/JsonReader.h"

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

// Recipe reading. Every fault is reported at its JSON path and reading goes on, so one refusal names
// them all; nothing more is synthesised once a fault is found, as the clip will be refused anyway.

/// Member `key` of `recipe` into `out` when it is a number from `lo` to `hi`, compared as read
/// (a bound like 0.1 has no float).
void ReadNumber(const JsonNode& recipe, std::string_view key, float& out, double lo, double hi) {
    if (const auto field = recipe.Member(key, JsonNeed::Optional))
        if (const auto number = field->Double(lo, hi)) out = static_cast<float>(*number);
}

void ReadFrequency(const JsonNode& recipe, std::string_view key, float& out) {
    ReadNumber(recipe, key, out, 10.0, 20000.0);
}

void ReadDuration(const JsonNode& recipe, float& out) {
    ReadNumber(recipe, "duration", out, 0.001, AudioSynth::kMaxSeconds);
}

void ReadEnvelope(const JsonNode& recipe, Envelope& e) {
    ReadNumber(recipe, "attack", e.attack, 0.0, AudioSynth::kMaxSeconds);
    ReadNumber(recipe, "decay", e.decay, 0.0, AudioSynth::kMaxSeconds);
    ReadNumber(recipe, "curve", e.curve, 0.1, 10.0);
    ReadNumber(recipe, "gain", e.gain, 0.0, 2.0);
}

/// Member `key` of `recipe` into `out` when it is a list of 1 to 64 numbers from `lo` to `hi`.
void ReadNumbers(const JsonNode& recipe, std::string_view key, std::vector<float>& out, double lo,
                 double hi) {
    const auto field = recipe.Member(key, JsonNeed::Optional);
    if (!field || !field->IsArray(1, 64)) return;
    out.clear();
    field->Items([&](std::size_t, const JsonNode& item) {
        if (const auto number = item.Double(lo, hi)) out.push_back(static_cast<float>(*number));
    });
}

void ReadWave(const JsonNode& recipe, Waveform& out) {
    static constexpr std::pair<std::string_view, Waveform> kWaves[] = {{"sine", Waveform::Sine},
                                                                       {"square", Waveform::Square},
                                                                       {"saw", Waveform::Saw},
                                                                       {"triangle", Waveform::Triangle}};
    const auto field = recipe.Member("wave", JsonNeed::Optional);
    const auto name = field ? field->String(kMaxJsonFileBytes) : std::nullopt;
    if (!name) return;
    for (const auto& [waveName, wave] : kWaves) {
        if (*name == waveName) {
            out = wave;
            return;
        }
    }
    field->Fail(fmt::format("must be sine, square, saw or triangle, got \"{}\"", Excerpt(*name)));
}

/// Hz of one note: a name or a MIDI number.
std::optional<float> ReadNote(const JsonNode& note) {
    const Json& value = note.json();
    if (value.is_string()) {
        const auto& name = value.get_ref<const std::string&>();
        try {
            return AudioSynth::NoteFrequency(name);
        } catch (const std::invalid_argument&) {
            note.Fail(fmt::format("must be a note name like \"C#5\", got \"{}\"", Excerpt(name)));
            return std::nullopt;
        }
    }
    if (value.is_number()) {
        const auto midi = note.Int(0, 127);
        if (!midi) return std::nullopt;
        return static_cast<float>(440.0 * std::exp2((*midi - 69) / 12.0));
    }
    note.Fail("must be a note name like \"C#5\", a MIDI number 0-127, a chord array or \"-\"");
    return std::nullopt;
}

/// The slots of a jingle: a note, a chord array of notes, or a rest (null or "-").
void ReadNotes(const JsonNode& recipe, std::vector<std::vector<float>>& out) {
    const auto notes = recipe.Member("notes", JsonNeed::Required);
    if (!notes || !notes->IsArray(1, 512)) return;
    notes->Items([&](std::size_t, const JsonNode& slot) {
        std::vector<float> chord;
        auto add = [&](const JsonNode& note) {
            if (const auto hz = ReadNote(note)) chord.push_back(*hz);
        };
        const Json& value = slot.json();
        if (value.is_array())
            slot.Items([&](std::size_t, const JsonNode& note) { add(note); });
        else if (!(value.is_null() || (value.is_string() && value.get_ref<const std::string&>() == "-")))
            add(slot);
        out.push_back(std::move(chord));
    });
}

// Sample counts of each kind of sound: what the synthesis below makes, and all a length-only clip needs.
size_t Length(const ToneDef& def) {
    return SampleCount(def.duration);
}
size_t Length(const NoiseDef& def) {
    return SampleCount(def.duration);
}
size_t Length(const HumDef& def) {
    return std::max<size_t>(1, SampleCount(def.duration));
}
double NoteSeconds(const JingleDef& def) {
    return def.noteLength > 0.0f ? def.noteLength : def.step;
}
size_t Length(const JingleDef& def) {
    const double slots = static_cast<double>(def.notes.size());
    return SampleCount(std::max(slots * def.step, (slots - 1.0) * def.step + NoteSeconds(def)));
}
size_t Length(const VoiceDef& def) {
    return SampleCount(def.duration);
}

/// A recipe made into samples, or only measured (`samples` stays empty).
struct Synthesised {
    size_t length = 0;
    std::vector<float> samples;
};

/// `def`'s samples, or only their count, once the recipe has been read without a fault.
template <class Def>
Synthesised Make(const JsonReader& reader, const Def& def, AudioSynth::Output output,
                 std::vector<float> (*synthesise)(const Def&)) {
    if (!reader.ok()) return {};
    if (output == AudioSynth::Output::LengthOnly) return {Length(def), {}};
    std::vector<float> samples = synthesise(def);
    return {samples.size(), std::move(samples)};
}

Synthesised BuildSamples(const JsonReader& reader, const JsonNode& recipe, int depth,
                         AudioSynth::Output output);

// Every recipe may carry "at", its start in the mix it is a layer of.
Synthesised BuildMix(const JsonReader& reader, const JsonNode& recipe, int depth, AudioSynth::Output output) {
    recipe.IsObjectOf({"type", "at", "layers", "gain"});
    float gain = 1.0f;
    ReadNumber(recipe, "gain", gain, 0.0, 2.0);
    Synthesised out;
    const auto layers = recipe.Member("layers", JsonNeed::Required);
    if (!layers || !layers->IsArray(1, 32)) return out;
    layers->Items([&](std::size_t, const JsonNode& layer) {
        // Kept as read: the start sample is rounded from it. From 30 s on, a layer always runs past.
        double at = 0.0;
        if (const auto start = layer.Member("at", JsonNeed::Optional))
            at = start->Double(0.0, AudioSynth::kMaxSeconds).value_or(0.0);
        const Synthesised part = BuildSamples(reader, layer, depth + 1, output);
        if (!reader.ok()) return;
        const size_t offset = SampleCount(at);
        if (offset + part.length > SampleCount(AudioSynth::kMaxSeconds)) {
            layer.Fail(fmt::format("the mix would run past {} s", AudioSynth::kMaxSeconds));
            return;
        }
        out.length = std::max(out.length, offset + part.length);
        if (output == AudioSynth::Output::LengthOnly) return;
        if (out.samples.size() < out.length) out.samples.resize(out.length, 0.0f);
        for (size_t k = 0; k < part.samples.size(); ++k) out.samples[offset + k] += part.samples[k] * gain;
    });
    return out;
}

Synthesised BuildSamples(const JsonReader& reader, const JsonNode& recipe, int depth,
                         AudioSynth::Output output) {
    if (depth > kMaxNesting) {
        recipe.Fail(fmt::format("mixes nested deeper than {}", kMaxNesting));
        return {};
    }
    const auto typeField = recipe.IsObject() ? recipe.Member("type", JsonNeed::Required) : std::nullopt;
    const auto type = typeField ? typeField->String(kMaxJsonFileBytes) : std::nullopt;
    if (!type) return {};
    if (*type == "tone" || *type == "sweep") {
        ToneDef def;
        ReadWave(recipe, def.wave);
        if (*type == "tone") {
            recipe.IsObjectOf(
                {"type", "at", "wave", "frequency", "duration", "attack", "decay", "curve", "gain"});
            ReadFrequency(recipe, "frequency", def.frequency);
        } else {
            recipe.IsObjectOf(
                {"type", "at", "wave", "from", "to", "duration", "attack", "decay", "curve", "gain"});
            def.frequency = 200.0f;
            def.endFrequency = 900.0f;
            ReadFrequency(recipe, "from", def.frequency);
            ReadFrequency(recipe, "to", def.endFrequency);
        }
        ReadDuration(recipe, def.duration);
        ReadEnvelope(recipe, def.envelope);
        return Make(reader, def, output, &AudioSynth::Tone);
    }
    if (*type == "noise") {
        NoiseDef def;
        recipe.IsObjectOf({"type", "at", "duration", "lowpass", "lowpassEnd", "highpass", "claps", "seed",
                           "attack", "decay", "curve", "gain"});
        ReadDuration(recipe, def.duration);
        ReadFrequency(recipe, "lowpass", def.lowpass);
        ReadNumber(recipe, "lowpassEnd", def.lowpassEnd, 0.0, 20000.0);
        ReadNumber(recipe, "highpass", def.highpass, 0.0, 20000.0);
        ReadNumber(recipe, "claps", def.claps, 0.0, 1000.0);
        float seed = static_cast<float>(def.seed);
        ReadNumber(recipe, "seed", seed, 0.0, 1.0e6);
        def.seed = static_cast<uint32_t>(seed);
        ReadEnvelope(recipe, def.envelope);
        return Make(reader, def, output, &AudioSynth::Noise);
    }
    if (*type == "hum") {
        HumDef def;
        recipe.IsObjectOf({"type", "at", "frequency", "duration", "saw", "square", "harmonics", "pulseRate",
                           "pulseDepth", "lowpass", "gain"});
        ReadFrequency(recipe, "frequency", def.frequency);
        ReadDuration(recipe, def.duration);
        ReadNumber(recipe, "saw", def.saw, 0.0, 1.0);
        ReadNumber(recipe, "square", def.square, 0.0, 1.0);
        ReadNumbers(recipe, "harmonics", def.harmonics, 0.0, 1.0);
        ReadNumber(recipe, "pulseRate", def.pulseRate, 0.0, 1000.0);
        ReadNumber(recipe, "pulseDepth", def.pulseDepth, 0.0, 1.0);
        ReadNumber(recipe, "lowpass", def.lowpass, 0.0, 20000.0);
        ReadNumber(recipe, "gain", def.gain, 0.0, 2.0);
        return Make(reader, def, output, &AudioSynth::Hum);
    }
    if (*type == "jingle") {
        JingleDef def;
        recipe.IsObjectOf(
            {"type", "at", "wave", "notes", "step", "noteLength", "attack", "decay", "curve", "gain"});
        ReadWave(recipe, def.wave);
        ReadNotes(recipe, def.notes);
        ReadNumber(recipe, "step", def.step, 0.01, 5.0);
        ReadNumber(recipe, "noteLength", def.noteLength, 0.0, 10.0);
        ReadEnvelope(recipe, def.envelope);
        if (static_cast<double>(def.notes.size()) * def.step + def.noteLength > AudioSynth::kMaxSeconds)
            recipe.Fail(fmt::format("the jingle would run past {} s", AudioSynth::kMaxSeconds));
        return Make(reader, def, output, &AudioSynth::Jingle);
    }
    if (*type == "voice") {
        VoiceDef def;
        recipe.IsObjectOf({"type", "at", "duration", "pitch", "vowels", "syllables", "breath", "attack",
                           "decay", "curve", "gain"});
        ReadDuration(recipe, def.duration);
        ReadNumbers(recipe, "pitch", def.pitch, 40.0, 2000.0);
        if (const auto vowels = recipe.Member("vowels", JsonNeed::Optional)) {
            const auto text = vowels->String(kMaxJsonFileBytes);
            if (text && (text->empty() || text->find_first_not_of("aeiou") != std::string::npos))
                vowels->Fail("must be letters from \"aeiou\"");
            else if (text)
                def.vowels = *text;
        }
        float syllables = static_cast<float>(def.syllables);
        ReadNumber(recipe, "syllables", syllables, 1.0, 32.0);
        def.syllables = static_cast<int>(syllables);
        ReadNumber(recipe, "breath", def.breath, 0.0, 1.0);
        ReadEnvelope(recipe, def.envelope);
        return Make(reader, def, output, &AudioSynth::Voice);
    }
    if (*type == "mix") return BuildMix(reader, recipe, depth, output);
    typeField->Fail(
        fmt::format("must be tone, sweep, noise, hum, jingle, voice or mix, got \"{}\"", Excerpt(*type)));
    return {};
}

}  // namespace

std::vector<float> AudioSynth::Tone(const ToneDef& def) {
    const size_t n = Length(def);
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
    const size_t n = Length(def);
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
    const size_t n = Length(def);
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
    const double noteLength = NoteSeconds(def);
    const size_t n = Length(def);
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
    const size_t n = Length(def);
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

AudioSynth::Output AudioSynth::OutputForCurrentBackend() {
    return Services::Get<AudioSystem>().backend().needsSamples() ? Output::Samples : Output::LengthOnly;
}

std::shared_ptr<const AudioClip> AudioSynth::Build(std::string name, const Json& recipe, Output output) {
    JsonReader reader(recipe);
    const JsonNode root = reader.Root();
    // Every recipe may carry "at" for its place in a mix; one on its own is in none.
    if (const auto at = root.Member("at", JsonNeed::Optional)) at->Fail("unknown field");
    Synthesised made = BuildSamples(reader, root, 0, output);
    if (!reader.ok()) {
        std::string faults;
        for (const std::string& fault : reader.Messages()) faults += (faults.empty() ? "" : "; ") + fault;
        throw std::invalid_argument(faults);
    }
    if (output == Output::LengthOnly) return std::make_shared<const AudioClip>(std::move(name), made.length);
    std::vector<float>& samples = made.samples;
    // Layers may add up past full scale: bring the peak under 1 rather than clip.
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    if (peak > 0.98f) NormalisePeak(samples, 0.98);
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples));
}

}  // namespace engine
