#pragma once
// Checks of the engine's invariants: conditions that only a bug in the engine or the game can break,
// never bad input (files, settings and saves are checked and reported where they are read).
//
//   RR_ASSERT(slot.generation == id.generation, "an object left the table twice");
//
// A failed check calls the current handler with the expression, the message and where it stands.
// The default handler logs the failure and aborts; a test installs its own with
// `ScopedAssertHandler` to record or throw. Checks run in every build, NDEBUG or not: the cost on a
// hot path is one predicted branch, with the failure call kept out of line.

#include <functional>
#include <utility>

namespace engine {

/// Where a check stands. (Not std::source_location: clang 14, which builds the fuzz targets and
/// runs the lint, cannot compile it against our standard library.)
struct AssertSite {
    const char* file;
    unsigned line;
    const char* function;
};

struct AssertFailure {
    const char* expression;
    const char* message;
    AssertSite where;
};

/// Handles a failed check. If it returns, execution goes on past the check: a recording handler
/// suits checks whose code survives that (a test's own); a throwing one suits any.
using AssertHandler = std::function<void(const AssertFailure&)>;

/// Installs `handler` for the checks that fail from now on (empty restores the default); returns the
/// one it replaces. Main thread only.
AssertHandler SetAssertHandler(AssertHandler handler);

/// Reports a failed check to the current handler.
[[gnu::cold, gnu::noinline]] void AssertFailed(const AssertFailure& failure);

/// Installs a handler while alive and restores the previous one when destroyed.
class ScopedAssertHandler final {
public:
    explicit ScopedAssertHandler(AssertHandler handler) : previous_(SetAssertHandler(std::move(handler))) {}
    ~ScopedAssertHandler() { SetAssertHandler(std::move(previous_)); }
    ScopedAssertHandler(const ScopedAssertHandler&) = delete;
    ScopedAssertHandler& operator=(const ScopedAssertHandler&) = delete;

private:
    AssertHandler previous_;
};

}  // namespace engine

#define RR_ASSERT(condition, message)                                                      \
    do {                                                                                   \
        if (!(condition)) [[unlikely]]                                                     \
            ::engine::AssertFailed({#condition, message, {__FILE__, __LINE__, __func__}}); \
    } while (false)
