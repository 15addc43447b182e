/*
 * Checks synthesised audio by measuring it, with no stored reference sounds. Three helpers turn a
 * sample buffer into a frequency, a peak and a measure of high-frequency content, and the tests
 * compare these with the definition that made the sound. The first tests call the generators
 * directly. The later ones go through Build, which reads a JSON recipe, can work out the length
 * without making samples, and refuses a bad recipe with a message naming the fields at fault.
 */
#include "audio/AudioSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

constexpr double kRate = AudioClip::kSampleRate;

/// Upward zero crossings per second over samples [from, to): the frequency of a simple periodic wave.
double CrossingRate(const std::vector<float>& s, size_t from, size_t to) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
    return crossings * kRate / static_cast<double>(to - from);
}

// Returns 0 for an empty buffer. A NaN sample is passed over, because std::max keeps its first
// argument when the comparison is false; finiteness therefore needs its own check.
float Peak(const std::vector<float>& s) {
    float peak = 0.0f;
    for (float x : s) peak = std::max(peak, std::abs(x));
    return peak;
}

/// Mean absolute difference of neighbouring samples: how much high-frequency content there is.
double Roughness(const std::vector<float>& s) {
    // Needs at least two samples, as the sum is divided by size - 1.
    double sum = 0.0;
    for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
    return sum / static_cast<double>(s.size() - 1);
}

TEST(AudioSynthTest, TonesHaveTheirFrequencyLengthAndCleanEnds) {
    struct Case {
        Waveform wave;
        float hz;
    };
    for (const Case c : {Case{Waveform::Sine, 440}, Case{Waveform::Square, 220}, Case{Waveform::Saw, 330},
                         Case{Waveform::Triangle, 523.25f}}) {
        SCOPED_TRACE(c.hz);
        ToneDef def;
        def.wave = c.wave;
        def.frequency = c.hz;
        def.duration = 0.5f;
        def.envelope.gain = 0.7f;
        const auto s = AudioSynth::Tone(def);
        ASSERT_EQ(s.size(), static_cast<size_t>(0.5 * kRate));
        // The tolerance is 2 percent plus 2 Hz, since a crossing missed at an edge of a 0.5 s tone
        // shifts the result by 2 Hz whatever the pitch.
        EXPECT_NEAR(CrossingRate(s, 0, s.size()), c.hz, c.hz * 0.02 + 2.0);
        // The upper bound lets the waveform overshoot its gain by a tenth, to 0.77. The lower
        // bound rules out a tone that is far too quiet.
        EXPECT_LE(Peak(s), 0.7f * 1.1f);
        EXPECT_GT(Peak(s), 0.5f);
        // Attack and decay: no click at either end.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
    }
}

TEST(AudioSynthTest, SweepGlidesFromStartToEndFrequency) {
    ToneDef def;
    def.frequency = 300.0f;
    def.endFrequency = 1200.0f;
    def.duration = 1.0f;
    const auto s = AudioSynth::Tone(def);
    const size_t tenth = s.size() / 10;
    // Assumes a glide by equal ratios, four times over the whole second. The middle of the first
    // tenth is 5 percent in, so about 300 x 4^0.05 = 322 Hz is expected, and by symmetry about
    // 1120 Hz in the last tenth.
    EXPECT_NEAR(CrossingRate(s, 0, tenth), 300.0 * std::pow(4.0, 0.05), 30.0);
    EXPECT_NEAR(CrossingRate(s, s.size() - tenth, s.size()), 1200.0 * std::pow(4.0, -0.05), 60.0);
}

TEST(AudioSynthTest, NoiseIsSeededAndFiltered) {
    NoiseDef def;
    def.duration = 0.5f;
    def.seed = 3;
    const auto a = AudioSynth::Noise(def);
    // The same definition must give identical samples, and a change of seed alone must change
    // them.
    EXPECT_EQ(a, AudioSynth::Noise(def));
    def.seed = 4;
    EXPECT_NE(a, AudioSynth::Noise(def));
    def.lowpass = 300.0f;
    const auto low = AudioSynth::Noise(def);
    // The two buffers also differ in seed, but a 300 Hz low-pass lowers the roughness far more
    // than a seed could.
    EXPECT_LT(Roughness(low), Roughness(a) * 0.3);
    // Gain is the peak, whatever the filter took away (the loudest moment may fall in the fade).
    EXPECT_LE(Peak(low), def.envelope.gain + 1e-6f);
    EXPECT_GT(Peak(low), def.envelope.gain * 0.8f);
}

TEST(AudioSynthTest, HumLoopsWithoutAStep) {
    HumDef def;
    def.frequency = 87.0f;  // not a whole number of periods in 0.5 s: the length must adapt
    def.duration = 0.5f;
    def.harmonics = {0.3f, 0.2f};
    // 43 Hz for 0.5 s is 21.5 pulses, so the pulsing would break at the seam too unless it is
    // fitted to the loop.
    def.pulseRate = 43.0f;
    def.pulseDepth = 0.4f;
    def.lowpass = 1500.0f;
    const auto s = AudioSynth::Hum(def);
    ASSERT_GT(s.size(), 1000u);
    // The largest step between neighbours inside the loop is the yardstick for the seam, with 5
    // percent to spare.
    double largestStep = 0.0;
    for (size_t i = 1; i < s.size(); ++i)
        largestStep = std::max(largestStep, double(std::abs(s[i] - s[i - 1])));
    // The seam (last sample into the first) is no bigger a step than any inside the loop.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.05);
    EXPECT_NEAR(Peak(s), def.gain, 1e-4);
}

TEST(AudioSynthTest, JingleKeepsItsGridSoThemesStayInTime) {
    JingleDef def;
    def.wave = Waveform::Sine;
    def.step = 0.2f;
    // One note, a rest (the empty entry), a note an octave higher and a chord, each taking one 0.2
    // s slot.
    def.notes = {{440.0f}, {}, {880.0f}, {440.0f, 660.0f}};
    const auto s = AudioSynth::Jingle(def);
    EXPECT_EQ(s.size(), static_cast<size_t>(4 * 0.2 * kRate));
    // Slot edges are whole sample indices, so each slot can be measured by itself. A silent second
    // slot also shows that the first note does not ring into it at the default note length.
    const size_t slot = static_cast<size_t>(0.2 * kRate);
    EXPECT_NEAR(CrossingRate(s, 0, slot), 440.0, 15.0);
    EXPECT_LT(Peak(std::vector<float>(s.begin() + slot, s.begin() + 2 * slot)), 1e-6f);  // the rest
    EXPECT_NEAR(CrossingRate(s, 2 * slot, 3 * slot), 880.0, 25.0);

    def.noteLength = 0.5f;  // notes ring past their slot: the clip grows by the overhang
    // The last slot starts at 3 x 0.2 = 0.6 s and its notes last 0.5 s, so the clip is 1.1 s long
    // instead of the grid's 0.8 s.
    EXPECT_EQ(AudioSynth::Jingle(def).size(), static_cast<size_t>((3 * 0.2 + 0.5) * kRate));
}

TEST(AudioSynthTest, NoteNames) {
    // Pitches are equal-tempered from A4 = 440 Hz; C4 lies nine semitones below, 440 x 2^(-9/12) =
    // 261.63. The table covers a sharp, a flat, a negative octave and high G9.
    const std::pair<const char*, double> cases[] = {{"A4", 440.0},   {"A5", 880.0},   {"C4", 261.63},
                                                    {"C#4", 277.18}, {"Bb3", 233.08}, {"C-1", 8.18},
                                                    {"G9", 12543.9}};
    for (const auto& [name, hz] : cases) EXPECT_NEAR(AudioSynth::NoteFrequency(name), hz, 0.05) << name;
    // In turn: nothing at all, an unknown letter, a missing octave, lower case, an accidental
    // without an octave, an octave too high, an unknown accidental and a trailing space. The whole
    // string has to match.
    for (const char* bad : {"", "H4", "A", "a4", "A#", "A10", "Ax4", "A4 "})
        EXPECT_THROW(AudioSynth::NoteFrequency(bad), std::invalid_argument) << bad;
}

TEST(AudioSynthTest, EveryRecipeTypeBuildsAnAudibleClipOfItsLength) {
    struct Case {
        const char* recipe;
        double seconds;
    };
    // The second value is the expected length. In a mix it is the latest end of any layer: 0.5 +
    // 0.3 = 0.8 s for the first one. In the nested mix the sweep ends at 0.1 + 0.05 + 0.2 = 0.35
    // s, so the 0.7 s hum decides. The jingle with long notes ends at 0.1 + 0.35 = 0.45 s.
    const Case cases[] = {
        {R"({"type":"tone","wave":"square","frequency":660,"duration":0.25})", 0.25},
        {R"({"type":"sweep","from":200,"to":900,"duration":0.4})", 0.4},
        {R"({"type":"noise","duration":0.8,"lowpass":3000,"lowpassEnd":100,"claps":40,"seed":9})", 0.8},
        {R"({"type":"hum","frequency":55,"duration":0.5})", 0.5},
        {R"({"type":"jingle","notes":["C5","-",72,["C5","G5"]],"step":0.1})", 0.4},
        {R"({"type":"voice","duration":0.9,"pitch":[150,220,120],"vowels":"aoi","syllables":3})", 0.9},
        // 1.1 s does not split into 4 whole-sample syllables.
        {R"({"type":"voice","duration":1.1,"pitch":[170,250,180],"vowels":"oeie","syllables":4})", 1.1},
        {R"({"type":"mix","layers":[{"type":"tone","duration":0.2},
                       {"type":"noise","duration":0.3,"at":0.5}]})",
         0.8},
        // Notes longer than their step ring past the grid's end.
        {R"({"type":"jingle","notes":["C5","E5"],"step":0.1,"noteLength":0.35})", 0.45},
        // A later layer ending before an earlier one; a mix inside a mix.
        {R"({"type":"mix","layers":[{"type":"hum","frequency":61,"duration":0.7},
                       {"type":"mix","at":0.1,"layers":[{"type":"sweep","duration":0.2,"at":0.05}]}]})",
         0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        const auto clip = AudioSynth::Build("clip", Json::parse(c.recipe));
        EXPECT_EQ(clip->name(), "clip");
        EXPECT_EQ(clip->sampleRate(), AudioClip::kSampleRate);
        EXPECT_NEAR(clip->length(), c.seconds, 0.002);
        const float peak = Peak(clip->samples());
        EXPECT_GT(peak, 0.1f);
        EXPECT_LT(peak, 1.0f);
        for (float x : clip->samples()) ASSERT_TRUE(std::isfinite(x));
        // Building twice must give the same samples, and the clip's name must not influence them.
        EXPECT_EQ(AudioSynth::Build("again", Json::parse(c.recipe))->samples(), clip->samples());
        // Measured without synthesis: to the sample the same length.
        const auto measured =
            AudioSynth::Build("clip", Json::parse(c.recipe), AudioSynth::Output::LengthOnly);
        // A clip built for its length reports a sample count while holding no samples, so code
        // that reads samples must not infer their number from sampleCount().
        EXPECT_EQ(measured->sampleCount(), clip->sampleCount());
        EXPECT_TRUE(measured->samples().empty());
    }
}

TEST(AudioSynthTest, LoudLayersAreLimitedNotClipped) {
    // Two equal tones add up in phase and the mix doubles them, nominally 2 x (2 + 2) = 8, far
    // beyond full scale. The peak has to come out at the limiter's ceiling of 0.98.
    const auto clip = AudioSynth::Build("loud", Json::parse(R"({"type":"mix","gain":2,"layers":[
        {"type":"tone","frequency":200,"duration":0.3,"gain":2},
        {"type":"tone","frequency":200,"duration":0.3,"gain":2}]})"));
    EXPECT_NEAR(Peak(clip->samples()), 0.98f, 1e-3f);
}

TEST(AudioSynthTest, BadRecipesAreRefusedNamingTheField) {
    struct Case {
        const char* recipe;
        const char* mentions;
    };
    // Most entries expect the path of the field, such as $.layers[0].at:, and the others a word
    // from the message. Both "past" recipes would end at 35 s (7 x 5, and 15 + 20), and a duration
    // of 31 is refused as well. The "nested" one holds six mixes inside each other.
    const Case cases[] = {
        {R"([1,2])", "object"},
        {R"({"frequency":440})", "$.type:"},
        {R"({"type":"chime"})", "chime"},
        {R"({"type":"tone","frequency":"high"})", "$.frequency:"},
        {R"({"type":"tone","frequency":5})", "$.frequency:"},
        {R"({"type":"tone","duration":-1})", "$.duration:"},
        {R"({"type":"tone","duration":31})", "$.duration:"},
        {R"({"type":"tone","frequncy":440})", "frequncy"},
        {R"({"type":"tone","wave":"pulse"})", "$.wave:"},
        {R"({"type":"jingle","notes":[]})", "$.notes:"},
        {R"({"type":"jingle","notes":["H4"]})", "H4"},
        {R"({"type":"jingle","notes":[{"n":1}]})", "note"},
        {R"({"type":"jingle","notes":["C4","C4","C4","C4","C4","C4","C4"],"step":5})", "past"},
        {R"({"type":"voice","vowels":"xyz"})", "$.vowels:"},
        {R"({"type":"hum","harmonics":[0.5,"x"]})", "$.harmonics[1]:"},
        {R"({"type":"mix","layers":[]})", "$.layers:"},
        {R"({"type":"mix","layers":[{"type":"tone","at":-1}]})", "$.layers[0].at:"},
        {R"({"type":"mix","layers":[{"type":"tone","duration":20,"at":15}]})", "past"},
        {R"({"type":"mix","layers":[{"type":"mix","layers":[{"type":"mix","layers":[{"type":"mix","layers":[
             {"type":"mix","layers":[{"type":"mix","layers":[{"type":"tone"}]}]}]}]}]}]})",
         "nested"},
    };
    for (const Case& c : cases) {
        // Measuring alone must refuse the same recipes with the same mentions, so a fault cannot
        // pass when only the length is asked for.
        for (const AudioSynth::Output output :
             {AudioSynth::Output::Samples, AudioSynth::Output::LengthOnly}) {
            SCOPED_TRACE(c.recipe);
            SCOPED_TRACE(output == AudioSynth::Output::Samples ? "synthesised" : "measured");
            try {
                AudioSynth::Build("bad", Json::parse(c.recipe), output);
                // Reached only if Build did not throw. An exception of another type is not caught
                // here and fails the test as well.
                ADD_FAILURE() << "accepted";
            } catch (const std::invalid_argument& e) {
                EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
            }
        }
    }
}

TEST(AudioSynthTest, ABadRecipeIsRefusedNamingEveryFault) {
    try {
        // Three faults in two layers: a frequency out of range, a negative seed and an unknown
        // field. The single exception must list them all, so checking has to carry on after the
        // first.
        AudioSynth::Build("bad", Json::parse(R"({"type":"mix","layers":[
            {"type":"tone","frequency":5},
            {"type":"noise","seed":-1,"at":1,"colour":"pink"}]})"));
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        for (const char* fault : {"$.layers[0].frequency:", "$.layers[1].seed:", "$.layers[1].colour:"})
            EXPECT_NE(what.find(fault), std::string::npos) << fault << " in " << what;
    }
}

}  // namespace
}  // namespace engine
