#pragma once
// The home screens' web links: their targets are settings (links.*), so a maker's page that moves
// needs no rebuild, and only https targets are opened.

#include <string>
#include <string_view>

namespace WebLinks {

/// Settings keys of the link targets.
inline constexpr std::string_view kDeveloperPage = "links.developer_page";
inline constexpr std::string_view kPrivacyPolicy = "links.privacy_policy";
inline constexpr std::string_view kOtherGame = "links.other_game";

/// The https URL the setting `key` holds; empty (logged) when it is unset or not https.
std::string FromSettings(std::string_view key);

/// Opens `url` when the device reports a network; offline does nothing. Failures are logged with
/// `who`. True when the device took the URL.
bool OpenWhenOnline(std::string_view url, std::string_view who);

/// Opens `url` whatever the reachability (the store opens its own page offline); failures logged.
bool Open(std::string_view url, std::string_view who);

}  // namespace WebLinks
