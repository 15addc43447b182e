#include "app/HeadlessRunner.h"

#include <cstdio>

#include "app/GameBoot.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace app {

namespace {
// Without --frames or --seconds a headless run plays the start-up scenes for this long (s).
constexpr double kDefaultSeconds = 3.0;
}  // namespace

int RunHeadless(const RunOptions& options) {
    GameBoot boot(options);
    engine::Runtime& runtime = boot.runtime();
    const double frame = options.frameSeconds > 0.0 ? options.frameSeconds : 1.0 / 60.0;
    long frames = 0;
    const auto limitReached = [&] {
        if (options.frames) return frames >= *options.frames;
        const double seconds = options.seconds.value_or(kDefaultSeconds);
        return runtime.clock().unscaledTime + 1e-9 >= seconds;
    };
    while (!limitReached()) {
        runtime.Frame(frame);
        ++frames;
    }
    std::printf("ridgerider: headless run of %ld frames (%.2f s real, %.2f s game time), scene %d '%s', %zu root objects\n",
                frames, runtime.clock().unscaledTime, runtime.clock().time, runtime.activeSceneIndex(),
                runtime.activeSceneName().c_str(), runtime.roots().size());
    std::fflush(stdout);
    return 0;
}

}  // namespace app
