/*
 * Merges TOML layers into one flat table of dotted keys and answers typed lookups from it. Text
 * from a file or a caller passes a size check and a character scan before the parser sees it; then
 * the names of secret keys are collected and the nested tables are walked into entries, where a
 * later layer replaces an earlier one. The typed getters ask the environment first, then the
 * merged entries, then use the caller's fallback. Values are masked or shortened before they are
 * logged, which relies on the secret names being known first.
 */
#include "services/Settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "core/Services.h"
#include "services/Log.h"
#include "storage/BoundedFile.h"
#include "storage/DataFolder.h"

namespace engine {
namespace {

// Names a top-level array of full dotted keys whose values must not be logged; it is not stored as
// a setting itself.
constexpr std::string_view kSecretListKey = "secret_keys";
constexpr std::string_view kFileName = "settings.toml";
// The shipped defaults are 4 kB with keys one dot deep; the parser recurses once per dotted part,
// table-header part and nested inline table or array, so both are bounded before it sees the text.
constexpr std::size_t kMaxFileBytes = 1u << 20;
constexpr int kMaxKeyDots = 16;
constexpr int kMaxSettingsNesting = 16;

/// TOML allows no control character but tab and the line ends, in strings or out of them.
bool IsForbiddenControl(char c) {
    // Plain char may be signed, so without the cast a byte such as 0xC3 would be negative and pass
    // for a control character below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f;
}

bool IsOutsideAscii(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

/// Index just past the string that opens at `start`: basic ("...", with escapes) or literal ('...'),
/// each also in a multi-line form. Counts the lines it passes into `line`.
std::size_t StringEnd(std::string_view text, std::size_t start, std::size_t& line) {
    const char c = text[start];
    const std::string_view triple = c == '"' ? R"(""")" : "'''";
    // An empty string "" does not match the triple form, so it is taken as a single quote that
    // closes at once, giving start + 2.
    const std::string_view quote = text.substr(start, 3) == triple ? triple : text.substr(start, 1);
    std::size_t j = start + quote.size();
    while (j < text.size() && text.compare(j, quote.size(), quote) != 0) {
        if (text[j] == '\n') ++line;
        // In a basic string a backslash takes the next byte with it, so \" does not close the
        // string; in a literal string a backslash is an ordinary byte.
        j += c == '"' && text[j] == '\\' ? 2 : 1;
    }
    // For a string left open, j has reached the end of the text or passed it, so the result is
    // greater than text.size(). The caller recognises an unclosed string by exactly that.
    return j + quote.size();
}

/// Why `text` is refused before parsing (too many dots in one key or table header, arrays and
/// inline tables nested too deep, a control character, a string left open, or a character outside
/// ASCII anywhere but in a comment), or nullopt. Dots and brackets count only outside strings and
/// comments; text that is malformed otherwise is left to the parser. Every setting is ASCII (ids,
/// numbers, addresses), and the TOML parser we link reaches undefined behaviour when it meets some
/// letters outside ASCII, even inside a string that follows a malformed value.
std::optional<std::string> RefusedBeforeParsing(std::string_view text) {
    // Dots seen since the last newline, equals sign, comma or bracket. In "a.b.c = 1.5" the key
    // counts two, the equals sign resets, and the number counts one of its own.
    int dots = 0;
    int depth = 0;
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsForbiddenControl(c)) {
            return fmt::format("line {} holds a control character", line);
        } else if (c == '"' || c == '\'') {
            const std::size_t end = StringEnd(text, i, line);
            if (end > text.size()) return fmt::format("a string on line {} is never closed", line);
            const std::string_view string = text.substr(i, end - i);
            if (std::any_of(string.begin(), string.end(), [](char b) { return IsOutsideAscii(b); }))
                return fmt::format("a string on line {} holds a character outside ASCII", line);
            i = end - 1;  // the loop's step passes the closing quote
        } else if (c == '#') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        } else if (c == '.') {
            // The increment comes first, so 16 dots pass and the 17th is refused.
            if (++dots > kMaxKeyDots)
                return fmt::format("a key on line {} has more than {} dots", line, kMaxKeyDots);
        } else if (c == '[' || c == '{') {
            dots = 0;
            // Table headers count here too: [a] reaches depth 1 and [[a]] depth 2, and their
            // closing brackets bring it back down before the next line.
            if (++depth > kMaxSettingsNesting)
                return fmt::format("line {} nests deeper than {} levels", line, kMaxSettingsNesting);
        } else if (c == ']' || c == '}') {
            dots = 0;
            --depth;
        } else if (c == '\n' || c == '=' || c == ',') {
            if (c == '\n') ++line;
            dots = 0;
        } else if (IsOutsideAscii(c)) {
            return fmt::format("line {} has a character outside ASCII", line);
        }
    }
    return std::nullopt;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::optional<std::int64_t> ParseInt(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12ab" stops at the third character and is refused. A number
    // beyond 64 bits is refused through ec, and from_chars takes neither leading spaces nor a plus
    // sign.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Takes a std::string rather than a view because strtod needs a terminating null. Trailing text is
// refused: "1.5x" ends after three of its four characters.
std::optional<double> ParseDouble(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

// Case does not matter, so "YES" is true. Other words, and empty text, give nullopt, which lets
// the caller tell a bad value from a false one.
std::optional<bool> ParseBool(std::string_view text) {
    const std::string t = Lower(text);
    if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "0" || t == "no" || t == "off") return false;
    return std::nullopt;
}

}  // namespace

Settings::Settings()
    : Settings(Sources{std::filesystem::path(RIDGERIDER_ASSETS_DIR) / kFileName,
                       Services::Get<DataFolder>().Root() / kFileName,
                       [](const std::string& name) -> std::optional<std::string> {
                           const char* value = std::getenv(name.c_str());
                           // Only an unset variable gives nullopt. One set to nothing yields an
                           // empty string, which counts as an override.
                           if (!value) return std::nullopt;
                           return std::string(value);
                       }}) {}

// The defaults must be merged before the user file: that order lets the user's values win, and
// lets a user key missing from the defaults be reported as unknown.
Settings::Settings(const Sources& sources) : env_(sources.env) {
    if (!MergeFile(sources.defaultsFile, false))
        Log::Error("Settings: no usable defaults at {}; built-in fallbacks apply",
                   sources.defaultsFile.string());
    if (!sources.userFile.empty()) MergeFile(sources.userFile, true);
    // Announce the environment overrides of known keys once; the getters read the environment live.
    for (const auto& [key, value] : entries_) {
        // Runs after both merges, so secret names from either file are already known when
        // Printable decides what to show.
        if (EnvText(key)) Log::Info("Settings: {} = {} (environment)", key, Printable(key));
    }
}

Settings Settings::FromText(std::string_view text, std::string_view sourceName) {
    Settings settings{NoLayers{}};
    // The merge result is dropped, so a caller learns of refused text only through the log.
    settings.MergeText(text, std::string(sourceName), false);
    return settings;
}

bool Settings::MergeFile(const std::filesystem::path& file, bool userFile) {
    const FileReadResult read = ReadBoundedFile(file, kMaxFileBytes);
    // Having no user file is normal and passes silently; missing defaults go on to the error
    // below.
    if (read.status == FileReadStatus::Absent && userFile) return false;
    if (!read.ok()) {
        Log::Error("Settings: cannot read {}: {}; its values are not used", file.string(), read.error);
        return false;
    }
    return MergeText(read.text, file.string(), userFile);
}

bool Settings::MergeText(std::string_view text, const std::string& label, bool userFile) {
    // MergeFile has already bounded what it read, but FromText arrives here directly with text of
    // any size.
    if (text.size() > kMaxFileBytes) {
        Log::Error("Settings: {} is larger than {} bytes; its values are not used", label, kMaxFileBytes);
        return false;
    }
    if (const std::optional<std::string> reason = RefusedBeforeParsing(text)) {
        Log::Error("Settings: cannot read {}: {}; its values are not used", label, *reason);
        return false;
    }
    toml::table root;
    try {
        root = toml::parse(text, label);
    } catch (const toml::parse_error& e) {
        // The parser's description can quote the offending text, which may be a secret: position only.
        Log::Error("Settings: cannot read {} (line {}, column {})", label, e.source().begin.line,
                   e.source().begin.column);
        return false;
    }
    // Collected before the walk, because the walk logs user values and must already know which
    // ones to mask. Names add up across layers, so a user file can add secrets but not remove one
    // the defaults list.
    if (const auto* list = root.get_as<toml::array>(kSecretListKey)) {
        for (const auto& item : *list)
            if (const auto* name = item.as_string()) secrets_.insert(name->get());
    }

    int count = 0;
    // A std::function, not a plain auto lambda, so that the body can call itself for nested
    // tables. A volume under [audio] gets the key "audio.volume".
    std::function<void(const toml::table&, const std::string&)> walk = [&](const toml::table& table,
                                                                           const std::string& prefix) {
        for (const auto& [name, node] : table) {
            const std::string key =
                prefix.empty() ? std::string(name.str()) : prefix + "." + std::string(name.str());
            // Skipped at the top level only; the same name inside a table is an ordinary setting.
            if (prefix.empty() && name.str() == kSecretListKey) continue;
            std::optional<Value> value;
            if (const auto* t = node.as_table()) {
                walk(*t, key);
                continue;
            } else if (const auto* b = node.as_boolean()) {
                value = b->get();
            } else if (const auto* i = node.as_integer()) {
                value = i->get();
            } else if (const auto* f = node.as_floating_point()) {
                value = f->get();
            } else if (const auto* s = node.as_string()) {
                value = s->get();
            }
            // Arrays and TOML dates and times end up here. The entry is skipped and the rest of
            // the file still applies.
            if (!value) {
                Log::Error("Settings: {} in {} has an unsupported type and is ignored", Excerpt(key), label);
                continue;
            }
            // Must be asked before the assignment below, which inserts the key and would make it
            // look known.
            const bool known = entries_.contains(key);
            // The new value replaces the type as well as the content, so text over a number makes
            // GetInt report a mismatch.
            entries_[key] = *value;
            if (userFile) {
                if (!known) Log::Info("Settings: {} in {} is not a known setting", Excerpt(key), label);
                Log::Info("Settings: {} = {} (user file)", Excerpt(key), Printable(key));
            }
            ++count;
        }
    };
    walk(root, "");
    Log::Info("Settings: {} values from {}", count, label);
    return true;
}

std::optional<std::string> Settings::EnvText(std::string_view key) const {
    // Calling an empty std::function would throw, so settings without an environment source stop
    // here.
    if (!env_) return std::nullopt;
    return env_(EnvName(key));
}

// The pointer refers into entries_ and is null when no layer set the key.
const Settings::Value* Settings::FileValue(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

// Names the key but not its value, which may be a secret.
void Settings::LogMismatch(std::string_view key, const char* wanted) const {
    Log::Error("Settings: {} is not {}; using the built-in value", key, wanted);
}

// Gives the variable's name, since that is what the user has to correct, and leaves out its value.
void Settings::LogBadEnv(std::string_view key, const char* wanted) const {
    Log::Error("Settings: {} is not {}; ignored", EnvName(key), wanted);
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    if (auto text = EnvText(key)) return *text;
    const Value* value = FileValue(key);
    if (!value) return std::string(fallback);
    // Numbers and booleans are not converted: a file value of 80 read as text logs a mismatch and
    // gives the fallback.
    if (const auto* s = std::get_if<std::string>(value)) return *s;
    LogMismatch(key, "text");
    return std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) const {
    // Both sources hold 64-bit integers: 3000000000 parses, but exceeds the int maximum of
    // 2147483647 and is rejected, not truncated.
    auto fits = [](std::int64_t v) {
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    };
    if (auto text = EnvText(key)) {
        if (auto parsed = ParseInt(*text); parsed && fits(*parsed)) return static_cast<int>(*parsed);
        // A bad override does not end the lookup; the file value is tried next, and then the
        // fallback.
        LogBadEnv(key, "a whole number");
    }
    const Value* value = FileValue(key);
    if (!value) return fallback;
    if (const auto* i = std::get_if<std::int64_t>(value); i && fits(*i)) return static_cast<int>(*i);
    LogMismatch(key, "a whole number");
    return fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) const {
    if (auto text = EnvText(key)) {
        if (auto parsed = ParseDouble(*text)) return *parsed;
        LogBadEnv(key, "a number");
    }
    const Value* value = FileValue(key);
    if (!value) return fallback;
    if (const auto* d = std::get_if<double>(value)) return *d;
    // A whole number in a file, such as 3, is read as 3.0. GetInt does not convert the other way,
    // so it refuses 3.0.
    if (const auto* i = std::get_if<std::int64_t>(value)) return static_cast<double>(*i);
    LogMismatch(key, "a number");
    return fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    if (auto text = EnvText(key)) {
        if (auto parsed = ParseBool(*text)) return *parsed;
        LogBadEnv(key, "true or false");
    }
    const Value* value = FileValue(key);
    if (!value) return fallback;
    // Files need a real TOML boolean; the looser forms such as 1 or "yes" are accepted from the
    // environment only.
    if (const auto* b = std::get_if<bool>(value)) return *b;
    LogMismatch(key, "true or false");
    return fallback;
}

bool Settings::Has(std::string_view key) const {
    // Tells only that a value exists, not that it has a usable type; a getter may still give its
    // fallback.
    return FileValue(key) || EnvText(key);
}

bool Settings::IsSecret(std::string_view key) const {
    return secrets_.contains(key);
}

std::string Settings::Printable(std::string_view key) const {
    // Checked before either source is read, so a secret is masked wherever its value comes from.
    if (IsSecret(key)) return "<secret>";
    // The environment goes first, as in the getters, so the text shown is the override.
    if (auto text = EnvText(key)) return "\"" + Excerpt(*text) + "\"";
    const Value* value = FileValue(key);
    if (!value) return "<unset>";
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return "\"" + Excerpt(v) + "\"";
            } else {
                return fmt::format("{}", v);
            }
        },
        *value);
}

std::string Settings::EnvName(std::string_view key) {
    std::string name = "RIDGERIDER_";
    for (const char c : key) {
        const auto u = static_cast<unsigned char>(c);
        // "audio.volume" becomes RIDGERIDER_AUDIO_VOLUME. The mapping is not reversible: "a.b" and
        // "a_b" share one variable, so new keys should differ in more than case or punctuation.
        name.push_back(std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_');
    }
    return name;
}

}  // namespace engine
