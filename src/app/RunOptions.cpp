#include "app/RunOptions.h"

#include <charconv>

#include <spdlog/fmt/fmt.h>

#include "state/GameModes.h"

namespace app {

namespace {

/// A whole decimal number filling all of `text`.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    if (text.empty() || text.size() > 6) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

AutostartParse ParseAutostart(std::string_view text) {
    AutostartParse out;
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

}  // namespace app
