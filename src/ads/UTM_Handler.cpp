/*
 * Fills the per-type promotion lists from the server's answer and presents the full-screen
 * promotion over a paused game. LoadAndAsignDataByRecursive checks the network and memory gates
 * and starts GetTexture for one index; GetTexture passes the bytes to AddEntry and then asks for
 * index + 1, so the chain runs until the list ends or a gate closes. The lists are static and can
 * be read through GetList without a handler. Showing the promotion saves the sound and time state
 * that closing it writes back, so a close belongs after a show.
 */
#include "ads/UTM_Handler.h"

#include <algorithm>
#include <stdexcept>

#include "ads/AdmobController.h"
#include "audio/AudioListener.h"
#include "core/GameObject.h"
#include "core/RoutineScheduler.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "core/Time.h"
#include "sdk/AnalyticsSdk.h"
#include "services/Device.h"
#include "services/Log.h"
#include "services/WebPictures.h"
#include "services/WebRequest.h"

namespace UTM {

namespace {
// Used both to start the download and to ask the scheduler whether it runs, so the two calls must
// share this one name.
constexpr std::string_view kDownloadRoutine = "GetTexture";
}

// Only the handler that finds instance empty claims it and is kept across scene loads.
void UTM_Handler::Awake() {
    if (instance.ptr()) return;
    instance = engine::Ref<UTM_Handler>(this);
    engine::DontDestroyOnLoad(gameObject());
}

void UTM_Handler::OnDestroy() {
    // The comparison keeps the destruction of any other handler from clearing the reference to the
    // one in charge.
    if (instance.ptr() == this) instance = engine::Ref<UTM_Handler>();
}

void UTM_Handler::OnApplicationPause(bool paused) {
    if (paused) return;
    // The close runs only while the promotion is up, because CloseInterstitialUTM also writes the
    // saved sound and time values; without a show before it, that would force sound on and time
    // scale 1.
    if (engine::GameObject* object = interstitialObject(); object && object->activeSelf())
        CloseInterstitialUTM();
}

// Gives the address of the slot, not the list, so that AddEntry can create the list in place when
// the first picture of a type arrives. A value outside the six enumerators gives nullptr.
engine::Static<std::shared_ptr<ImageList>>* UTM_Handler::ListSlot(UTM_Type type) {
    switch (type) {
        case UTM_Type::icon:
            return &iconList;
        case UTM_Type::smartBanner:
            return &smartBannerList;
        case UTM_Type::native:
            return &nativeList;
        case UTM_Type::interstitial:
            return &interstitialList;
        case UTM_Type::videoNative:
            return &videoNativeList;
        case UTM_Type::videoFullScreen:
            return &videoFullScreenList;
    }
    return nullptr;
}

ImageList* UTM_Handler::GetList(UTM_Type type) {
    auto* slot = ListSlot(type);
    return slot ? static_cast<std::shared_ptr<ImageList>&>(*slot).get() : nullptr;
}

void UTM_Handler::LoadAndAsignDataByRecursive(std::shared_ptr<const UTM_Obj_Class> obj, int index) {
    // An index equal to the size is the normal end of the chain: with three entries, GetTexture
    // for index 2 asks for 3 and stops here.
    if (!obj || index < 0 || index >= static_cast<int>(obj->UTM_Data.size())) return;
    if (IsNoInternet()) {
        ShowDebugLog("Internet Not Available.", DebugType::LogError);
        return;
    }
    if (IsLowMemory()) {
        ShowDebugLog("Available Memory Less Then " + std::to_string(memoryThreshold), DebugType::LogError);
        return;
    }
    // A new start replaces a download still in flight, so at most one chain is meant to run; the
    // stopped one does not go on to its later entries.
    if (temp_GetTexture != 0) StopCoroutine(temp_GetTexture);
    temp_GetTexture = 0;
    const engine::RoutineId id = StartCoroutine(kDownloadRoutine, GetTexture(std::move(obj), index));
    if (engine::Runtime::Current().routines().IsRunning(*this, kDownloadRoutine)) temp_GetTexture = id;
}

engine::Routine UTM_Handler::GetTexture(std::shared_ptr<const UTM_Obj_Class> obj, int index) {
    // The reference points into the shared list, which the routine's own copy of obj keeps alive
    // across the waits. It must not be used after obj is moved away at the end.
    const Variables& entry = obj->UTM_Data[static_cast<std::size_t>(index)];
    auto& pictures = engine::Services::Get<engine::WebPictures>();
    for (int failures = 1;; ++failures) {
        AnalyticsSent("UTM_TextureRequest_Send", false);
        auto request = engine::Services::Get<engine::WebClient>().Get(entry.file, pictures.limits.maxBytes);
        co_await engine::AwaitResponse(request);
        // Only connection errors are retried. Any other failure goes to the throw below, which
        // skips the entry at once.
        if (request->result == engine::WebRequest::Result::ConnectionError) {
            if (LogConnectionError(failures, request->error)) {
                co_await engine::Wait(delayOneSecond);
                continue;
            }
            AnalyticsSent("UTM_TextureRequest_Error", {{"error", request->error}}, false);
            break;
        }
        // A failed response or a refused picture costs only its own entry: the catch logs it and
        // the chain still moves on.
        try {
            if (request->result != engine::WebRequest::Result::Success)
                throw std::runtime_error(request->error);
            AddEntry(entry, request->body);
            AnalyticsSent("UTM_TextureRequest_Successful", false);
        } catch (const std::exception& e) {
            engine::Log::Error("cross-promotion: promotion '{}' skipped: {}", engine::Excerpt(entry.title),
                               e.what());
        }
        break;
    }
    // The next entry's download replaces this one, which must not stop itself.
    temp_GetTexture = 0;
    // The gates are checked again for each entry, so going offline between two pictures ends the
    // chain here and keeps the pictures already listed.
    LoadAndAsignDataByRecursive(std::move(obj), index + 1);
}

void UTM_Handler::AddEntry(const Variables& entry, const std::string& pictureBytes) {
    std::string error;
    const std::optional<engine::Sprite> sprite =
        engine::Services::Get<engine::WebPictures>().Add(pictureBytes, &error);
    // Thrown before any list is touched, so a refused picture leaves the lists as they were;
    // GetTexture catches it.
    if (!sprite) throw std::runtime_error(error);
    ImageData data;
    // Copies the server's fields into the base part of ImageData; type and sprite are filled in
    // separately.
    static_cast<Variables&>(data) = entry;
    data.typeOf = TypeFromString(entry.type);
    data.sprite = *sprite;
    // The dereference relies on TypeFromString returning one of the six enumerators, since
    // ListSlot gives nullptr for anything else.
    std::shared_ptr<ImageList>& list = *ListSlot(data.typeOf);
    if (!list) list = std::make_shared<ImageList>();
    list->push_back(std::move(data));
    // Lower numbers come first and equal ones keep their order of arrival: priorities 2, 1, 2 end
    // up as second, first, third. Adding and sorting move elements, so no index or reference into
    // a list stays valid across a download.
    std::stable_sort(list->begin(), list->end(),
                     [](const ImageData& a, const ImageData& b) { return a.priority < b.priority; });
    // Shares the same vector instead of copying it, so later additions to that list show here too.
    genericList = list;
}

bool UTM_Handler::IsNoInternet() {
    return engine::Services::Get<engine::Device>().reachability == engine::Device::Reachability::NotReachable;
}

bool UTM_Handler::IsLowMemory() const {
    // When the memory cannot be read the gate stays open and downloads go ahead.
    if (!LoadMemoryInfo()) return false;
    // Whole-number division turns kB into MB before comparing. With the threshold at 400, 410623
    // kB gives 400 and counts as low, while 410624 kB gives 401 and passes.
    return memoryAvailable / 1024 <= memoryThreshold;
}

bool UTM_Handler::LoadMemoryInfo() {
    // One reader of the memory file for every ad gate.
    const bool read = AdmobController::LoadMemoryInfo();
    // A failed read leaves the previous value in place.
    if (read) memoryAvailable = static_cast<int>(AdmobController::memoryAvailable);
    return read;
}

void UTM_Handler::AnalyticsSent(std::string_view data, bool sdkOnly) {
    AnalyticsSent(data, {}, sdkOnly);
}

void UTM_Handler::AnalyticsSent(std::string_view data, const std::map<std::string, std::string>& parameters,
                                bool sdkOnly) {
    ShowDebugLog(data, DebugType::Log);
    for (const auto& [key, value] : parameters) ShowDebugLog(key + ": " + value, DebugType::Log);
    // Analytics never stops a promotion: a failing sink is logged and passed over.
    try {
        if (!sdkOnly) {
            engine::EngineAnalytics::Parameters engineParameters;
            for (const auto& [key, value] : parameters) engineParameters[key] = value;
            engine::Services::Get<engine::EngineAnalytics>().CustomEvent(data, engineParameters);
        }
        engine::Services::Get<engine::AnalyticsSdk>().LogEvent(data, parameters);
    } catch (const std::exception& e) {
        engine::Log::Error("cross-promotion: event {} not sent: {}", data, e.what());
    }
}

bool UTM_Handler::IsInterstitualUTMLoaded() const {
    const ImageList* list = GetList(UTM_Type::interstitial);
    return list && !list->empty();
}

void UTM_Handler::ShowInterstitialUTM() {
    engine::GameObject* object = interstitialObject();
    // Both checks come before anything is paused, so the game is never frozen without a promotion
    // to close.
    if (!IsInterstitualUTMLoaded() || !object) return;
    lastAudioListenerState = engine::AudioListener::pause();
    lastTimeScale = engine::Time::timeScale();
    engine::AudioListener::SetPause(true);
    engine::Time::SetTimeScale(0.0f);
    object->SetActive(true);
}

void UTM_Handler::CloseInterstitialUTM() {
    // Sound and time scale are restored even when the child object is not found, so the game does
    // not stay paused.
    if (engine::GameObject* object = interstitialObject()) object->SetActive(false);
    engine::AudioListener::SetPause(lastAudioListenerState);
    engine::Time::SetTimeScale(lastTimeScale);
}

bool UTM_Handler::LogConnectionError(int failures, const std::string& error) {
    ShowDebugLog(
        "Network Connection Error (retry - " + std::to_string(failures) + " time(s)). Error: " + error,
        DebugType::LogError);
    // Failures 1 to 5 ask for another try and the sixth gives up, so one picture gets at most six
    // requests.
    return failures <= UTM_Class::kMaxRetries;
}

void UTM_Handler::ShowDebugLog(std::string_view msg, DebugType log) {
    const UTM_Class* owner = utmClass();
    if (!owner || !owner->debugLog) return;
    // Only LogError is written at error level; a logWarning line comes out as info.
    engine::Log::Write(log == DebugType::LogError ? engine::LogLevel::Error : engine::LogLevel::Info,
                       "UTM Log: " + std::string(msg));
}

UTM_Class* UTM_Handler::utmClass() {
    if (!utmClassObj) utmClassObj = engine::Ref<UTM_Class>(GetComponent<UTM_Class>());
    return utmClassObj.get();
}

engine::GameObject* UTM_Handler::interstitialObject() {
    // A found child is remembered, while a failed search is repeated on the next call.
    if (!interstitialObjectRef) {
        if (engine::Transform* child = transform().Find(kInterstitialObject))
            interstitialObjectRef = child->gameObject();
    }
    return interstitialObjectRef.get();
}

}  // namespace UTM
