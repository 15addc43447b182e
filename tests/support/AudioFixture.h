#pragma once
// Engine fixture for tests of sources and sound players: clips made to length, and a view of the
// silent backend every test plays through, whose channel state shows what a mixer would play.

#include <memory>

#include "audio/AudioClip.h"
#include "audio/SilentAudioBackend.h"
#include "support/EngineFixture.h"

namespace testing_support {

/// A steady clip (every sample 0.25) lasting `seconds` at pitch 1, named "clip".
std::shared_ptr<const engine::AudioClip> SteadyClip(double seconds);

class AudioFixture : public EngineFixture {
protected:
    /// The backend behind every source; tests always run on the silent one.
    static engine::SilentAudioBackend& Backend();

    /// One frame at the fixture's frame length, in seconds: how far a position read between frames
    /// may be off.
    static constexpr float kFrame = 1.0f / 60.0f;
};

}  // namespace testing_support
