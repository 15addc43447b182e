// From launch the game goes through the loading and splash screens to the home scene, about 7 s of
// the game's time in (the splash's full-screen ad holds it a further 6 s on the first launch), and
// stays there: the loader's own later request for home does not build it again under the player. A
// headless run without a race plays the same way and idles on the home scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/HeadlessRunner.h"
#include "app/MenuScript.h"
#include "core/GameObject.h"
#include "home/SceneLoader.h"
#include "services/Log.h"
#include "state/SceneIndex.h"
#include "storage/DataFolder.h"

namespace {

constexpr double kStartupFrameSeconds = 1.0 / 30.0;
// The splash's steps (2 + 1 + 1 + 1 real seconds) and the loader's 2 s wait: the home scene shows
// at about 7 s; the loader's own request comes at kStartupHomeDelay + kLoadDelay.
constexpr double kHomeShowsAt = 7.0;
constexpr double kLoaderAsksAt = SceneLoader::kStartupHomeDelay + SceneLoader::kLoadDelay;
constexpr int kMostFrames = static_cast<int>(60.0 / kStartupFrameSeconds);

TEST(StartupTest, LoadingThenSplashThenHomeOnceAndForAll) {
    engine::Log::SetConsoleLevel("off");
    engine::LogCapture log;
    const engine::DataFolder data;
    app::MenuScript script(app::MenuScript::FromLaunch(data.Root(), kStartupFrameSeconds));

    std::vector<int> scenes{script.runtime().activeSceneIndex()};
    double homeAt = -1.0;  // game seconds (unscaled: the clock stands still under the ad)
    std::optional<engine::ObjectId> home;
    const auto& clock = script.runtime().clock();
    // Capped in frames too: a run held paused for good must end the test, not hang it.
    for (int frame = 0; frame < kMostFrames && clock.unscaledTime < kLoaderAsksAt + 2.0; ++frame) {
        script.Frame();
        const int showing = script.runtime().activeSceneIndex();
        if (showing != scenes.back()) scenes.push_back(showing);
        if (showing == scene::Home && !home) {
            homeAt = clock.unscaledTime;
            if (const engine::GameObject* root = engine::GameObject::Find("Home")) home = root->id();
        }
    }
    EXPECT_EQ(scenes, (std::vector<int>{scene::Loading, scene::Splash, scene::Home}));
    EXPECT_NEAR(homeAt, kHomeShowsAt, 0.3) << "game seconds from launch to the home scene";
    ASSERT_TRUE(home) << "the home scene has its root object";
    const engine::GameObject* root = engine::GameObject::Find("Home");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->id(), *home) << "the home scene was built again after the loader's request";
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST(StartupTest, AHeadlessRunWithoutARaceIdlesOnTheHomeScene) {
    engine::LogCapture log;
    const engine::DataFolder data;
    app::RunOptions options;
    options.dataDir = data.Root();
    options.headless = true;
    options.logLevel = "off";
    engine::Log::SetConsoleLevel("off");
    testing::internal::CaptureStdout();
    const int status = app::RunHeadless(options);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("scene 2 'Home'"), std::string::npos) << out;
    EXPECT_EQ(out.find("race "), std::string::npos) << out;
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
