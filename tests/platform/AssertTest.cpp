#include "core/Assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

/// What a failed check reported, copied out of the handler's call.
struct Reported {
    std::string expression;
    std::string message;
    std::string file;
    unsigned line = 0;
};

Reported Copy(const AssertFailure& failure) {
    return {failure.expression, failure.message, failure.where.file_name(), failure.where.line()};
}

/// Records every failed check while alive; execution goes on past each one.
class AssertRecorder final {
public:
    AssertRecorder() : guard_([this](const AssertFailure& failure) { reported_.push_back(Copy(failure)); }) {}
    const std::vector<Reported>& reported() const { return reported_; }

private:
    std::vector<Reported> reported_;
    ScopedAssertHandler guard_;
};

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(AssertTest, AFailedCheckReachesTheHandlerWithItsExpressionMessageAndPlace) {
    AssertRecorder recorder;
    const int lives = 2;
    RR_ASSERT(lives == 2, "holds, so never reported");
    const unsigned line = __LINE__ + 1;
    RR_ASSERT(lives > 3, "too few lives");
    ASSERT_EQ(recorder.reported().size(), 1u);
    const Reported& failure = recorder.reported()[0];
    EXPECT_EQ(failure.expression, "lives > 3");
    EXPECT_EQ(failure.message, "too few lives");
    EXPECT_TRUE(EndsWith(failure.file, "AssertTest.cpp")) << failure.file;
    EXPECT_EQ(failure.line, line);
}

TEST(AssertTest, EachGuardRestoresTheHandlerItReplaced) {
    AssertRecorder outer;
    {
        AssertRecorder inner;
        RR_ASSERT(false, "inner");
        EXPECT_EQ(inner.reported().size(), 1u);
        EXPECT_TRUE(outer.reported().empty());
    }
    RR_ASSERT(false, "outer");
    ASSERT_EQ(outer.reported().size(), 1u);
    EXPECT_EQ(outer.reported()[0].message, "outer");
}

TEST(AssertDeathTest, TheDefaultHandlerLogsAndAborts) {
    EXPECT_DEATH(RR_ASSERT(1 + 1 == 3, "arithmetic broke"),
                 "assertion failed: arithmetic broke \\(1 \\+ 1 == 3\\)");
}

TEST(AssertDeathTest, AnEmptyHandlerRestoresTheDefault) {
    AssertRecorder recorder;
    SetAssertHandler({});
    EXPECT_DEATH(RR_ASSERT(false, "back to the default"), "assertion failed: back to the default");
}

}  // namespace
}  // namespace engine
