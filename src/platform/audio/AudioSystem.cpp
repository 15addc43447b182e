#include "audio/AudioSystem.h"

#include <atomic>
#include <utility>

#include "audio/SilentAudioBackend.h"
#include "core/Runtime.h"
#include "core/Services.h"

namespace engine {
namespace {

uint64_t NextGeneration() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

// Lives inside the frame system of the runtime it names, so it expires with that runtime; a later
// runtime (possibly at the same address) therefore always gets its own frame system.
struct InstallMark {
    const Runtime* runtime;
};
std::weak_ptr<InstallMark>& CurrentMark() {
    static std::weak_ptr<InstallMark> mark;
    return mark;
}

}  // namespace

AudioSystem::AudioSystem()
    : backend_(std::make_unique<SilentAudioBackend>()), generation_(NextGeneration()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    backend->SetMasterVolume(backend_->masterVolume());
    backend_ = std::move(backend);
    ApplyPause();
    generation_ = NextGeneration();
}

void AudioSystem::SetListenerPause(bool paused) {
    listenerPaused_ = paused;
    ApplyPause();
}

void AudioSystem::SetApplicationPause(bool paused) {
    applicationPaused_ = paused;
    ApplyPause();
}

void AudioSystem::Install(Runtime& runtime) {
    if (auto mark = CurrentMark().lock(); mark && mark->runtime == &runtime) return;
    auto mark = std::make_shared<InstallMark>(InstallMark{&runtime});
    CurrentMark() = mark;
    runtime.AddFrameSystem([mark, &runtime] {
        // Looked up each frame: tests replace the services while a runtime lives on.
        Services::Get<AudioSystem>().backend().Advance(runtime.clock().unscaledDeltaTime);
    });
}

}  // namespace engine
