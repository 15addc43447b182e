#pragma once
// The game's analytics client: every usage event goes to the analytics SDK (a name) and to the engine's
// analytics service (a name, and for three-part events one keyed value). Analytics never stops play:
// SDK failures are caught and logged here.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Statics.h"
#include "sdk/AnalyticsSdk.h"

class FBAManager final : public engine::Behaviour {
public:
    /// The SDK's application handle, filled in by the dependency check on the SDK's worker thread.
    /// Shared with that thread so a late completion never writes into a destroyed component.
    struct AppHandle {
        /// The SDK, once it reported its dependencies available on Android; nullptr before or otherwise.
        std::atomic<engine::AnalyticsSdk*> sdk{nullptr};
        /// The check has completed (with any outcome).
        std::atomic<bool> checked{false};
    };

    /// Dictionary keys of the keyed engine events.
    static constexpr std::string_view kNameKey = "Name";
    static constexpr std::string_view kLevelNumberKey = "LevelNumber";

    /// The first one becomes Instance and survives scene loads; a later one destroys its own object.
    void Awake() override;
    /// Switches SDK collection off and starts the SDK's dependency check. On completion (worker thread)
    /// collection is switched on and `app` kept only when the status is available on Android; a desktop
    /// logs "Not Android", any other status logs an error naming it.
    void Start() override;

    /// SDK event `eventName`, then engine event `eventName`; what either throws is logged.
    void CustomEvent(std::string_view eventName);
    /// SDK event eventName + parameterName + parameter (logged if it throws), then
    /// SendDictionary(eventName + parameterName, parameter), whose exceptions reach the caller.
    void CustomEvent(std::string_view eventName, std::string_view parameterName, std::string_view parameter);
    /// As above with the decimal text of `parameter` in the SDK name and "LevelNumber" in the dictionary.
    void CustomEvent(std::string_view eventName, std::string_view parameterName, int parameter);
    /// Engine event `modeAndStatus` with exactly {"Name": id}.
    void SendDictionary(std::string_view modeAndStatus, std::string_view id);
    /// Engine event `modeAndStatus` with exactly {"LevelNumber": number}.
    void SendDictionary(std::string_view modeAndStatus, int number);

    /// Whether the dependency check has completed. Safe from any thread.
    bool DependencyCheckDone() const { return app->checked.load(std::memory_order_acquire); }

    /// The single client.
    static inline engine::Static<engine::Ref<FBAManager>> Instance;

    /// Reused for every keyed event; cleared before each use.
    engine::EngineAnalytics::Parameters _eventDictionary;
    /// The SDK's application handle (see AppHandle).
    std::shared_ptr<AppHandle> app = std::make_shared<AppHandle>();

private:
    /// SDK event `name` inside a catch that logs.
    void LogSdkEvent(const std::string& name);
};
