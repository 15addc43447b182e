#pragma once
// The game's settings: identifiers, test switches and tuning that a player or a developer may change
// without a rebuild. Three layers, each overriding the one before:
//   1. assets/settings.toml, the shipped defaults (every key is documented there);
//   2. settings.toml in the data folder, the user's own overrides;
//   3. environment variables RIDGERIDER_<SECTION>_<KEY>, upper-case ("ad_primary.banner_id" is
//      read from RIDGERIDER_AD_PRIMARY_BANNER_ID).
// Keys are "section.key" paths into the TOML tables. Keys listed in the defaults' top-level
// `secret_keys` array (the user file may add more) never have their values written to the log.
// Reached as `Services::Get<engine::Settings>()`. Main thread only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Settings final {
public:
    /// Reads an environment variable by name; nullopt when it is not set.
    using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

    /// Where the three layers come from.
    struct Sources {
        std::filesystem::path defaultsFile;  // missing: logged, built-in fallbacks apply
        std::filesystem::path userFile;      // missing is normal (no overrides)
        EnvLookup env;                       // empty: no environment layer
    };

    /// The game's layers: RIDGERIDER_ASSETS_DIR/settings.toml, settings.toml in the data folder
    /// (`Services::Get<DataFolder>()`) and the process environment.
    Settings();
    explicit Settings(const Sources& sources);

    /// Settings read from TOML `text` alone, as a settings file is read, with no environment layer;
    /// `source` names the text in log lines. Empty when the text does not parse (logged).
    static std::optional<Settings> FromText(std::string_view text, std::string_view source);

    /// The value under `key`, or `fallback` when the key is absent or holds another type (a type
    /// mismatch is logged). Environment values are text parsed into the asked type; one that does
    /// not parse is logged and the files' value applies.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    /// Integers in the files are accepted as reals.
    double GetDouble(std::string_view key, double fallback = 0.0) const;
    /// Environment text true/false, 1/0, yes/no, on/off (any case).
    bool GetBool(std::string_view key, bool fallback = false) const;

    /// Whether any layer sets `key`.
    bool Has(std::string_view key) const;
    /// Whether the key's value must never be logged.
    bool IsSecret(std::string_view key) const;
    /// The value as it may appear in a log line: "<secret>" for secret keys, "<unset>" when absent.
    std::string Printable(std::string_view key) const;

    /// The environment variable that overrides `key` ("ad_second.game_id" → RIDGERIDER_AD_SECOND_GAME_ID).
    static std::string EnvName(std::string_view key);

private:
    using Value = std::variant<bool, std::int64_t, double, std::string>;

    explicit Settings(EnvLookup env);
    /// Merges one TOML file into entries_; returns false when the file could not be read or parsed.
    bool MergeFile(const std::filesystem::path& file, bool userFile);
    /// Merges TOML `text`, named `source` in log lines; returns false when it could not be parsed.
    bool MergeText(std::string_view text, const std::string& source, bool userFile);
    std::optional<std::string> EnvText(std::string_view key) const;
    /// The value the files give `key`, or nullptr.
    const Value* FileValue(std::string_view key) const;
    void LogMismatch(std::string_view key, const char* wanted) const;
    void LogBadEnv(std::string_view key, const char* wanted) const;

    std::map<std::string, Value, std::less<>> entries_;
    std::set<std::string, std::less<>> secrets_;
    EnvLookup env_;
};

}  // namespace engine
