#pragma once
// JSON for save files and event parameters. Save files are written with DumpCompact (one line, keys in
// insertion order) so a diff of two saves stays readable and the bytes are stable between runs.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

/// Largest JSON file the game reads from disk (catalogues, looks, sound tables, levels); the largest
/// shipped one is under 30 kB.
inline constexpr std::size_t kMaxJsonFileBytes = 4u << 20;

/// Deepest nesting of arrays and objects ParseJson accepts; no file of ours comes near it.
inline constexpr int kMaxJsonDepth = 64;

/// Parses `text`; nullopt on malformed input or nesting deeper than kMaxJsonDepth, with the reason in
/// `*error` when given (the parser's message, cut short). Never throws.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

/// One line, no indentation, e.g. {"coins":2500,"gems":40}. Invalid UTF-8 in strings is replaced by
/// U+FFFD instead of throwing, so a bad name from outside cannot stop a save.
std::string DumpCompact(const OrderedJson& value);

}  // namespace engine
