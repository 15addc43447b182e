#pragma once
// The cross-promotion lists: pictures of the server's promotions, downloaded one at a time in server
// order (five retries a second apart each) and kept per type, sorted by priority, for the run. Also
// the gates (network, memory), the full-screen promotion and the analytics sender of the promotions.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/UTM_Class.h"
#include "core/Component.h"
#include "core/Statics.h"

namespace UTM {

using ImageList = std::vector<ImageData>;

class UTM_Handler final : public engine::Behaviour {
public:
    /// Name of the child object that presents the full-screen promotion.
    static constexpr std::string_view kInterstitialObject = "interstitialUTM";

    /// The first handler becomes instance and survives scene loads; a later one removes itself.
    void Awake() override;
    void OnDestroy() override;
    /// Back from the background with the full-screen promotion up: it closes.
    void OnApplicationPause(bool paused) override;

    /// The list of `type`, or nullptr before its first picture arrived (or for another value).
    static ImageList* GetList(UTM_Type type);

    /// Starts downloading entry `index` of `obj` (nothing past the last entry, or offline, or low
    /// on memory). Each finished entry goes on with the next.
    void LoadAndAsignDataByRecursive(std::shared_ptr<const UTM_Obj_Class> obj, int index);

    static bool IsNoInternet();
    bool IsLowMemory() const;
    /// Reads the MemAvailable line into memoryAvailable (kB); false when it cannot be read.
    static bool LoadMemoryInfo();

    /// Engine event (unless sdkOnly) and analytics-SDK event `data`.
    void AnalyticsSent(std::string_view data, bool sdkOnly);
    /// As above with `parameters`; the SDK gets them as text.
    void AnalyticsSent(std::string_view data, const std::map<std::string, std::string>& parameters,
                       bool sdkOnly);

    bool IsInterstitualUTMLoaded() const;
    /// Pauses the sound and the game and shows the full-screen promotion, when one is loaded.
    void ShowInterstitialUTM();
    /// Hides it and restores the sound and the time scale.
    void CloseInterstitialUTM();

    /// The debug line of the `failures`-th connection error in a row; whether a retry is still due.
    bool LogConnectionError(int failures, const std::string& error);
    /// "UTM Log: " + msg at the type's level, when the UTM_Class's debugLog is on.
    void ShowDebugLog(std::string_view msg, DebugType log);

    static inline engine::Static<engine::Ref<UTM_Handler>> instance;
    static inline engine::Static<std::shared_ptr<ImageList>> iconList;
    static inline engine::Static<std::shared_ptr<ImageList>> smartBannerList;
    static inline engine::Static<std::shared_ptr<ImageList>> nativeList;
    static inline engine::Static<std::shared_ptr<ImageList>> interstitialList;
    static inline engine::Static<std::shared_ptr<ImageList>> videoNativeList;
    static inline engine::Static<std::shared_ptr<ImageList>> videoFullScreenList;
    /// The list last added to.
    static inline engine::Static<std::shared_ptr<ImageList>> genericList;
    /// Last MemAvailable value read, in kB.
    static inline engine::Static<int> memoryAvailable{0};

    float delayOneSecond = 1.0f;
    /// The running download routine; 0 when none.
    engine::RoutineId temp_GetTexture = 0;
    /// Megabytes at or below which nothing is downloaded.
    int memoryThreshold = 400;
    float lastTimeScale = 1.0f;
    bool lastAudioListenerState = false;

private:
    engine::Routine GetTexture(std::shared_ptr<const UTM_Obj_Class> obj, int index);
    /// Sprite, type and list of a downloaded entry; throws when the picture is refused.
    void AddEntry(const Variables& entry, const std::string& pictureBytes);
    UTM_Class* utmClass();
    engine::GameObject* interstitialObject();
    static engine::Static<std::shared_ptr<ImageList>>* ListSlot(UTM_Type type);

    engine::Ref<UTM_Class> utmClassObj;
    engine::Ref<engine::GameObject> interstitialObjectRef;
};

}  // namespace UTM
