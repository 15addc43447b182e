/*
 * Resolves settings by dotted key from layers: a defaults file, a user file whose values replace
 * the defaults, and environment variables that win over both. MergeFile and MergeText parse TOML
 * and flatten it into entries_ during construction. The getters then try EnvText, FileValue and
 * the caller's fallback, in that order. Names in the secret list go into secrets_, and Printable
 * hides their values from the log.
 */
#include "platform/Settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/Services.h"

namespace engine {
namespace {

constexpr std::string_view kSecretListKey = "secret_keys";
constexpr std::string_view kFileName = "settings.toml";

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::optional<std::int64_t> ParseInt(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number in range: "12x", "+5" and " 5" are refused, while "-5"
    // passes.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Takes a std::string because strtod needs a terminating zero. The end check refuses trailing text
// such as "1.5x"; exponents such as "1e3" pass.
std::optional<double> ParseDouble(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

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
                           // An unset variable gives nullopt, but one set to nothing gives "",
                           // which GetString returns as it is and the number and bool getters
                           // reject.
                           if (!value) return std::nullopt;
                           return std::string(value);
                       }}) {}

Settings::Settings(EnvLookup env) : env_(std::move(env)) {}

// Delegating first sets env_, which Printable consults while the files are being merged.
Settings::Settings(const Sources& sources) : Settings(sources.env) {
    // Defaults must be merged before the user file, since the later value for a key replaces the
    // earlier. Missing defaults are logged as an error; a missing user file is normal and passes
    // silently.
    if (!MergeFile(sources.defaultsFile, false))
        Log::Error("Settings: no usable defaults at {}; built-in fallbacks apply",
                   sources.defaultsFile.string());
    std::error_code ec;
    if (!sources.userFile.empty() && std::filesystem::exists(sources.userFile, ec))
        MergeFile(sources.userFile, true);
    // Announce the environment overrides of known keys once; the getters read the environment live.
    for (const auto& [key, value] : entries_) {
        if (EnvText(key)) Log::Info("Settings: {} = {} (environment)", key, Printable(key));
    }
}

std::optional<Settings> Settings::FromText(std::string_view text, std::string_view source) {
    // With an empty lookup EnvText finds nothing, so the result depends on the text alone.
    Settings settings{EnvLookup{}};
    if (!settings.MergeText(text, std::string(source), false)) return std::nullopt;
    return settings;
}

bool Settings::MergeFile(const std::filesystem::path& file, bool userFile) {
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing; a missing file is left
    // for the caller to log.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    // An empty file passes: copying no characters sets the fail bit on the output stream, not on
    // the input, and the text then parses as an empty table.
    if (!in || in.bad()) {
        Log::Error("Settings: cannot read {}", file.string());
        return false;
    }
    return MergeText(text.str(), file.string(), userFile);
}

bool Settings::MergeText(std::string_view text, const std::string& source, bool userFile) {
    toml::table root;
    try {
        // Parsing finishes before anything is merged, so a syntax error leaves entries_ and
        // secrets_ as they were.
        root = toml::parse(text, source);
    } catch (const toml::parse_error& e) {
        // The parser's description can quote the offending text, which may be a secret: position only.
        Log::Error("Settings: cannot read {} (line {}, column {})", source, e.source().begin.line,
                   e.source().begin.column);
        return false;
    }
    // Secret names are collected before the walk, because the walk logs user values through
    // Printable. Names from several files add up, and items that are not strings are skipped.
    if (const auto* list = root.get_as<toml::array>(kSecretListKey)) {
        for (const auto& item : *list)
            if (const auto* name = item.as_string()) secrets_.insert(name->get());
    }

    int count = 0;
    // A std::function so that the lambda can call itself for nested tables. The prefix builds the
    // key: volume = 5 under [audio] becomes "audio.volume".
    std::function<void(const toml::table&, const std::string&)> walk = [&](const toml::table& table,
                                                                           const std::string& prefix) {
        for (const auto& [name, node] : table) {
            const std::string key =
                prefix.empty() ? std::string(name.str()) : prefix + "." + std::string(name.str());
            // Only the top-level list is special; the same name inside a table is an ordinary
            // setting.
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
            // Arrays, dates and times match no branch above and arrive here without a value.
            if (!value) {
                Log::Error("Settings: {} in {} has an unsupported type and is ignored", key, source);
                continue;
            }
            // Must be read before the assignment below, which adds the key.
            const bool known = entries_.contains(key);
            // The new value may have another type than the one it replaces; types are checked only
            // when a getter reads the key.
            entries_[key] = *value;
            if (userFile) {
                if (!known) Log::Info("Settings: {} in {} is not a known setting", key, source);
                Log::Info("Settings: {} = {} (user file)", key, Printable(key));
            }
            ++count;
        }
    };
    walk(root, "");
    Log::Info("Settings: {} values from {}", count, source);
    return true;
}

std::optional<std::string> Settings::EnvText(std::string_view key) const {
    // A lookup is optional: calling an empty std::function would throw.
    if (!env_) return std::nullopt;
    return env_(EnvName(key));
}

const Settings::Value* Settings::FileValue(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void Settings::LogMismatch(std::string_view key, const char* wanted) const {
    // Names the key and the expected type but not the value, which might be secret.
    Log::Error("Settings: {} is not {}; using the built-in value", key, wanted);
}

void Settings::LogBadEnv(std::string_view key, const char* wanted) const {
    Log::Error("Settings: {} is not {}; ignored", EnvName(key), wanted);
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    // Environment text needs no parsing here, so it is returned unchecked. A file value of another
    // type, such as 5, is not converted and gives the fallback.
    if (auto text = EnvText(key)) return *text;
    const Value* value = FileValue(key);
    if (!value) return std::string(fallback);
    if (const auto* s = std::get_if<std::string>(value)) return *s;
    LogMismatch(key, "text");
    return std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) const {
    // Compares as 64-bit before the cast to int: with a 32-bit int, 3000000000 is refused instead
    // of wrapping round.
    auto fits = [](std::int64_t v) {
        return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    };
    if (auto text = EnvText(key)) {
        if (auto parsed = ParseInt(*text); parsed && fits(*parsed)) return static_cast<int>(*parsed);
        // A bad environment value is logged and then passed over, so the file value still gets its
        // turn before the fallback.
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
    // TOML reads 2 as an integer, so it is accepted here as 2.0. GetInt does not do the reverse: a
    // file value of 2.0 is a mismatch there.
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
    // A file value must be a real TOML boolean; the spellings "yes", "on" or "1" work only from
    // the environment.
    if (const auto* b = std::get_if<bool>(value)) return *b;
    LogMismatch(key, "true or false");
    return fallback;
}

bool Settings::Has(std::string_view key) const {
    // Says only that a value is present; a getter may still refuse its type.
    return FileValue(key) || EnvText(key);
}

bool Settings::IsSecret(std::string_view key) const {
    return secrets_.contains(key);
}

std::string Settings::Printable(std::string_view key) const {
    // Comes first so that a secret is hidden whichever layer holds it.
    if (IsSecret(key)) return "<secret>";
    if (auto text = EnvText(key)) return "\"" + *text + "\"";
    const Value* value = FileValue(key);
    if (!value) return "<unset>";
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                // The quotes tell the text "5" from the number 5 in the log.
                return "\"" + v + "\"";
            } else {
                return fmt::format("{}", v);
            }
        },
        *value);
}

std::string Settings::EnvName(std::string_view key) {
    // Letters are upper-cased and anything but a letter or digit becomes '_': "audio.volume" gives
    // RIDGERIDER_AUDIO_VOLUME. Keys that differ only in case or punctuation share one variable.
    std::string name = "RIDGERIDER_";
    for (const char c : key) {
        const auto u = static_cast<unsigned char>(c);
        name.push_back(std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_');
    }
    return name;
}

}  // namespace engine
