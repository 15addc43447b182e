#pragma once
// Boots the game on an engine Runtime: installs the process-wide services (data folder, preference
// store, random source, analytics sink) for the run's options, registers every scene builder and
// loads the first scene. The desktop front end, the headless runner and the benches share it.

#include <memory>

#include "app/RunOptions.h"
#include "platform/Runtime.h"

namespace app {

class GameBoot final {
public:
    explicit GameBoot(const RunOptions& options);
    ~GameBoot();
    GameBoot(const GameBoot&) = delete;
    GameBoot& operator=(const GameBoot&) = delete;

    engine::Runtime& runtime() { return *runtime_; }

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace app
