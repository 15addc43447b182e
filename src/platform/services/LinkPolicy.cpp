/*
 * Decides whether an outside link may be opened, and offers the URL parsing and encoding helpers
 * this rests on. Check screens the raw bytes, has ParseUrl split the link through libcurl,
 * compares the lower-cased scheme and host with the policy's lists, and returns the reassembled
 * URL instead of the text it was given. libcurl is loaded on demand, and when that fails ParseUrl
 * yields nullopt and EncodeQueryValue an empty string.
 */
#include "services/LinkPolicy.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "services/CurlLibrary.h"

namespace engine {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { Curl().url_cleanup(url); }
};

/// The part, or empty when the link has none.
std::string Part(const CurlFunctions& curl, CURLU* url, CURLUPart part) {
    // libcurl allocates the string, so it is copied and then released with libcurl's own free.
    // Flags of 0 leave a port empty unless the link spells one out.
    char* value = nullptr;
    if (curl.url_get(url, part, &value, 0) != CURLUE_OK || !value) return {};
    std::string text(value);
    curl.free(value);
    return text;
}

// Only the list entries are lower-cased here; `name` must already be in lower case, as ParseUrl
// delivers scheme and host.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return AsciiLower(n) == name; });
}

}  // namespace

std::optional<std::string> LinkPolicy::Check(std::string_view link, std::string* reason) const {
    const auto refuse = [reason](const char* why) -> std::optional<std::string> {
        if (reason) *reason = why;
        return std::nullopt;
    };
    // This also refuses a zero byte, so the c_str() passed on in ParseUrl covers the whole link.
    const bool clean = std::none_of(link.begin(), link.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
    if (link.empty() || !clean) return refuse("empty, or holds spaces or control characters");

    const std::optional<UrlParts> url = ParseUrl(link);
    // A libcurl that cannot be loaded ends here too, so links are then refused.
    if (!url || url->url.empty()) return refuse("not a URL");
    if (!url->user.empty() || !url->password.empty()) return refuse("carries credentials");
    // https is settled by host alone, so listing it in appSchemes has no effect. An explicit
    // ":443" is refused like any other port. Plain http passes only if appSchemes names it.
    if (url->scheme == "https") {
        if (!Contains(httpsHosts, url->host)) return refuse("host not allowed");
        if (!url->port.empty()) return refuse("port not allowed");
    } else if (!Contains(appSchemes, url->scheme)) {
        return refuse("scheme not allowed");
    }
    return url->url;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::optional<UrlParts> ParseUrl(std::string_view url) {
    const CurlFunctions* curl = TryLoad<CurlFunctions>();
    if (!curl) return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl->url());
    const std::string text(url);
    if (!parsed ||
        curl->url_set(parsed.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    const auto part = [&](CURLUPart which) { return Part(*curl, parsed.get(), which); };
    return UrlParts{AsciiLower(part(CURLUPART_SCHEME)),
                    part(CURLUPART_USER),
                    part(CURLUPART_PASSWORD),
                    AsciiLower(part(CURLUPART_HOST)),
                    part(CURLUPART_PORT),
                    part(CURLUPART_PATH),
                    part(CURLUPART_URL)};
}

std::string EncodeQueryValue(std::string_view text) {
    const CurlFunctions* curl = TryLoad<CurlFunctions>();
    if (!curl) return {};
    std::string encoded;
    // The result is a libcurl allocation, or null on failure, which leaves `encoded` empty. For
    // example, "a b&c" becomes "a%20b%26c".
    char* escaped = curl->easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped) encoded = escaped;
    curl->free(escaped);
    return encoded;
}

}  // namespace engine
