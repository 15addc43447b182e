// Linked into every fuzz target: the log stays silent, or its lines would drown the fuzzer's own and
// slow every run down.
#include "services/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleLevel("off");
    return 0;
}
