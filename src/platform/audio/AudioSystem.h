#pragma once
// The process-wide audio service: holds the current AudioBackend (a SilentAudioBackend until the front
// end switches to sound) and keeps it in step with the frame loop.
//
//   Services::Get<AudioSystem>()                 // silent by default, so tests need no set-up
//   audio.SetBackend(SdlMixerAudioBackend::OpenOrSilent());   // desktop front end, before the first scene
//
// Time: playback follows real (unscaled) time. The backend is advanced once per frame by a frame system
// on the runtime; AudioSource installs it the first time a source needs a channel, so nothing has to
// be wired by hand (Install may also be called up front; it is idempotent per runtime).

#include <cstdint>
#include <memory>

#include "audio/AudioBackend.h"

namespace engine {

class Runtime;

class AudioSystem final {
public:
    /// Starts with a SilentAudioBackend.
    AudioSystem();

    AudioBackend& backend() { return *backend_; }

    /// Replaces the backend, carrying the master volume and pause over. Channels of the old backend are
    /// gone: sources that were playing read as stopped and get a new channel when played again, so
    /// switch before the first scene.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    /// Differs between every backend of every AudioSystem of the process: a SourceId is only valid
    /// together with the generation it was issued under.
    uint64_t generation() const { return generation_; }

    /// Adds the per-frame advance to `runtime` unless it is already there.
    static void Install(Runtime& runtime);

private:
    std::unique_ptr<AudioBackend> backend_;
    uint64_t generation_;
};

}  // namespace engine
