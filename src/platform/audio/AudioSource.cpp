/*
 * Keeps a source's settings locally and mirrors them to a backend channel that the first
 * successful Play creates. Play goes through Channel(), which may make that channel; the other
 * calls use CurrentBackend(), which gives null without a current one, so settings are then just
 * stored until Play hands them over. pausedByDisable_ tells a pause made by deactivation from one
 * the game asked for.
 */
#include "audio/AudioSource.h"

#include <algorithm>
#include <utility>

#include "audio/AudioSystem.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "services/Log.h"

namespace engine {

AudioSource::~AudioSource() {
    Release();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again must not interrupt it.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = ClampFinite(volume, 0.0f, 1.0f);
    // Sends the effective volume, so a muted source stays silent when its volume changes.
    if (AudioBackend* backend = CurrentBackend()) backend->SetVolume(id_, EffectiveVolume());
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = ClampFinite(pitch, 0.0f, kMaxPitch);
    if (AudioBackend* backend = CurrentBackend()) backend->SetPitch(id_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (AudioBackend* backend = CurrentBackend()) backend->SetLoop(id_, loop_);
}

void AudioSource::SetPriority(int priority) {
    priority_ = std::clamp(priority, 0, 256);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (AudioBackend* backend = CurrentBackend()) backend->SetVolume(id_, EffectiveVolume());
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Info("audio source on '{}' has no clip; Play ignored", gameObject().name);
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Info("audio source on '{}' is not active; Play ignored", gameObject().name);
        return;
    }
    pausedByDisable_ = false;
    Channel().Play(id_, clip_, loop_, EffectiveVolume(), pitch_);
}

void AudioSource::Stop() {
    // Left set, the flag would make the next OnEnable try to resume a stopped channel and skip
    // playOnAwake.
    pausedByDisable_ = false;
    if (AudioBackend* backend = CurrentBackend()) backend->Stop(id_);
}

void AudioSource::Pause() {
    pausedByDisable_ = false;  // an explicit pause is not undone by the next activation
    if (AudioBackend* backend = CurrentBackend()) backend->Pause(id_);
}

void AudioSource::UnPause() {
    AudioBackend* backend = CurrentBackend();
    if (!backend || !backend->IsPaused(id_)) return;
    if (isActiveAndEnabled()) {
        backend->Resume(id_);
    } else {
        pausedByDisable_ = true;  // continues when the object is active again
    }
}

bool AudioSource::isPlaying() const {
    const AudioBackend* backend = CurrentBackend();
    return backend && backend->IsPlaying(id_);
}

float AudioSource::time() const {
    const AudioBackend* backend = CurrentBackend();
    return backend ? static_cast<float>(backend->Position(id_)) : 0.0f;
}

void AudioSource::OnEnable() {
    // Reads and clears the flag in one step; a resumed source skips playOnAwake, which would
    // restart it.
    if (std::exchange(pausedByDisable_, false)) {
        if (AudioBackend* backend = CurrentBackend()) backend->Resume(id_);
    } else if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    AudioBackend* backend = CurrentBackend();
    // A source the game had already paused is not marked, so enabling leaves it paused.
    if (backend && backend->IsPlaying(id_)) {
        backend->Pause(id_);
        pausedByDisable_ = true;
    }
}

void AudioSource::OnDestroy() {
    Release();
}

AudioBackend& AudioSource::Channel() {
    auto& system = Services::Get<AudioSystem>();
    // An id counts only within its generation: with generation_ 1 and the system at 2, a new
    // channel is created.
    if (id_ == 0 || generation_ != system.generation()) {
        id_ = system.backend().CreateSource();
        generation_ = system.generation();
        AudioSystem::Install(Runtime::Current());
    }
    return system.backend();
}

AudioBackend* AudioSource::CurrentBackend() const {
    // Has() first: a source outliving the services (test teardown) must not create fresh ones.
    if (id_ == 0 || !Services::Has<AudioSystem>()) return nullptr;
    auto& system = Services::Get<AudioSystem>();
    return system.generation() == generation_ ? &system.backend() : nullptr;
}

void AudioSource::Release() {
    if (AudioBackend* backend = CurrentBackend()) backend->DestroySource(id_);
    // OnDestroy and the destructor both come here; a zero id makes the second call do nothing.
    id_ = 0;
}

}  // namespace engine
