#include "audio/SdlMixerAudioBackend.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "services/Log.h"
#include "services/SdlLibraries.h"

namespace engine {
namespace {

constexpr int kDeviceRate = AudioClip::kSampleRate;
constexpr int kDeviceChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms of latency at 44.1 kHz
constexpr int kFirstChannels = 16;
constexpr int kMinAudibleStep = SdlMixerAudioBackend::kPitchSteps / 4;
// Renders kept for reuse. An engine loop of 0.5 s costs 88 KB per pitch step, so this holds the
// whole pitch range of both engine loops and every theme several times over.
constexpr size_t kCacheBudgetBytes = size_t{48} << 20;

bool mixerOpen = false;  // SDL_mixer has one set of channels per process

/// While alive, alsa-lib keeps its error printer to itself. Without a sound card it writes each step
/// of its failed device look-up to stderr (eight lines); SDL's own reason says it in one.
class AlsaQuiet final {
public:
    AlsaQuiet() : library_(dlopen("libasound.so.2", RTLD_LAZY)) {
        if (library_)
            setHandler_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
        if (setHandler_) setHandler_(&Ignore);
    }
    ~AlsaQuiet() {
        if (setHandler_) setHandler_(nullptr);  // alsa-lib's own printer again
        if (library_) dlclose(library_);
    }
    AlsaQuiet(const AlsaQuiet&) = delete;
    AlsaQuiet& operator=(const AlsaQuiet&) = delete;

private:
    using Handler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                             ...);
    using SetHandler = int (*)(Handler);
    static void Ignore(const char*, int, const char*, int, const char*, ...) {}

    void* library_;
    SetHandler setHandler_ = nullptr;
};

}  // namespace

/// 16-bit stereo frames at the device rate, interleaved left/right.
struct SdlMixerAudioBackend::Rendered {
    std::vector<int16_t> samples;
    size_t frameCount() const { return samples.size() / kDeviceChannels; }
};

size_t SdlMixerAudioBackend::CacheKeyHash::operator()(const CacheKey& k) const {
    return std::hash<const void*>()(k.clip) ^ (static_cast<size_t>(k.step) << 1) ^
           static_cast<size_t>(k.loop);
}

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::TryOpen(std::string* why) {
    if (mixerOpen) {
        Log::Error("audio: the mixer is already open by another backend");
        return nullptr;
    }
    const auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return nullptr;
    };
    std::string unloadable;
    if (!TryLoad<SdlFunctions>(&unloadable) || !TryLoad<SdlMixerFunctions>(&unloadable))
        return fail(unloadable);
    const SdlFunctions& sdl = Sdl();
    const AlsaQuiet quiet;
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(sdl.GetError());
    // No format changes allowed: SDL converts for the device, and our chunks are always this format.
    if (SdlMixer().OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, kDeviceChannels, kBufferFrames, nullptr, 0) !=
        0) {
        std::string reason = sdl.GetError();
        sdl.QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::move(reason));
    }
    mixerOpen = true;
    const char* driver = sdl.GetCurrentAudioDriver();
    Log::Info("audio: mixer open on the '{}' driver", driver ? driver : "?");
    return std::unique_ptr<SdlMixerAudioBackend>(new SdlMixerAudioBackend());
}

std::unique_ptr<AudioBackend> SdlMixerAudioBackend::OpenOrSilent() {
    std::string why;
    if (auto mixer = TryOpen(&why)) return mixer;
    Log::Info("audio: no sound device ({}); playing silently", why);
    return std::make_unique<SilentAudioBackend>(SilentAudioBackend::Clips::LengthsOnly);
}

SdlMixerAudioBackend::SdlMixerAudioBackend()
    : channelsAllocated_(SdlMixer().AllocateChannels(kFirstChannels)) {}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    for (auto& [id, voice] : voices_) Halt(voice);
    SdlMixer().CloseAudio();
    Sdl().QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

SourceId SdlMixerAudioBackend::CreateSource() {
    const SourceId id = state_.CreateSource();
    Voice voice;
    if (!freeChannels_.empty()) {
        voice.channel = freeChannels_.back();
        freeChannels_.pop_back();
    } else {
        voice.channel = nextChannel_++;
        if (voice.channel >= channelsAllocated_)
            channelsAllocated_ =
                SdlMixer().AllocateChannels(std::max(channelsAllocated_ * 2, voice.channel + 1));
    }
    voices_.emplace(id, std::move(voice));
    return id;
}

void SdlMixerAudioBackend::DestroySource(SourceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Halt(it->second);
    freeChannels_.push_back(it->second.channel);
    voices_.erase(it);
    state_.DestroySource(id);
}

void SdlMixerAudioBackend::Play(SourceId id, std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                                float pitch) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    state_.Play(id, std::move(clip), loop, volume, pitch);
    if (Audible(id)) {
        Start(id, it->second);
    } else {
        Halt(it->second);  // starts when the master pause lifts
    }
}

void SdlMixerAudioBackend::Pause(SourceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    state_.Pause(id);
    if (it->second.chunk && state_.IsPaused(id)) SdlMixer().Pause(it->second.channel);
}

void SdlMixerAudioBackend::Resume(SourceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !state_.IsPaused(id)) return;
    state_.Resume(id);
    if (!state_.masterPaused()) Continue(id, it->second);
}

void SdlMixerAudioBackend::Stop(SourceId id) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    state_.Stop(id);
    Halt(it->second);
}

void SdlMixerAudioBackend::SetVolume(SourceId id, float volume) {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    state_.SetVolume(id, volume);
    ApplyVolume(id, it->second);
}

void SdlMixerAudioBackend::SetPitch(SourceId id, float pitch) {
    state_.SetPitch(id, pitch);
    Refresh(id);
}

void SdlMixerAudioBackend::SetLoop(SourceId id, bool loop) {
    state_.SetLoop(id, loop);
    Refresh(id);
}

void SdlMixerAudioBackend::SetMasterVolume(float volume) {
    state_.SetMasterVolume(volume);
    for (const auto& [id, voice] : voices_) ApplyVolume(id, voice);
}

void SdlMixerAudioBackend::SetMasterPause(bool paused) {
    if (paused == state_.masterPaused()) return;
    state_.SetMasterPause(paused);
    for (auto& [id, voice] : voices_) {
        if (paused) {
            if (voice.chunk) SdlMixer().Pause(voice.channel);
        } else if (state_.IsPlaying(id)) {
            Continue(id, voice);
        }
    }
}

void SdlMixerAudioBackend::Advance(double realSeconds) {
    state_.Advance(realSeconds);
    // A one-shot that ran out in the book lets go of its chunk once the mixer has played its tail.
    for (auto& [id, voice] : voices_)
        if (voice.chunk && !state_.IsPlaying(id) && !state_.IsPaused(id) &&
            !SdlMixer().Playing(voice.channel))
            Halt(voice);
}

void SdlMixerAudioBackend::Start(SourceId id, Voice& voice) {
    const SilentAudioBackend::SourceState* s = state_.Find(id);
    if (!s || !s->clip || s->clip->samples().empty() || Step(s->pitch) < kMinAudibleStep) {
        Halt(voice);
        return;
    }
    const CacheKey key{s->clip.get(), Step(s->pitch), s->loop};
    std::shared_ptr<Rendered> data = Render(s->clip, key.step, key.loop);
    const size_t frames = data->frameCount();
    const double along = s->clip->length() > 0.0f ? s->position / s->clip->length() : 0.0;
    const size_t offset = std::min(frames, static_cast<size_t>(along * static_cast<double>(frames)));
    std::vector<int16_t> rotated;
    int16_t* first = data->samples.data();
    size_t count = data->samples.size();
    if (offset > 0 && s->loop) {
        // A loop restarted part-way: the same loop, rotated to begin where the book says we are.
        const auto split = data->samples.begin() + static_cast<std::ptrdiff_t>(offset * kDeviceChannels);
        rotated.reserve(count);
        rotated.insert(rotated.end(), split, data->samples.end());
        rotated.insert(rotated.end(), data->samples.begin(), split);
        first = rotated.data();
    } else if (offset > 0) {
        if (offset >= frames) {
            Halt(voice);
            return;
        }
        first += offset * kDeviceChannels;
        count -= offset * kDeviceChannels;
    }
    Mix_Chunk* chunk = SdlMixer().QuickLoad_RAW(reinterpret_cast<Uint8*>(first),
                                                static_cast<Uint32>(count * sizeof(int16_t)));
    if (!chunk) {
        Log::Error("audio: cannot make a chunk of '{}' ({})", s->clip->name(), Sdl().GetError());
        Halt(voice);
        return;
    }
    ApplyVolume(id, voice);
    // Playing on the channel replaces (and stops) whatever chunk it had, under the mixer's lock, so the
    // old chunk and its samples are free to go afterwards.
    if (SdlMixer().PlayChannelTimed(voice.channel, chunk, s->loop ? -1 : 0, -1) < 0) {
        Log::Error("audio: cannot play '{}' ({})", s->clip->name(), Sdl().GetError());
        SdlMixer().FreeChunk(chunk);
        Halt(voice);
        return;
    }
    if (voice.chunk) SdlMixer().FreeChunk(voice.chunk);
    voice.chunk = chunk;
    voice.data = std::move(data);
    voice.rotated = std::move(rotated);  // the buffer moves with its heap block: `chunk` stays valid
    voice.rendered = key;
}

void SdlMixerAudioBackend::Halt(Voice& voice) {
    if (voice.chunk) {
        SdlMixer().HaltChannel(voice.channel);
        SdlMixer().FreeChunk(voice.chunk);
        voice.chunk = nullptr;
    }
    voice.data.reset();
    std::vector<int16_t>().swap(voice.rotated);
    voice.rendered = CacheKey{nullptr, 0, false};
}

void SdlMixerAudioBackend::Continue(SourceId id, Voice& voice) {
    if (voice.chunk) {
        SdlMixer().Resume(voice.channel);
    } else {
        Start(id, voice);
    }
}

void SdlMixerAudioBackend::ApplyVolume(SourceId id, const Voice& voice) const {
    const SilentAudioBackend::SourceState* s = state_.Find(id);
    const double level = s ? s->volume * state_.masterVolume() : 0.0;
    SdlMixer().Volume(voice.channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void SdlMixerAudioBackend::Refresh(SourceId id) {
    auto it = voices_.find(id);
    const SilentAudioBackend::SourceState* s = state_.Find(id);
    if (it == voices_.end() || !s || s->phase == SilentAudioBackend::Phase::Stopped) return;
    Voice& voice = it->second;
    if (voice.chunk && voice.rendered == CacheKey{s->clip.get(), Step(s->pitch), s->loop}) return;
    if (Audible(id)) {
        Start(id, voice);
    } else {
        Halt(voice);  // Resume starts it afresh at the book's position
    }
}

bool SdlMixerAudioBackend::Audible(SourceId id) const {
    return state_.IsPlaying(id) && !state_.masterPaused();
}

int SdlMixerAudioBackend::Step(float pitch) {
    return static_cast<int>(std::lround(pitch * kPitchSteps));
}

std::shared_ptr<SdlMixerAudioBackend::Rendered> SdlMixerAudioBackend::Render(
    const std::shared_ptr<const AudioClip>& clip, int step, bool loop) {
    const CacheKey key{clip.get(), step, loop};
    if (auto it = cache_.find(key); it != cache_.end()) {
        if (it->second.clip.lock() == clip) {
            it->second.lastUse = ++useCounter_;
            return it->second.data;
        }
        cacheBytes_ -= it->second.data->samples.size() * sizeof(int16_t);
        cache_.erase(it);  // a freed clip whose address was reused
    }

    // Linear-interpolation resampling. The output length is rounded to whole frames and the read step
    // derived from it, so a loop still ends exactly where it begins.
    const std::vector<float>& in = clip->samples();
    const double rate = static_cast<double>(step) / kPitchSteps * clip->sampleRate() / kDeviceRate;
    const auto frames =
        std::max<size_t>(1, static_cast<size_t>(std::llround(static_cast<double>(in.size()) / rate)));
    const double stride = static_cast<double>(in.size()) / static_cast<double>(frames);
    auto data = std::make_shared<Rendered>();
    data->samples.resize(frames * kDeviceChannels);
    for (size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * stride;
        const auto i0 = std::min(static_cast<size_t>(at), in.size() - 1);
        const float next = i0 + 1 < in.size() ? in[i0 + 1] : (loop ? in[0] : 0.0f);
        const double v = in[i0] + (next - in[i0]) * (at - static_cast<double>(i0));
        const auto sample = static_cast<int16_t>(std::clamp(std::lround(v * 32767.0), -32768L, 32767L));
        data->samples[i * kDeviceChannels] = sample;
        data->samples[i * kDeviceChannels + 1] = sample;
    }

    cacheBytes_ += data->samples.size() * sizeof(int16_t);
    cache_[key] = CacheEntry{clip, data, ++useCounter_};
    // Over budget: drop the least recently used renders (a channel playing one keeps its own share).
    while (cacheBytes_ > kCacheBudgetBytes && cache_.size() > 1) {
        auto oldest = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (!(it->first == key) &&
                (oldest == cache_.end() || it->second.lastUse < oldest->second.lastUse))
                oldest = it;
        cacheBytes_ -= oldest->second.data->samples.size() * sizeof(int16_t);
        cache_.erase(oldest);
    }
    return data;
}

}  // namespace engine
