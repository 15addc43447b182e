/*
 * Turns command-line text into checked values and builds the options for a bot race. The parsers
 * throw nothing for bad input: they fill either a value or an error sentence, so a caller must
 * look at the value before using it. A race is checked in stages, syntax first, then mode, then
 * level, because the level range comes from the mode's table entry. No state is kept between
 * calls.
 */
#include "app/RunOptions.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

#include <spdlog/fmt/fmt.h>

#include "state/GameModes.h"

namespace app {

namespace {

/// A whole decimal number filling all of `text`.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    // Six characters always fit an int, so overflow cannot occur below. A minus sign still parses;
    // "-1" is left for the caller's range checks to refuse.
    if (text.empty() || text.size() > 6) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// `text` as it may be quoted in an error: whole when short, else its start and its length.
std::string Excerpt(std::string_view text) {
    // 24 characters are quoted whole; a 300-digit number shows its first 16 and "(300
    // characters)".
    constexpr size_t kLongest = 24;
    if (text.size() <= kLongest) return fmt::format("\"{}\"", text);
    return fmt::format("\"{}...\" ({} characters)", text.substr(0, kLongest - 8), text.size());
}

}  // namespace

AutostartParse ParseAutostart(std::string_view text) {
    AutostartParse out;
    // Splits at the first colon, so "1:2:3" leaves "2:3" as the level, which WholeNumber refuses.
    const size_t colon = text.find(':');
    const auto mode = colon == std::string_view::npos ? std::nullopt : WholeNumber(text.substr(0, colon));
    const auto level = colon == std::string_view::npos ? std::nullopt : WholeNumber(text.substr(colon + 1));
    if (!mode || !level) {
        out.error = fmt::format("\"{}\" is not MODE:LEVEL (two whole numbers, e.g. 1:1)", text);
        return out;
    }
    const GameMode* entry = GameModes::Find(*mode);
    if (!entry) {
        out.error = fmt::format("mode {} does not exist (modes are 1 to {})", *mode, GameModes::All().size());
        return out;
    }
    if (*level < entry->firstLevel || *level > entry->lastLevel) {
        out.error = fmt::format("{} (mode {}) has no level {} (levels {} to {})", entry->name, *mode, *level,
                                entry->firstLevel, entry->lastLevel);
        return out;
    }
    out.value = Autostart{*mode, *level};
    return out;
}

template <class T>
NumberParse<T> ParseNumber(std::string_view text, T min, T max) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    NumberParse<T> out;
    // The order matters. An overflowing "1e999" is consumed to its end but leaves value at 0, so
    // only the error code reveals it in the range branch. NaN compares false with both bounds and
    // would pass there, hence the earlier finite test.
    if (error == std::errc::invalid_argument || end != text.data() + text.size())
        out.error =
            fmt::format("{} is not {}", Excerpt(text), std::is_integral_v<T> ? "a whole number" : "a number");
    else if (error == std::errc() && !std::isfinite(value))
        out.error = fmt::format("{} is not a finite number", Excerpt(text));
    else if (error == std::errc::result_out_of_range || value < min || value > max)
        out.error = fmt::format("{} is out of range ({} to {})", Excerpt(text), min, max);
    else
        out.value = value;
    return out;
}

// The template body is visible only here, so another number type needs its own line or it will not
// link.
template NumberParse<double> ParseNumber(std::string_view, double, double);
template NumberParse<long> ParseNumber(std::string_view, long, long);
template NumberParse<uint64_t> ParseNumber(std::string_view, uint64_t, uint64_t);

bool IsFileSystemRoot(const std::filesystem::path& dir) {
    if (dir.empty()) return false;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, error);
    if (error) return false;  // a relative path and no working folder to place it in
    // Accepts folders that do not exist yet: links are followed in the part that does, and the
    // rest is normalised as text.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    // Where links cannot be followed (no permission), the path as written still gives "/tmp/.." away.
    if (error) resolved = absolute.lexically_normal();
    // "/tmp/.." resolves to "/", which has nothing after its root.
    return resolved.relative_path().empty();
}

RunOptions HeadlessBotRace(const std::filesystem::path& dataDir, Autostart race) {
    // Unset fields keep their defaults: seed 1, frames of 1/60 s and no frame or time limit. The
    // race is not checked here.
    RunOptions options;
    options.dataDir = dataDir;
    options.headless = true;
    options.autostart = race;
    options.bot = true;
    options.logLevel = "off";
    return options;
}

}  // namespace app
