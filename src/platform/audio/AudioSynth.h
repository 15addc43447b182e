#pragma once
// Sound synthesis for the game's effects and music: nothing is recorded, every clip is built from a
// few building blocks (tones, sweeps, filtered noise, a looping engine hum, note sequences and a buzzy
// announcer "voice") described by a small JSON recipe. Deterministic: the same recipe always gives
// the same samples (noise is seeded).
//
// Recipe format: a JSON object with "type" and that type's fields. Absent fields take the defaults of
// the matching *Def below; an unknown field is an error, so a typo cannot pass silently. Times in
// seconds, frequencies in Hz. `gain` is the block's peak amplitude (0-2; the finished clip is limited
// to a peak below 1). Fields shared by tone, sweep, noise, jingle and voice: "attack", "decay",
// "curve", "gain" (see Envelope).
//
//   {"type": "tone",   "wave": "sine|square|saw|triangle", "frequency": 440, "duration": 0.2}
//   {"type": "sweep",  "wave": "saw", "from": 200, "to": 900, "duration": 0.4}
//   {"type": "noise",  "duration": 0.5, "lowpass": 8000, "lowpassEnd": 200, "highpass": 0, "claps": 0,
//                      "seed": 1}
//   {"type": "hum",    "frequency": 60, "duration": 0.5, "saw": 0.6, "square": 0.4, "harmonics": [0.3],
//                      "pulseRate": 0, "pulseDepth": 0, "lowpass": 0, "gain": 0.6}
//   {"type": "jingle", "wave": "square", "notes": ["C5", "E5", ["C5", "G5"], "-", 72], "step": 0.12,
//                      "noteLength": 0.12}           // a note: name, MIDI number, chord array, "-" rest
//   {"type": "voice",  "duration": 0.8, "pitch": [160, 220, 140], "vowels": "aeo", "syllables": 3,
//                      "breath": 0.1}
//   {"type": "mix",    "layers": [{"type": "tone", ..., "at": 0.1}, ...], "gain": 1}   // "at": start, s

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioClip.h"
#include "storage/Json.h"

namespace engine {

enum class Waveform { Sine, Square, Saw, Triangle };

/// Loudness over one sound or note: a linear rise, a hold, then a fall to silence at the very end.
struct Envelope {
    float attack = 0.005f;  ///< rise from silence, s
    float decay = 0.05f;    ///< fall to silence over the last `decay` s (the whole sound: percussive)
    float curve = 1.0f;     ///< exponent of the fall: 1 linear, 3 dies away quickly
    float gain = 0.8f;      ///< peak amplitude
};

/// A steady tone, or an exponential sweep when `endFrequency` > 0.
struct ToneDef {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;   ///< Hz at the start
    float endFrequency = 0.0f;  ///< Hz at the end; 0 keeps `frequency`
    float duration = 0.2f;      ///< s
    Envelope envelope;
};

/// Filtered white noise: explosions (low, falling cutoff), crashes, wood knocks, whooshes, applause.
struct NoiseDef {
    float duration = 0.3f;
    float lowpass = 20000.0f;  ///< cutoff at the start, Hz
    float lowpassEnd = 0.0f;   ///< cutoff at the end (exponential glide); 0 keeps `lowpass`
    float highpass = 0.0f;     ///< Hz; 0 = none
    float claps = 0.0f;        ///< short random bursts per second over a low wash (applause); 0 = steady
    uint32_t seed = 1;
    Envelope envelope;
};

/// A seamless engine loop: a saw/square mix plus sine partials, optionally throbbing. The length is
/// adjusted to hold whole periods of every component, so the clip loops without a click.
struct HumDef {
    float frequency = 60.0f;       ///< fundamental, Hz
    float duration = 0.5f;         ///< loop length, s (rounded to whole periods)
    float saw = 0.6f;              ///< weight of the sawtooth
    float square = 0.4f;           ///< weight of the square
    std::vector<float> harmonics;  ///< weights of sine partials 1, 2, 3, ... of the fundamental
    float pulseRate = 0.0f;        ///< throb (firing) rate, Hz, rounded to whole cycles per loop
    float pulseDepth = 0.0f;       ///< 0-1: how far the throb dips
    float lowpass = 0.0f;          ///< Hz; 0 = none
    float gain = 0.6f;
};

/// Notes on a fixed grid: one slot per `step` seconds, each slot a chord (empty: a rest). The clip
/// lasts exactly slots x step when notes are no longer than a step, so a looping theme stays in time.
struct JingleDef {
    Waveform wave = Waveform::Square;
    std::vector<std::vector<float>> notes;  ///< Hz per slot
    float step = 0.12f;                     ///< s per slot
    float noteLength = 0.0f;                ///< how long each note sounds, s; 0 = one step
    Envelope envelope{0.005f, 0.1f, 1.5f, 0.8f};
};

/// A stylised announcer line: a buzz through vowel formants, shaped into syllables and gliding along
/// a pitch contour. It reads as a voice without words.
struct VoiceDef {
    float duration = 0.8f;
    std::vector<float> pitch{160.0f, 220.0f, 140.0f};  ///< Hz, spread evenly over the line
    std::string vowels = "aeo";                        ///< one of "aeiou" per syllable, repeating
    int syllables = 3;
    float breath = 0.1f;  ///< noise at each syllable's start, 0-1 of the peak
    Envelope envelope{0.02f, 0.15f, 1.0f, 0.8f};
};

class AudioSynth final {
public:
    static std::vector<float> Tone(const ToneDef& def);
    static std::vector<float> Noise(const NoiseDef& def);
    static std::vector<float> Hum(const HumDef& def);
    static std::vector<float> Jingle(const JingleDef& def);
    static std::vector<float> Voice(const VoiceDef& def);

    /// Hz of a note name: letter A-G, optional '#' or 'b', octave -1..9 ("A4" = 440, "C#5", "Bb3").
    /// Throws std::invalid_argument for anything else.
    static float NoteFrequency(std::string_view note);

    /// What Build makes of a recipe: the clip's samples, or only its length (exactly the length the
    /// samples would have; for a backend that only keeps time).
    enum class Output { Samples, LengthOnly };
    /// What the process's current sound backend (AudioSystem) needs of the clips it will play.
    static Output OutputForCurrentBackend();

    /// The clip a recipe (format above) describes, at AudioClip::kSampleRate. Throws
    /// std::invalid_argument for a bad recipe, listing its faults by JSON path
    /// ("$.layers[1].frequency: must be a number from 10 to 20000, got 5"), whatever the output. Clips
    /// are at most kMaxSeconds long.
    static std::shared_ptr<const AudioClip> Build(std::string name, const Json& recipe,
                                                  Output output = Output::Samples);

    static constexpr float kMaxSeconds = 30.0f;
};

}  // namespace engine
