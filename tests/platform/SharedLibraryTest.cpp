// A library opened on first use: its table is bound whole or refused, with a reason that names the
// file (and the function it lacks); a library the code cannot do without ends the process saying why.
#include "services/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

#include "services/Log.h"

// Declared for its type only: no library defines it.
extern "C" int rr_function_no_library_has(int);

namespace engine {
namespace {

// clang-format off
#define RR_TEST_STRING_FUNCTIONS(X) X(str, len) X(str, cmp)
#define RR_TEST_LACKING_FUNCTIONS(X) X(str, len) X(rr_, function_no_library_has)
// clang-format on
RR_LIBRARY(StringFunctions, Strings, "libc.so.6", RR_TEST_STRING_FUNCTIONS)
RR_LIBRARY(AbsentLibrary, Absent, "libridgerider-test-absent.so.0", RR_TEST_STRING_FUNCTIONS)
RR_LIBRARY(LackingLibrary, Lacking, "libc.so.6", RR_TEST_LACKING_FUNCTIONS)

TEST(SharedLibraryTest, ATableIsBoundToTheLibrarysFunctions) {
    std::string error;
    const StringFunctions* strings = TryLoad<StringFunctions>(&error);
    ASSERT_NE(strings, nullptr) << error;
    EXPECT_EQ(strings->len("ridge"), 5u);
    EXPECT_LT(strings->cmp("a", "b"), 0);
    // Loaded once: every later call gets the same table.
    EXPECT_EQ(&Strings(), strings);
}

TEST(SharedLibraryTest, AnAbsentOrLackingLibraryIsRefusedNamingWhatIsMissing) {
    struct Case {
        const char* what;
        std::string (*load)();
        const char* reasonHas;
    };
    const Case cases[] = {
        {"absent file",
         [] {
             std::string error;
             EXPECT_EQ(TryLoad<AbsentLibrary>(&error), nullptr);
             return error;
         },
         "cannot load libridgerider-test-absent.so.0: libridgerider-test-absent.so.0: cannot open shared "
         "object file"},
        {"function missing",
         [] {
             std::string error;
             EXPECT_EQ(TryLoad<LackingLibrary>(&error), nullptr);
             return error;
         },
         "cannot load libc.so.6: it has no rr_function_no_library_has"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const std::string first = c.load();
        EXPECT_NE(first.find(c.reasonHas), std::string::npos) << c.what << ": " << first;
        // Asked again: the same reason, without trying (or logging) a second time.
        EXPECT_EQ(c.load(), first) << c.what;
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.ContainsError(c.reasonHas)) << c.what;
    }
}

TEST(SharedLibraryDeathTest, CodeThatNeedsAnAbsentLibraryEndsTheProcessSayingWhy) {
    EXPECT_DEATH(Absent(), "ridgerider: cannot load libridgerider-test-absent.so.0");
}

}  // namespace
}  // namespace engine
