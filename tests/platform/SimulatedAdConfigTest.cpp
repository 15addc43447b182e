/*
 * Feeds small [ads] sections through Settings::FromText and SimulatedAdConfig::FromSettings, then
 * checks the number that comes out and what was logged on the way. A table covers accepted edge
 * values and refused ones: a refused value leaves the default-constructed field in place and puts
 * its full key in an error. A second test marks a key as secret and expects the refusal to name
 * the key without its value. The text is parsed before the LogCapture is made, so the checks look
 * at what reading the config logs.
 */
#include "sdk/SimulatedAdConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "services/Log.h"
#include "services/Settings.h"

namespace engine {
namespace {

TEST(SimulatedAdConfigTest, ValuesOutOfRangeKeepTheBuiltInAndNameTheKey) {
    // Refused rows expect whatever a default-constructed config holds, so changing a default needs
    // no edit here.
    const SimulatedAdConfig builtIn;
    struct Case {
        const char* toml;  // lines of the [ads] section
        std::function<double(const SimulatedAdConfig&)> field;
        double expected;
        const char* loggedKey;  // nullptr: accepted without a word
    };
    const auto fill = [](const SimulatedAdConfig& c) { return c.fillRate; };
    const auto minLoad = [](const SimulatedAdConfig& c) { return c.minLoadSeconds; };
    const auto maxLoad = [](const SimulatedAdConfig& c) { return c.maxLoadSeconds; };
    const auto reward = [](const SimulatedAdConfig& c) { return c.rewardSeconds; };
    // A row reads one field, so the crossed pair 3 and 2 appears twice: both ends must fall back,
    // not just one. Equal ends, 2 and 2, are a valid range.
    const Case cases[] = {
        {"fill_rate = 0.25", fill, 0.25, nullptr},
        {"fill_rate = 0", fill, 0.0, nullptr},
        {"fill_rate = nan", fill, builtIn.fillRate, "ads.fill_rate"},
        {"fill_rate = 1.5", fill, builtIn.fillRate, "ads.fill_rate"},
        {"fill_rate = -0.1", fill, builtIn.fillRate, "ads.fill_rate"},
        {"load_error_rate = inf", [](const auto& c) { return c.loadErrorRate; }, builtIn.loadErrorRate,
         "ads.load_error_rate"},
        {"show_failure_rate = 2", [](const auto& c) { return c.showFailureRate; }, builtIn.showFailureRate,
         "ads.show_failure_rate"},
        {"min_load_seconds = -1", minLoad, builtIn.minLoadSeconds, "ads.min_load_seconds"},
        {"max_load_seconds = inf", maxLoad, builtIn.maxLoadSeconds, "ads.max_load_seconds"},
        {"min_load_seconds = 3\nmax_load_seconds = 2", minLoad, builtIn.minLoadSeconds,
         "ads.min_load_seconds"},
        {"min_load_seconds = 3\nmax_load_seconds = 2", maxLoad, builtIn.maxLoadSeconds,
         "ads.max_load_seconds"},
        {"min_load_seconds = 2\nmax_load_seconds = 2", maxLoad, 2.0, nullptr},
        {"close_delay_seconds = -3", [](const auto& c) { return c.closeDelaySeconds; },
         builtIn.closeDelaySeconds, "ads.close_delay_seconds"},
        {"reward_seconds = -1", reward, -1.0, nullptr},  // never earned by itself
        {"reward_seconds = -inf", reward, builtIn.rewardSeconds, "ads.reward_seconds"},
        {"complete_seconds = nan", [](const auto& c) { return c.completeSeconds; }, builtIn.completeSeconds,
         "ads.complete_seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toml);
        const Settings settings = Settings::FromText(std::string("[ads]\n") + c.toml + "\n", "ads.toml");
        LogCapture log;
        const SimulatedAdConfig config = SimulatedAdConfig::FromSettings(settings, "ads", "Ads");
        // Exact comparison also catches a NaN that slipped through, since NaN equals nothing.
        EXPECT_EQ(c.field(config), c.expected);
        if (c.loggedKey) {
            EXPECT_TRUE(log.ContainsError(c.loggedKey));
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST(SimulatedAdConfigTest, RefusedSecretValueStaysOutOfTheLog) {
    // secret_keys has to stand above the [ads] header, or TOML would make it a key of that table.
    const Settings settings =
        Settings::FromText("secret_keys = [\"ads.fill_rate\"]\n[ads]\nfill_rate = 7.123456\n", "ads.toml");
    LogCapture log;
    EXPECT_EQ(SimulatedAdConfig::FromSettings(settings, "ads", "Ads").fillRate, SimulatedAdConfig{}.fillRate);
    EXPECT_TRUE(log.ContainsError("ads.fill_rate"));
    EXPECT_FALSE(log.Contains("7.123456"));
}

}  // namespace
}  // namespace engine
