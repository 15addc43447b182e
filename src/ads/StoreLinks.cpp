/*
 * Builds store links from settings and passes a link to the device only after the policy made from
 * those same settings accepts it. The policy is rebuilt on each call to Open, so it follows the
 * current settings.
 */
#include "ads/StoreLinks.h"

#include "core/Services.h"
#include "services/Device.h"
#include "services/Log.h"
#include "services/Settings.h"

namespace StoreLinks {

std::string AppDetailsPage(std::string_view package) {
    return engine::Services::Get<engine::Settings>().GetString(kAppDetailsPage) + std::string(package);
}

engine::LinkPolicy Policy() {
    const auto& settings = engine::Services::Get<engine::Settings>();
    engine::LinkPolicy policy;
    const std::string page = settings.GetString(kAppDetailsPage);
    // A page setting that does not parse or has no host adds nothing, so it allows no https host.
    if (const auto parsed = engine::ParseUrl(page); parsed && !parsed->host.empty()) {
        policy.httpsHosts.push_back(parsed->host);
    }
    if (const std::string scheme = settings.GetString(kAppScheme); !scheme.empty())
        policy.appSchemes.push_back(scheme);
    return policy;
}

bool Open(std::string_view link, std::string_view who) {
    std::string reason;
    const auto allowed = Policy().Check(link, &reason);
    if (!allowed) {
        engine::Log::Error("{}: refused to open '{}' ({})", who, engine::Excerpt(link, 80), reason);
        return false;
    }
    return engine::Services::Get<engine::Device>().OpenURL(*allowed);
}

}  // namespace StoreLinks
