#include "core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// Straight to stderr, not through the log: a failure must show whatever the log level is.
void LogAndAbort(const AssertFailure& failure) {
    std::fprintf(stderr, "assertion failed: %s (%s) at %s:%u in %s\n", failure.message, failure.expression,
                 failure.where.file, failure.where.line, failure.where.function);
    std::fflush(stderr);
    std::abort();
}

AssertHandler& CurrentHandler() {
    static AssertHandler handler = LogAndAbort;
    return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    return std::exchange(CurrentHandler(), handler ? std::move(handler) : AssertHandler(LogAndAbort));
}

void AssertFailed(const AssertFailure& failure) {
    CurrentHandler()(failure);
}

}  // namespace engine
