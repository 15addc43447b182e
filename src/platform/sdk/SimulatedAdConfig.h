#pragma once
// How a simulated ad network behaves: fill, latency, failures and how long a shown ad lasts.
// All durations are real (unscaled) seconds. Draws come from the simulation's own seeded source,
// so a seed replays the same fills and latencies.

#include <string>
#include <string_view>

namespace engine {

class Settings;

struct SimulatedAdConfig {
    /// Reads the keys of `section` (fill_rate, load_error_rate, show_failure_rate, min_load_seconds,
    /// max_load_seconds, reward_seconds, close_delay_seconds, complete_seconds, consent_required, name).
    /// Absent keys keep the values below, and so does a value that is not finite or out of its range
    /// (a rate outside [0, 1], a negative delay, a minimum above the maximum), with a log line naming
    /// the key.
    static SimulatedAdConfig FromSettings(const Settings& settings, std::string_view section,
                                          std::string name);

    std::string name = "Ads";      // shown on the overlay
    double fillRate = 1.0;         // share of loads, among those without error, that return an ad
    double loadErrorRate = 0.0;    // share of loads that fail with a request error
    double showFailureRate = 0.0;  // share of shows that fail
    double minLoadSeconds = 0.2;   // load latency is drawn from [min, max]
    double maxLoadSeconds = 1.0;
    double rewardSeconds = 5.0;         // watch time until a rewarded ad's reward is earned; < 0: never
    double closeDelaySeconds = 0.0;     // the close control is enabled after this long
    double completeSeconds = 6.0;       // the ad ends by itself after this long; < 0: only the close control
    bool holdLoads = false;             // loads wait for ResolveLoad (tests script the order)
    bool throwOnInitialize = false;     // second network: Initialize throws
    bool initializationFails = false;   // second network: OnInitializationFailed instead of complete
    bool throwOnShow = false;           // second network: Show throws
    bool consentRequired = false;       // primary: the player is in a region that needs consent
    bool consentUpdateFails = false;    // primary: the consent information update reports an error
    bool consentFormLoadFails = false;  // primary: the consent form does not load
};

}  // namespace engine
