#include "services/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

/// Whether `text` holds a byte that could end or rewrite a terminal line.
bool HasControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
}

TEST(LogTest, ControlBytesInAMessageAreWrittenEscaped) {
    struct Case {
        const char* what;
        std::string quoted;  // outside text the message quotes
        std::string written;
    };
    const Case cases[] = {
        {"forged next line", "x.png\n[12:00:00.000] [info] saved", "x.png\\n[12:00:00.000] [info] saved"},
        {"carriage return over the line", "ok\rERASED", "ok\\rERASED"},
        {"terminal escape", "\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"tab kept", "a\tb", "a\tb"},
        {"UTF-8 kept", "ключ \xF0\x9F\x8F\x8D", "ключ \xF0\x9F\x8F\x8D"},
        {"plain kept", "https://example.com/?a=1&b=\\n", "https://example.com/?a=1&b=\\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Log::Error("device: refused to open '{}'", c.quoted);
        Log::Info("{}", c.quoted);
        ASSERT_EQ(log.Lines().size(), 2u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text, "device: refused to open '" + c.written + "'");
        EXPECT_EQ(log.Lines()[1].level, LogLevel::Info);
        EXPECT_EQ(log.Lines()[1].text, c.written);
    }
}

TEST(LogTest, EveryByteIsEitherKeptOrSpeltOut) {
    Log::SetConsoleLevel("off");  // 256 lines of noise otherwise; the sink still gets every one
    LogCapture log;
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        SCOPED_TRACE(value);
        log.Clear();
        Log::Write(LogLevel::Info, std::string_view(&byte, 1));
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& text = log.Lines()[0].text;
        EXPECT_FALSE(HasControlByte(text));
        if (!HasControlByte(std::string_view(&byte, 1))) {
            EXPECT_EQ(text, std::string(1, byte));
        } else if (byte == '\n' || byte == '\r') {
            EXPECT_EQ(text, byte == '\n' ? "\\n" : "\\r");
        } else {
            EXPECT_EQ(text, fmt::format("\\x{:02x}", value));
        }
    }
    Log::SetConsoleLevel("info");
}

TEST(LogTest, TheConsoleGetsOneEscapedLinePerMessage) {
    Log::SetConsoleLevel("info");
    testing::internal::CaptureStderr();
    Log::Error("cannot open '{}'", "a\nb\r\x1b[31mred");
    Log::Info("second");
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 2) << console;
    EXPECT_NE(console.find("cannot open 'a\\nb\\r\\x1b[31mred'\n"), std::string::npos) << console;
    EXPECT_EQ(console.find('\r'), std::string::npos) << console;
}

}  // namespace
}  // namespace engine
