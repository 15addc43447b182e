#pragma once
// Which outside links the game may open: a link is parsed with libcurl's URL parser and accepted only
// for an allowed scheme and host, so what is checked is what the browser or store would be given.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LinkPolicy {
    /// Hosts whose https pages may open (compared without case), on the default port only.
    std::vector<std::string> httpsHosts;
    /// Schemes of apps (a store's own scheme) whose links may open, with any host but no credentials.
    std::vector<std::string> appSchemes;

    /// The link as the parser puts it back together when it is allowed; nullopt with the reason in
    /// `reason` otherwise. Links with spaces, control bytes or credentials are never allowed.
    std::optional<std::string> Check(std::string_view link, std::string* reason = nullptr) const;
};

/// A URL as libcurl's parser reads it; scheme and host in lower case, absent parts empty.
struct UrlParts {
    std::string scheme, user, password, host, port, path;
    /// The whole URL as the parser puts it back together.
    std::string url;
};
/// `url` parsed (any scheme); nullopt when it does not parse, or when libcurl cannot be loaded (logged).
std::optional<UrlParts> ParseUrl(std::string_view url);

/// `text` with ASCII letters lower-cased.
std::string AsciiLower(std::string_view text);

/// `text` percent-encoded for use inside a query value (letters, digits and -._~ stay); empty when
/// libcurl cannot be loaded.
std::string EncodeQueryValue(std::string_view text);

}  // namespace engine
