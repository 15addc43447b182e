#include "services/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace engine {
namespace {

/// Bytes that end or rewrite a terminal line: the C0 controls but tab, and DEL.
bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && byte != '\t') || byte == 0x7f;
}

/// `message` with every control byte spelt out (\n, \r, \x1b, ...).
std::string Escaped(std::string_view message) {
    std::string out;
    out.reserve(message.size() + 8);
    for (const char c : message) {
        if (!IsControl(c)) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        }
    }
    return out;
}

struct LogState {
    LogState() : console(spdlog::stderr_color_mt("ridgerider")) {
        console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        console->set_level(spdlog::level::info);
    }
    std::shared_ptr<spdlog::logger> console;
    Log::Sink sink;
    std::vector<LogCapture*> captures;
    std::mutex mutex;  // a worker thread (analytics start-up) may log too
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string Excerpt(std::string_view text, std::size_t maxChars) {
    std::size_t end = 0;
    for (std::size_t chars = 0; end < text.size() && chars < maxChars; ++chars) {
        // Continuation bytes (10xxxxxx) belong to the character before them.
        do ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    }
    if (end >= text.size()) return std::string(text);
    return std::string(text.substr(0, end)) + "\u2026";
}

void Log::Write(LogLevel level, std::string_view message) {
    // Escaped here, once for every output, because messages quote outside text (a refused URL, a file
    // name) that could otherwise end the line early, forge the next one or drive the terminal.
    const bool clean = std::none_of(message.begin(), message.end(), IsControl);
    const std::string escaped = clean ? std::string() : Escaped(message);
    const std::string_view line = clean ? message : std::string_view(escaped);
    auto& state = State();
    state.console->log(level == LogLevel::Error ? spdlog::level::err : spdlog::level::info, "{}", line);
    std::lock_guard lock(state.mutex);
    if (state.sink) state.sink(level, line);
}

void Log::SetConsoleLevel(std::string_view level) {
    auto& console = *State().console;
    if (level == "error") {
        console.set_level(spdlog::level::err);
    } else if (level == "off") {
        console.set_level(spdlog::level::off);
    } else {
        console.set_level(spdlog::level::info);
    }
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

LogCapture::LogCapture() {
    {
        std::lock_guard lock(State().mutex);
        State().captures.push_back(this);
    }
    Log::SetSink([](LogLevel level, std::string_view text) {
        for (LogCapture* capture : State().captures) capture->lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    bool last = false;
    {
        std::lock_guard lock(State().mutex);
        std::erase(State().captures, this);
        last = State().captures.empty();
    }
    if (last) Log::SetSink(nullptr);
}

bool LogCapture::Contains(std::string_view needle) const {
    for (const auto& line : lines_)
        if (line.text.find(needle) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsError(std::string_view needle) const {
    for (const auto& line : lines_)
        if (line.level == LogLevel::Error && line.text.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace engine
