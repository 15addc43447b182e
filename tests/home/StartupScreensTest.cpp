// The start-up screens' parts: the splash sequence, the loading caption, the version caption, and the
// desktop stand-in of the phone plug-in service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Services.h"
#include "core/Time.h"
#include "home/SceneLoader.h"
#include "home/ServiceManager.h"
#include "home/SplashScene.h"
#include "home/TextChanger.h"
#include "home/VersionText.h"
#include "services/Device.h"
#include "services/Log.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"
#include "ui/Text.h"

namespace {

using engine::GameObject;

// Three empty scenes are registered but none is loaded, so the active index stays at -1 until a
// component really loads one. Each test creates the component it needs, lets frames or seconds
// pass and reads the label, the splash parts or the captured log. The splash works together with
// the scene loader, which carries out its final request.
class StartupScreensTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (int index = 0; index <= 2; ++index) runtime().RegisterScene(index, "Scene", [] {});
    }
};

TEST_F(StartupScreensTest, LoadingCaptionCyclesFourTextsATenthOfASecondApart) {
    frameSeconds = 0.001;  // fine frames, so sampling halfway between steps stays halfway
    engine::Text* label = nullptr;
    runtime().Construct([&] {
        GameObject& caption = GameObject::Create("Caption");
        label = &caption.AddComponent<engine::Text>();
        caption.AddComponent<TextChanger>().Txt = label;
    });
    Frames(1);
    Seconds(0.05);  // sample between two steps
    // The six samples fall at 0.05, 0.15 and so on to 0.55 seconds. With four texts the fifth
    // sample is the first text again, which proves that the cycle wraps.
    std::vector<std::string> seen{label->text};
    for (int step = 0; step < 5; ++step) {
        Seconds(0.1);
        seen.push_back(label->text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"LOADING .", "LOADING ..", "LOADING ...", "LOADING ....",
                                              "LOADING .", "LOADING .."}));
}

TEST_F(StartupScreensTest, VersionCaptionNamesTheApplicationVersion) {
    // Set before the caption exists, so it is in place whenever the caption reads it.
    engine::Services::Get<engine::Device>().version = "2.7.1";
    engine::Text* label = nullptr;
    runtime().Construct([&] {
        GameObject& caption = GameObject::Create("Version");
        label = &caption.AddComponent<engine::Text>();
        caption.AddComponent<VersionText>().versionText = label;
    });
    Frames(1);
    EXPECT_EQ(label->text, "VERSION 2.7.1");
}

TEST_F(StartupScreensTest, SplashShowsItsStepsThenAsksForHomeSevenSecondsIn) {
    SplashScene* splash = nullptr;
    runtime().Construct([&] {
        // The splash's closing request goes through this loader. The loader's own home request
        // comes only at nine seconds, so a change of scene near seven is the splash's doing.
        GameObject::Create("Loader").AddComponent<SceneLoader>();
        GameObject& root = GameObject::Create("Splash");
        splash = &root.AddComponent<SplashScene>();
        for (auto* part : {&splash->Panel, &splash->Txt, &splash->Txt2, &splash->icon})
            *part = &GameObject::Create("Part", &root.transform());
        // The panel and second text start hidden while the icon and first text show, so every swap
        // below is a visible change.
        splash->Panel->SetActive(false);
        splash->Txt2->SetActive(false);
    });
    Frames(1);
    Seconds(1.9);
    EXPECT_FALSE(splash->Panel->activeSelf());
    EXPECT_TRUE(splash->icon->activeSelf());
    // The clock stands at 2.1 seconds: the panel has taken the icon's place since the check at
    // 1.9.
    Seconds(0.2);
    EXPECT_TRUE(splash->Panel->activeSelf());
    EXPECT_FALSE(splash->icon->activeSelf());
    Seconds(1.0);
    EXPECT_EQ(PrefKeys::isFirstSession.Get(), 1) << "the first launch is marked";
    // This brings the clock to 4.1 seconds, by when the second text has replaced the first.
    Seconds(1.0);
    EXPECT_FALSE(splash->Txt->activeSelf());
    EXPECT_TRUE(splash->Txt2->activeSelf());
    Seconds(1.0);
    // At 5.1 seconds only the target is set. The scene itself follows after the loader's delay, so
    // it is still -1 at 6.9 and Home at 7.2.
    EXPECT_EQ(SceneLoader::sceneToLoad.get(), SceneLoader::Home);
    Seconds(1.8);
    EXPECT_EQ(runtime().activeSceneIndex(), -1);
    Seconds(0.3);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Home);
}

TEST_F(StartupScreensTest, SplashRunsOnRealTime) {
    SplashScene* splash = nullptr;
    runtime().Construct([&] {
        GameObject& root = GameObject::Create("Splash");
        splash = &root.AddComponent<SplashScene>();
        // Only the panel is wired, because the test ends at 2.2 seconds, just after the step that
        // shows it.
        splash->Panel = &GameObject::Create("Panel", &root.transform());
        splash->Panel->SetActive(false);
    });
    // With time frozen a wait on game time would never end, so the panel can appear only if the
    // wait counts real time.
    engine::Time::SetTimeScale(0.0f);
    Seconds(2.2);
    EXPECT_TRUE(splash->Panel->activeSelf());
}

TEST_F(StartupScreensTest, PluginServiceCallsAreLoggedWithTheActivity) {
    ServiceManager* service = nullptr;
    runtime().Construct([&] { service = &GameObject::Create("Service").AddComponent<ServiceManager>(); });
    engine::LogCapture log;
    // No frame has run yet, so the plug-in class is not open and the call logs an error instead.
    service->startService("ignored");
    EXPECT_TRUE(log.ContainsError("before the plug-in class was opened"));
    Frames(1);
    service->startService("ignored");
    service->stopService("ignored");
    // The match ends at the opening bracket, so what follows it in the log is left unchecked.
    EXPECT_TRUE(log.Contains("com.corvath.killprocess.Kill_Process.startService_ProcessKillAfter("));
    EXPECT_TRUE(log.Contains("com.corvath.killprocess.Kill_Process.stopService_ProcessKilling("));
    EXPECT_TRUE(ServiceManager::instance);
}

}  // namespace
