#pragma once
// The store links the game's own promotions open. The store's pages are settings (links.store_*);
// every link is checked against the allow-list they make (the details page's https host and the
// store's app scheme) before the device opens it, and a hostile one is logged and not opened.

#include <string>
#include <string_view>

#include "services/LinkPolicy.h"

namespace StoreLinks {

inline constexpr std::string_view kAppDetailsPage = "links.store_app_details";
inline constexpr std::string_view kAppScheme = "links.store_app_scheme";

/// The store's app-details page for `package` (the setting followed by the package).
std::string AppDetailsPage(std::string_view package);
/// The allow-list the settings make.
engine::LinkPolicy Policy();
/// Opens `link` when the policy allows it; otherwise logs `who` and the reason. True when opened.
bool Open(std::string_view link, std::string_view who);

}  // namespace StoreLinks
