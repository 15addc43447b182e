/*
 * Checks what happens when RR_ASSERT fails: the failure goes to the current handler, which the
 * tests replace through scoped guards. AssertRecorder lets execution continue and keeps the
 * reports, while AssertThrower turns a failure into an exception so that the failing access never
 * goes ahead. The default handler ends the process and is therefore tested in death tests. The
 * later tests use the thrower to check the engine's own guards: Ref, a static Ref used as a
 * singleton, and the limit of one Runtime.
 */
#include "core/Assert.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Object.h"
#include "core/Runtime.h"
#include "core/Statics.h"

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
    return {failure.expression, failure.message, failure.where.file, failure.where.line};
}

/// Records every failed check while alive; execution goes on past each one.
class AssertRecorder final {
public:
    AssertRecorder() : guard_([this](const AssertFailure& failure) { reported_.push_back(Copy(failure)); }) {}
    const std::vector<Reported>& reported() const { return reported_; }

private:
    // Must stay above guard_: members are destroyed in reverse order, so the handler is taken out
    // before the list it writes to is gone.
    std::vector<Reported> reported_;
    ScopedAssertHandler guard_;
};

struct AssertThrown : std::logic_error {
    explicit AssertThrown(const AssertFailure& failure)
        : std::logic_error(failure.message), reported(Copy(failure)) {}
    Reported reported;
};

/// Turns every failed check into an AssertThrown while alive, so code past it never runs.
class AssertThrower final {
public:
    AssertThrower() : guard_([](const AssertFailure& failure) { throw AssertThrown(failure); }) {}

private:
    ScopedAssertHandler guard_;
};

bool EndsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the subtraction is unsigned and would wrap round for a
    // text shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(AssertTest, AFailedCheckReachesTheHandlerWithItsExpressionMessageAndPlace) {
    AssertRecorder recorder;
    const int lives = 2;
    RR_ASSERT(lives == 2, "holds, so never reported");
    // Counts on the failing check standing on the very next line; anything put between the two
    // breaks the comparison.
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
        // The inner guard replaces the outer handler and does not chain to it, so a failure is
        // reported once, to the newest guard.
        EXPECT_EQ(inner.reported().size(), 1u);
        EXPECT_TRUE(outer.reported().empty());
    }
    RR_ASSERT(false, "outer");
    ASSERT_EQ(outer.reported().size(), 1u);
    EXPECT_EQ(outer.reported()[0].message, "outer");
}

TEST(AssertDeathTest, TheDefaultHandlerLogsAndAborts) {
    // The statement runs in a child process, so its abort does not end the test program. The
    // expected text is a regular expression, hence the escaped brackets and plus signs.
    EXPECT_DEATH(RR_ASSERT(1 + 1 == 3, "arithmetic broke"),
                 "assertion failed: arithmetic broke \\(1 \\+ 1 == 3\\)");
}

TEST(AssertDeathTest, AnEmptyHandlerRestoresTheDefault) {
    AssertRecorder recorder;
    // The recorder is still alive here. If its handler were still in place, the failed check would
    // simply return and the death test would fail.
    SetAssertHandler({});
    EXPECT_DEATH(RR_ASSERT(false, "back to the default"), "assertion failed: back to the default");
}

struct Target final : Object {
    int value = 7;
};

TEST(AssertTest, DereferencingAnEmptyRefReachesTheHandlerWithThePlace) {
    AssertThrower thrower;
    const Ref<Target> empty;
    try {
        static_cast<void>(empty->value);
        FAIL() << "an empty Ref was dereferenced without a failed check";
    } catch (const AssertThrown& thrown) {
        // The place reported is the check inside the header, not the line that used the Ref. The
        // exact line is left open so the header can be edited freely.
        EXPECT_TRUE(EndsWith(thrown.reported.file, "core/Object.h")) << thrown.reported.file;
        EXPECT_GT(thrown.reported.line, 0u);
        EXPECT_EQ(thrown.reported.message, "dereferenced an empty or destroyed Ref");
    }
    EXPECT_THROW(static_cast<void>(*empty), AssertThrown);
}

TEST(AssertTest, ADestroyedObjectsRefAssertsOnDereferenceButReadsEmptyThroughGet) {
    AssertThrower thrower;
    auto target = std::make_unique<Target>();
    const Ref<Target> ref(*target);
    EXPECT_EQ(ref->value, 7);
    EXPECT_EQ(&*ref, target.get());
    // Destroys the object while ref still points at it. get() and the bool test then report it as
    // gone, while -> and * fail a check.
    target.reset();
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_THROW(static_cast<void>(ref->value), AssertThrown);
    EXPECT_THROW(static_cast<void>(*ref), AssertThrown);
}

struct Singleton {
    static inline Static<Ref<Target>> instance;
};

TEST(AssertTest, ASingletonReadsAsAPointerThatIsNullAfterItsTargetIsDestroyed) {
    AssertThrower thrower;
    EXPECT_EQ(Singleton::instance.ptr(), nullptr);
    auto target = std::make_unique<Target>();
    // The singleton only refers to the object; target still owns it, so resetting target below
    // empties the singleton too.
    Singleton::instance = target.get();
    EXPECT_EQ(Singleton::instance.ptr(), target.get());
    EXPECT_EQ(Singleton::instance->value, 7);
    target.reset();
    EXPECT_EQ(Singleton::instance.ptr(), nullptr);
    EXPECT_FALSE(Singleton::instance);
    EXPECT_THROW(static_cast<void>(Singleton::instance->value), AssertThrown);
    // The instance is static and outlives this test, so it is reset here.
    Statics::ResetAll();
}

TEST(AssertTest, TheEngineRunsUnderExactlyOneRuntime) {
    AssertThrower thrower;
    ASSERT_FALSE(Runtime::Exists());
    EXPECT_THROW(Runtime::Current(), AssertThrown);
    Runtime first;
    // The exception leaves the constructor, so second never exists and its destructor never runs;
    // first has to remain the current runtime.
    EXPECT_THROW(Runtime second, AssertThrown);
    EXPECT_EQ(&Runtime::Current(), &first);
}

}  // namespace
}  // namespace engine
