// The game's own executable loads the window's libraries (SDL2, SDL2_ttf, SDL2_mixer, SDL2_image) and
// libcurl only when a run needs them: a headless race loads none, a headless screenshot the drawing
// ones, the window all four. A library that cannot be loaded stops the window with a message naming
// it, while a headless race goes on without it. What each run loaded is the dynamic loader's own
// account of the files it opened (LD_DEBUG=files).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/DesktopApp.h"
#include "storage/DataFolder.h"

extern char** environ;

namespace {

const char* const kWindowLibraries[] = {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libSDL2_mixer-2.0.so.0",
                                        "libSDL2_image-2.0.so.0"};
const char* const kDrawingLibraries[] = {"libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0",
                                         "libSDL2_image-2.0.so.0"};

struct GameRun {
    int status = -1;
    /// Standard output and error together, the loader's lines among them.
    std::string output;

    bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }
    /// Whether the loader opened `library`, needed or loaded while running.
    bool Loaded(const std::string& library) const { return Says("file=" + library + " ["); }
};

/// Runs the built `ridgerider` with `args` and the environment with `env` (NAME=value, in place of any
/// value of that name; LD_DEBUG=files always), and waits for it to end.
GameRun RunGame(const engine::DataFolder& scratch, std::vector<std::string> args,
                std::vector<std::string> env) {
    const std::filesystem::path log = scratch.Root() / "output.txt";
    args.insert(args.begin(), RIDGERIDER_EXECUTABLE);
    env.push_back("LD_DEBUG=files");
    std::vector<char*> argv, envp;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const auto replaced = [&env](std::string_view entry) {
        for (const std::string& e : env)
            if (entry.starts_with(e.substr(0, e.find('=') + 1))) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!replaced(*e)) envp.push_back(*e);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    GameRun run;
    const int spawned = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return run;
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

std::string DataDir(const engine::DataFolder& scratch, const char* name) {
    return (scratch.Root() / name).string();
}

/// The window under SDL's dummy drivers: no display is needed, but the game must think it has one.
const std::vector<std::string> kDummyWindow = {"DISPLAY=:0", "SDL_VIDEODRIVER=dummy",
                                               "SDL_AUDIODRIVER=dummy"};

TEST(LibrariesLoadedTest, AHeadlessRaceLoadsNoneOfTheWindowsOrTheWebsLibraries) {
    engine::DataFolder scratch;
    const GameRun run = RunGame(scratch,
                                {"--headless", "--autostart", "1:1", "--bot", "--data-dir",
                                 DataDir(scratch, "race"), "--log-level", "off"},
                                {});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.Says("race mode=1 level=1 outcome=finished")) << run.output;
    // The loader's account is there: the physics library is in it.
    ASSERT_TRUE(run.Loaded("libbox2d.so.2")) << run.output;
    for (const char* library : kWindowLibraries) EXPECT_FALSE(run.Loaded(library)) << library;
    EXPECT_FALSE(run.Loaded("libcurl.so.4"));
}

TEST(LibrariesLoadedTest, AHeadlessScreenshotLoadsTheDrawingLibrariesAndTheWindowAllFour) {
    engine::DataFolder scratch;
    const std::string picture = (scratch.Root() / "shot.png").string();
    const GameRun shot = RunGame(scratch,
                                 {"--headless", "--frames", "3", "--data-dir", DataDir(scratch, "shot"),
                                  "--screenshot", picture, "--log-level", "off"},
                                 {});
    ASSERT_EQ(shot.status, 0) << shot.output;
    EXPECT_TRUE(std::filesystem::file_size(picture) > 0);
    for (const char* library : kDrawingLibraries) EXPECT_TRUE(shot.Loaded(library)) << library;
    EXPECT_FALSE(shot.Loaded("libSDL2_mixer-2.0.so.0"));

    const GameRun window =
        RunGame(scratch, {"--frames", "3", "--data-dir", DataDir(scratch, "window"), "--log-level", "info"},
                kDummyWindow);
    ASSERT_EQ(window.status, 0) << window.output;
    EXPECT_TRUE(window.Says("window: 1280x720")) << window.output;
    for (const char* library : kWindowLibraries) EXPECT_TRUE(window.Loaded(library)) << library;
}

TEST(LibrariesLoadedTest, ABrokenWindowLibraryStopsTheWindowSayingWhichWhileAHeadlessRaceGoesOn) {
    engine::DataFolder scratch;
    // Found before the system's copy, as the loader searches LD_LIBRARY_PATH first: an empty file.
    const std::filesystem::path folder = scratch.Root() / "lib";
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "libSDL2_ttf-2.0.so.0").flush();
    const std::vector<std::string> broken = {"LD_LIBRARY_PATH=" + folder.string()};

    std::vector<std::string> env = kDummyWindow;
    env.insert(env.end(), broken.begin(), broken.end());
    const GameRun window = RunGame(
        scratch, {"--frames", "3", "--data-dir", DataDir(scratch, "window"), "--log-level", "off"}, env);
    EXPECT_EQ(window.status, app::kWindowLibrariesStatus) << window.output;
    EXPECT_TRUE(window.Says("ridgerider: the window cannot open: cannot load libSDL2_ttf-2.0.so.0: " +
                            (folder / "libSDL2_ttf-2.0.so.0").string()))
        << window.output;
    EXPECT_TRUE(window.Says("--headless")) << window.output;

    const GameRun race = RunGame(scratch,
                                 {"--headless", "--autostart", "1:1", "--bot", "--data-dir",
                                  DataDir(scratch, "race"), "--log-level", "off"},
                                 broken);
    EXPECT_EQ(race.status, 0) << race.output;
    EXPECT_TRUE(race.Says("race mode=1 level=1 outcome=finished")) << race.output;
}

}  // namespace
