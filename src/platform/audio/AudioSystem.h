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

    /// Replaces the backend, carrying the master volume and the pauses over. Channels of the old backend are
    /// gone: sources that were playing read as stopped and get a new channel when played again, so
    /// switch before the first scene.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    /// Differs between every backend of every AudioSystem of the process: a SourceId is only valid
    /// together with the generation it was issued under.
    uint64_t generation() const { return generation_; }

    /// Adds the per-frame advance to `runtime` unless it is already there.
    static void Install(Runtime& runtime);

    /// The listener's master pause, as the game sets it (AudioListener::SetPause).
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPause(bool paused);
    /// Held by the runtime while the application is paused, whatever the game set for the listener.
    void SetApplicationPause(bool paused);

private:
    void ApplyPause() { backend_->SetMasterPause(listenerPaused_ || applicationPaused_); }

    std::unique_ptr<AudioBackend> backend_;
    bool listenerPaused_ = false;
    bool applicationPaused_ = false;
    uint64_t generation_;
};

}  // namespace engine
