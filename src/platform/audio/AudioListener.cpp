/*
 * Forwards the listener calls to AudioSystem and keeps no state: volume goes straight to the
 * current backend, pause through the system, which tracks the listener's own setting.
 */
#include "audio/AudioListener.h"

#include "audio/AudioSystem.h"
#include "core/Services.h"

namespace engine {

float AudioListener::volume() {
    return Services::Get<AudioSystem>().backend().masterVolume();
}

void AudioListener::SetVolume(float volume) {
    Services::Get<AudioSystem>().backend().SetMasterVolume(volume);
}

bool AudioListener::pause() {
    return Services::Get<AudioSystem>().listenerPaused();
}

void AudioListener::SetPause(bool paused) {
    Services::Get<AudioSystem>().SetListenerPause(paused);
}

}  // namespace engine
