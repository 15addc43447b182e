/*
 * Sends usage events to the analytics SDK and to the engine's analytics service, and decides at
 * start whether the SDK may collect. Awake picks the single client, and only that one goes on in
 * Start to launch the dependency check, which finishes on the SDK's worker thread and reports
 * through the shared handle. The three-part events put all parts into the SDK's event name, while
 * the engine gets the last part as a keyed value through SendDictionary.
 */
#include "analytics/FBAManager.h"

#include <exception>
#include <string>

#include "core/Runtime.h"
#include "core/Services.h"
#include "services/Device.h"
#include "services/Log.h"

using engine::AnalyticsSdk;
using engine::Log;

namespace {

// The switch lists the known statuses; a value outside them is still logged, as "unknown".
std::string_view StatusName(AnalyticsSdk::DependencyStatus status) {
    switch (status) {
        case AnalyticsSdk::DependencyStatus::Available:
            return "Available";
        case AnalyticsSdk::DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case AnalyticsSdk::DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case AnalyticsSdk::DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case AnalyticsSdk::DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "unknown";
}

/// Runs `send` and logs what it throws under `what`.
template <class Fn>
void Logged(std::string_view what, Fn&& send) {
    // Covers only what `send` throws before it returns. An exception raised later in a callback
    // that `send` registered is not caught here.
    try {
        send();
    } catch (const std::exception& e) {
        Log::Error("analytics: {} failed: {}", what, e.what());
    } catch (...) {
        Log::Error("analytics: {} failed with an unknown exception", what);
    }
}

}  // namespace

void FBAManager::Awake() {
    // Whichever client wakes first while Instance is empty wins; the others fall through to the
    // destruction below.
    if (!Instance) {
        Instance = this;
        engine::DontDestroyOnLoad(gameObject());
        return;
    }
    Logged("destroying a second analytics client", [this] { engine::Destroy(gameObject()); });
}

void FBAManager::Start() {
    if (Instance.get() != this) return;  // a copy waiting for its destruction must not restart the SDK
    Logged("starting the SDK dependency check", [this] {
        AnalyticsSdk& sdk = engine::Services::Get<AnalyticsSdk>();
        const bool android =
            engine::Services::Get<engine::Device>().platform == engine::Device::Platform::Android;
        // Collection stays off until the SDK says it can run here (its own default is on).
        sdk.SetAnalyticsCollectionEnabled(false);
        // Runs on the SDK's worker thread: it may touch only the shared handle and the SDK's atomic
        // switch. The SDK joins the thread before it is destroyed, so `sdk` outlives the call.
        sdk.CheckAndFixDependenciesAsync(
            [handle = app, &sdk, android](AnalyticsSdk::DependencyStatus status) {
                if (status != AnalyticsSdk::DependencyStatus::Available) {
                    Log::Error("analytics: could not resolve the SDK dependencies: {}", StatusName(status));
                } else if (!android) {
                    Log::Info("Not Android");
                } else {
                    sdk.SetAnalyticsCollectionEnabled(true);
                    // The release store comes after collection is switched on, so a thread that
                    // reads the pointer with acquire also sees what was done before it.
                    handle->sdk.store(&sdk, std::memory_order_release);
                    Log::Info("analytics: SDK ready, collection enabled");
                }
                // Stored last and on every outcome. Once DependencyCheckDone() returns true, the
                // value of handle->sdk is final, and nullptr then means unavailable or not
                // Android.
                handle->checked.store(true, std::memory_order_release);
            });
    });
}

void FBAManager::CustomEvent(std::string_view eventName) {
    // Both sends share one catch, so when the SDK throws, the engine event is left out as well.
    Logged(fmt::format("event {}", eventName), [eventName] {
        engine::Services::Get<AnalyticsSdk>().LogEvent(eventName);
        engine::Services::Get<engine::EngineAnalytics>().CustomEvent(eventName);
    });
}

void FBAManager::CustomEvent(std::string_view eventName, std::string_view parameterName,
                             std::string_view parameter) {
    // The parts are joined without a separator: "Level", "Won", "Snow" gives the SDK
    // "LevelWonSnow", and the engine "LevelWon" with Name set to "Snow".
    LogSdkEvent(fmt::format("{}{}{}", eventName, parameterName, parameter));
    SendDictionary(fmt::format("{}{}", eventName, parameterName), parameter);
}

void FBAManager::CustomEvent(std::string_view eventName, std::string_view parameterName, int parameter) {
    // With "Level", "Won" and 7 the SDK gets "LevelWon7", and the engine "LevelWon" with
    // LevelNumber 7 as a number.
    LogSdkEvent(fmt::format("{}{}{}", eventName, parameterName, parameter));
    SendDictionary(fmt::format("{}{}", eventName, parameterName), parameter);
}

void FBAManager::SendDictionary(std::string_view modeAndStatus, std::string_view id) {
    // Without the clear, emplace would keep an old value under the same key, and a LevelNumber
    // from the other overload would go out with this event.
    _eventDictionary.clear();
    _eventDictionary.emplace(kNameKey, std::string(id));
    engine::Services::Get<engine::EngineAnalytics>().CustomEvent(modeAndStatus, _eventDictionary);
}

void FBAManager::SendDictionary(std::string_view modeAndStatus, int number) {
    _eventDictionary.clear();
    _eventDictionary.emplace(kLevelNumberKey, number);
    engine::Services::Get<engine::EngineAnalytics>().CustomEvent(modeAndStatus, _eventDictionary);
}

void FBAManager::LogSdkEvent(const std::string& name) {
    // Capturing the name by reference works because Logged runs the lambda before it returns.
    Logged(fmt::format("event {}", name), [&name] { engine::Services::Get<AnalyticsSdk>().LogEvent(name); });
}
