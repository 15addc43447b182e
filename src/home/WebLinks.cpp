/*
 * Looks up a link by settings key and hands it to the device. FromSettings returns an empty string
 * for a refused value and Open answers that with false, so callers can chain the two without a
 * check between them.
 */
#include "home/WebLinks.h"

#include <exception>

#include "core/Services.h"
#include "services/Device.h"
#include "services/Log.h"
#include "services/Settings.h"

namespace WebLinks {

std::string FromSettings(std::string_view key) {
    std::string url = engine::Services::Get<engine::Settings>().GetString(key);
    // The comparison is case-sensitive, so an upper-case scheme is refused too.
    if (url.starts_with("https://")) return url;
    engine::Log::Error("link setting {} is not an https URL: '{}'", key, url);
    return {};
}

bool OpenWhenOnline(std::string_view url, std::string_view who) {
    // Being offline returns false without a log line, unlike an exception from the device.
    if (engine::Services::Get<engine::Device>().reachability == engine::Device::Reachability::NotReachable)
        return false;
    return Open(url, who);
}

bool Open(std::string_view url, std::string_view who) {
    if (url.empty()) return false;
    try {
        return engine::Services::Get<engine::Device>().OpenURL(url);
    } catch (const std::exception& e) {
        engine::Log::Error("{}: opening {} failed: {}", who, url, e.what());
        return false;
    }
}

}  // namespace WebLinks
