#include "storage/Json.h"

#include <fmt/format.h>

#include "services/Log.h"

namespace engine {
namespace {

/// Where `text` first nests arrays and objects deeper than `maxDepth`, or npos. Brackets inside
/// strings do not count; malformed text is left to the parser.
std::size_t FirstTooDeep(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    // Copying, comparing and printing a value recurse once per level: a bound here keeps every later
    // use of the value within the stack.
    if (const std::size_t at = FirstTooDeep(text, kMaxJsonDepth); at != std::string_view::npos) {
        if (error) *error = fmt::format("nested deeper than {} levels at byte {}", kMaxJsonDepth, at);
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        // The parser quotes the token it stopped at, which can be the rest of a long file.
        if (error) *error = Excerpt(e.what(), 160);
        return std::nullopt;
    }
}

std::string DumpCompact(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace engine
