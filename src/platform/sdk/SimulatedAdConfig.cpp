#include "sdk/SimulatedAdConfig.h"

#include <algorithm>
#include <string>

#include "services/Settings.h"

namespace engine {

SimulatedAdConfig SimulatedAdConfig::FromSettings(const Settings& settings, std::string_view section,
                                                  std::string name) {
    SimulatedAdConfig c;
    const std::string prefix = std::string(section) + ".";
    auto real = [&](const char* key, double fallback) { return settings.GetDouble(prefix + key, fallback); };
    c.name = settings.GetString(prefix + "name", name);
    c.fillRate = std::clamp(real("fill_rate", c.fillRate), 0.0, 1.0);
    c.loadErrorRate = std::clamp(real("load_error_rate", c.loadErrorRate), 0.0, 1.0);
    c.showFailureRate = std::clamp(real("show_failure_rate", c.showFailureRate), 0.0, 1.0);
    c.minLoadSeconds = std::max(0.0, real("min_load_seconds", c.minLoadSeconds));
    c.maxLoadSeconds = std::max(c.minLoadSeconds, real("max_load_seconds", c.maxLoadSeconds));
    c.rewardSeconds = real("reward_seconds", c.rewardSeconds);
    c.closeDelaySeconds = std::max(0.0, real("close_delay_seconds", c.closeDelaySeconds));
    c.completeSeconds = real("complete_seconds", c.completeSeconds);
    c.consentRequired = settings.GetBool(prefix + "consent_required", c.consentRequired);
    return c;
}

}  // namespace engine
