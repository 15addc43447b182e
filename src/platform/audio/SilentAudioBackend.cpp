/*
 * Keeps one record per source in a map and moves playing positions on only when Advance is called.
 * The control calls change a record through Lookup and the queries read it through Find. Both give
 * null for an unknown id, so control calls on it do nothing and queries answer false or 0. The
 * master volume is stored apart and never multiplied into a source's own volume.
 */
#include "audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

SourceId SilentAudioBackend::CreateSource() {
    // Ids count up and are not reused, so an id kept after DestroySource matches no later source.
    const SourceId id = nextId_++;
    sources_.emplace(id, SourceState{});
    return id;
}

void SilentAudioBackend::DestroySource(SourceId id) {
    sources_.erase(id);
}

void SilentAudioBackend::Play(SourceId id, std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                              float pitch) {
    SourceState* s = Lookup(id);
    if (!s) return;
    // Test the clip before it is moved from, as a moved-from shared_ptr is null. A null clip
    // leaves the source stopped, so a Playing source has a clip for Advance to dereference.
    s->phase = clip ? Phase::Playing : Phase::Stopped;
    s->clip = std::move(clip);
    s->loop = loop;
    s->volume = ClampFinite(volume, 0.0f, 1.0f);
    s->pitch = ClampFinite(pitch, 0.0f, kMaxPitch);
    s->position = 0.0;
}

void SilentAudioBackend::Pause(SourceId id) {
    if (SourceState* s = Lookup(id); s && s->phase == Phase::Playing) s->phase = Phase::Paused;
}

void SilentAudioBackend::Resume(SourceId id) {
    // Only a paused source resumes. A stopped one stays stopped, since it may have no clip.
    if (SourceState* s = Lookup(id); s && s->phase == Phase::Paused) s->phase = Phase::Playing;
}

void SilentAudioBackend::Stop(SourceId id) {
    if (SourceState* s = Lookup(id)) {
        s->phase = Phase::Stopped;
        s->position = 0.0;
    }
}

void SilentAudioBackend::SetVolume(SourceId id, float volume) {
    if (SourceState* s = Lookup(id)) s->volume = ClampFinite(volume, 0.0f, 1.0f);
}

void SilentAudioBackend::SetPitch(SourceId id, float pitch) {
    if (SourceState* s = Lookup(id)) s->pitch = ClampFinite(pitch, 0.0f, kMaxPitch);
}

void SilentAudioBackend::SetLoop(SourceId id, bool loop) {
    if (SourceState* s = Lookup(id)) s->loop = loop;
}

bool SilentAudioBackend::IsPlaying(SourceId id) const {
    const SourceState* s = Find(id);
    return s && s->phase == Phase::Playing;
}

bool SilentAudioBackend::IsPaused(SourceId id) const {
    const SourceState* s = Find(id);
    return s && s->phase == Phase::Paused;
}

double SilentAudioBackend::Position(SourceId id) const {
    const SourceState* s = Find(id);
    return s ? s->position : 0.0;
}

void SilentAudioBackend::SetMasterVolume(float volume) {
    masterVolume_ = ClampFinite(volume, 0.0f, 1.0f);
}

void SilentAudioBackend::Advance(double realSeconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    // Master pause freezes positions without changing any source's phase.
    if (masterPaused_ || !(realSeconds > 0.0)) return;
    for (auto& [id, s] : sources_) {
        if (s.phase != Phase::Playing) continue;
        const double length = s.clip->length();
        s.position += realSeconds * s.pitch;
        if (s.position < length) continue;
        if (s.loop && length > 0.0) {
            // The remainder keeps the overshoot, even across several loops: in a 2 s clip at 1.5
            // s, a 3 s step at pitch 1 reaches 4.5 and wraps to 0.5.
            s.position = std::fmod(s.position, length);
        } else if (!s.loop) {
            s.phase = Phase::Stopped;
            s.position = 0.0;
        } else {
            s.position = 0.0;  // an empty looping clip plays silence forever, as a real mixer would
        }
    }
}

const SilentAudioBackend::SourceState* SilentAudioBackend::Find(SourceId id) const {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

std::vector<SourceId> SilentAudioBackend::ids() const {
    std::vector<SourceId> out;
    out.reserve(sources_.size());
    for (const auto& [id, state] : sources_) out.push_back(id);
    std::sort(out.begin(), out.end());  // ids only grow, so this is creation order
    return out;
}

SilentAudioBackend::SourceState* SilentAudioBackend::Lookup(SourceId id) {
    auto it = sources_.find(id);
    return it == sources_.end() ? nullptr : &it->second;
}

}  // namespace engine
