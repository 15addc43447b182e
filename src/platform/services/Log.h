#pragma once
// The game's log: information and error levels over spdlog. Tests can capture what is written.

#include <spdlog/fmt/fmt.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

class Log final {
public:
    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    /// Writes one line to the console and the sink. Control bytes in `message` (below 0x20 but tab,
    /// and 0x7f) are written escaped, as \n, \r or \xhh (e.g. \x1b), so a message can never span
    /// lines or carry terminal escapes, whatever outside text it quotes.
    static void Write(LogLevel level, std::string_view message);

    /// Lowest level that reaches the console ("info" or "error"); "off" silences it.
    static void SetConsoleLevel(std::string_view level);

    /// Every line written from now on is also handed to `sink` (one at a time; nullptr removes it).
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
};

/// At most the first `maxChars` characters of `text` (whole UTF-8 sequences), then "…" when it was
/// longer: outside values quoted in a message stay short however long they are.
std::string Excerpt(std::string_view text, std::size_t maxChars = 40);

/// Collects log lines while alive (for tests). Restores the previous sink when destroyed.
class LogCapture final {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& Lines() const { return lines_; }
    /// Whether any captured line contains `needle` (at `level`, or at any level).
    bool Contains(std::string_view needle) const;
    bool ContainsError(std::string_view needle) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

}  // namespace engine
