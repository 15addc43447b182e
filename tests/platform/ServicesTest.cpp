// The service locator: a default made on first use and kept, a provided instance replacing the one
// callers had been given, and a reset dropping every one of them.

#include "core/Services.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

// Exercises the service locator with two small types of the same shape, so that each must get its
// own slot by type alone. The value field tells a default instance, which holds 0, from one a test
// has written to or provided.
struct Counter {
    int value = 0;
};
struct Other {
    int value = 0;
};

class ServicesTest : public ::testing::Test {
protected:
    // Services is reached through static calls, so an instance left by one test would still be
    // there in the next and make Has return true too early.
    void SetUp() override { Services::Reset(); }
    void TearDown() override { Services::Reset(); }
};

TEST_F(ServicesTest, TheDefaultIsMadeOnceAndKept) {
    EXPECT_FALSE(Services::Has<Counter>());
    Services::Get<Counter>().value = 7;
    EXPECT_TRUE(Services::Has<Counter>());
    EXPECT_EQ(Services::Get<Counter>().value, 7);
    EXPECT_FALSE(Services::Has<Other>()) << "each type has its own";
}

TEST_F(ServicesTest, AProvidedInstanceReplacesTheOneAlreadyHandedOut) {
    Services::Get<Counter>().value = 1;
    Services::Get<Other>().value = 5;
    auto provided = std::make_unique<Counter>();
    provided->value = 2;
    // The address is taken before the move, which leaves provided null. Comparing addresses shows
    // that this very object is handed out, not a copy with an equal value.
    Counter* expected = provided.get();
    Services::Provide(std::move(provided));
    EXPECT_EQ(&Services::Get<Counter>(), expected);
    EXPECT_EQ(Services::Get<Counter>().value, 2);
    EXPECT_EQ(Services::Get<Other>().value, 5) << "the others stay";
}

TEST_F(ServicesTest, AResetDropsEveryServiceAlreadyHandedOut) {
    Services::Get<Counter>().value = 3;
    auto provided = std::make_unique<Other>();
    provided->value = 4;
    Services::Provide(std::move(provided));
    EXPECT_EQ(Services::Get<Other>().value, 4);
    Services::Reset();
    EXPECT_FALSE(Services::Has<Counter>());
    EXPECT_FALSE(Services::Has<Other>());
    EXPECT_EQ(Services::Get<Counter>().value, 0) << "a fresh default";
    EXPECT_EQ(Services::Get<Other>().value, 0);
}

}  // namespace
}  // namespace engine
