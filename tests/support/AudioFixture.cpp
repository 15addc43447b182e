/*
 * Makes constant-level clips of a chosen length and reaches the silent backend through the
 * registered audio system.
 */
#include "support/AudioFixture.h"

#include <vector>

#include "audio/AudioSystem.h"
#include "core/Services.h"

namespace testing_support {

std::shared_ptr<const engine::AudioClip> SteadyClip(double seconds) {
    return std::make_shared<const engine::AudioClip>(
        "clip", std::vector<float>(static_cast<size_t>(seconds * engine::AudioClip::kSampleRate), 0.25f));
}

engine::SilentAudioBackend& AudioFixture::Backend() {
    // The reference cast throws std::bad_cast if another backend is installed.
    return dynamic_cast<engine::SilentAudioBackend&>(engine::Services::Get<engine::AudioSystem>().backend());
}

}  // namespace testing_support
