#include "sdk/SimulatedAdConfig.h"

#include <cmath>
#include <string>

#include "services/Log.h"
#include "services/Settings.h"

namespace engine {
namespace {

/// Reads the real settings of one section; a value outside its range keeps the built-in one.
class SectionReader final {
public:
    SectionReader(const Settings& settings, std::string_view section)
        : settings_(settings), prefix_(std::string(section) + ".") {}

    std::string Key(const char* name) const { return prefix_ + name; }

    /// `*value` from the key when it is finite and within [min, max]; otherwise it stays as it was.
    void Real(const char* name, double* value, double min, double max, const char* range) const {
        const std::string key = Key(name);
        const double read = settings_.GetDouble(key, *value);
        if (std::isfinite(read) && read >= min && read <= max) {
            *value = read;
            return;
        }
        // Printable keeps a secret key's value out of the log.
        Log::Error("Settings: {} = {} is not {}; using the built-in {}", key, settings_.Printable(key), range,
                   *value);
    }

private:
    const Settings& settings_;
    std::string prefix_;
};

}  // namespace

SimulatedAdConfig SimulatedAdConfig::FromSettings(const Settings& settings, std::string_view section,
                                                  std::string name) {
    SimulatedAdConfig c;
    const SectionReader read(settings, section);
    constexpr double kNoLimit = HUGE_VAL;
    c.name = settings.GetString(read.Key("name"), name);
    read.Real("fill_rate", &c.fillRate, 0.0, 1.0, "a share from 0 to 1");
    read.Real("load_error_rate", &c.loadErrorRate, 0.0, 1.0, "a share from 0 to 1");
    read.Real("show_failure_rate", &c.showFailureRate, 0.0, 1.0, "a share from 0 to 1");
    const SimulatedAdConfig builtIn;
    read.Real("min_load_seconds", &c.minLoadSeconds, 0.0, kNoLimit, "a finite time of 0 or more");
    read.Real("max_load_seconds", &c.maxLoadSeconds, 0.0, kNoLimit, "a finite time of 0 or more");
    if (c.minLoadSeconds > c.maxLoadSeconds) {
        Log::Error("Settings: {} is above {}; both use their built-in values", read.Key("min_load_seconds"),
                   read.Key("max_load_seconds"));
        c.minLoadSeconds = builtIn.minLoadSeconds;
        c.maxLoadSeconds = builtIn.maxLoadSeconds;
    }
    // Negative is meaningful for these two (never by itself), so only non-finite values are refused.
    read.Real("reward_seconds", &c.rewardSeconds, -kNoLimit, kNoLimit, "a finite time");
    read.Real("close_delay_seconds", &c.closeDelaySeconds, 0.0, kNoLimit, "a finite time of 0 or more");
    read.Real("complete_seconds", &c.completeSeconds, -kNoLimit, kNoLimit, "a finite time");
    c.consentRequired = settings.GetBool(read.Key("consent_required"), c.consentRequired);
    return c;
}

}  // namespace engine
