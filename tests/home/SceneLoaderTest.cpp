// The persistent scene loader: loads at once and after its delay, its own start-up request, and
// freezing time and sound while the application is in the background.
#include "home/SceneLoader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "audio/AudioListener.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "support/EngineFixture.h"

namespace {

// Four bare scenes are registered, and scene 0 creates the loader as it is built. Tests make
// requests on that loader, advance the clock and read the active scene index. The loader outlives
// scene changes and its target scene is static, so tests set the target themselves before asking
// for it. The list of built scenes shows repeated loads of one scene, which the active index
// cannot.
class SceneLoaderTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (int index = 0; index <= 3; ++index)
            runtime().RegisterScene(index, "Scene" + std::to_string(index), [this, index] {
                built.push_back(index);
                // No other scene makes a loader, so one found after a load is the one that
                // survived it.
                if (index == 0) engine::GameObject::Create("Loader").AddComponent<SceneLoader>();
            });
        runtime().LoadSceneImmediately(0);
        Frames(1);
    }
    SceneLoader& loader() { return *SceneLoader::Instance.ptr(); }

    std::vector<int> built;
};

struct LoadCase {
    const char* name;
    std::function<void(SceneLoader&)> request;
    // Seconds until the scene changes; 0 means it has changed after a single frame.
    double delay;
    int scene;
};

TEST_F(SceneLoaderTest, LoadsAtOnceOrAfterTwoSeconds) {
    // The target is set to Campaign for every row, yet LoadHomeScene ends in scene 2: it uses its
    // own target. The three delayed rows take about 6.3 seconds in total, which stays clear of the
    // loader's own request at nine.
    const std::vector<LoadCase> cases = {
        {"LoadNextSceneAfterWait", [](SceneLoader& l) { l.LoadNextSceneAfterWait(); }, 0.0, 3},
        {"LoadNextSceneAfterWaitMP", [](SceneLoader& l) { l.LoadNextSceneAfterWaitMP(); }, 2.0, 3},
        {"LoadNextScene", [](SceneLoader& l) { l.LoadNextScene(); }, 2.0, 3},
        {"LoadHomeScene", [](SceneLoader& l) { l.LoadHomeScene(); }, 2.0, 2},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Scene 1 is the target of no row, so leaving it is always visible.
        runtime().LoadSceneImmediately(1);
        SceneLoader::sceneToLoad = SceneLoader::Campaign;
        c.request(loader());
        if (c.delay > 0.0) {
            // For a delay of 2.0 the scene is checked at 1.9, still unchanged, and again at 2.1,
            // loaded.
            Seconds(c.delay - 0.1);
            EXPECT_EQ(runtime().activeSceneIndex(), 1);
            Seconds(0.2);
        } else {
            Frames(1);
        }
        EXPECT_EQ(runtime().activeSceneIndex(), c.scene);
        EXPECT_TRUE(SceneLoader::Instance) << "the loader survives the load";
    }
}

TEST_F(SceneLoaderTest, TwoDelayedLoadsBothHappen) {
    SceneLoader::sceneToLoad = SceneLoader::Campaign;
    loader().LoadNextScene();
    Seconds(0.5);
    loader().LoadNextScene();
    // Cleared at 0.5 seconds, before either load is due. They fall at about 2.0 and 2.5, and the
    // wait below runs to 2.7.
    built.clear();
    Seconds(2.2);
    EXPECT_EQ(built, (std::vector<int>{3, 3}));
}

TEST_F(SceneLoaderTest, StartsAimedAtTheSplashAndAsksForHomeNineSecondsAfterLaunch) {
    EXPECT_EQ(SceneLoader::sceneToLoad.get(), SceneLoader::Splash);
    Seconds(8.8);
    EXPECT_EQ(runtime().activeSceneIndex(), 0);
    Seconds(0.3);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Home);
}

TEST_F(SceneLoaderTest, StartupHomeRequestGivesWayToALaterScene) {
    SceneLoader::sceneToLoad = SceneLoader::Campaign;
    loader().LoadNextSceneAfterWait();
    // Ten seconds go past the nine-second mark, where the start-up request would otherwise have
    // replaced this scene.
    Seconds(10.0);
    EXPECT_EQ(runtime().activeSceneIndex(), SceneLoader::Campaign);
}

// audioPause is the loader's flag for sound being held by something else. It affects only the
// sound on return, not the time scale.
struct FocusCase {
    bool audioPause;
    bool soundAfterReturn;
};

TEST_F(SceneLoaderTest, FocusLossFreezesTimeAndSoundAndReturnResumesSoundUnlessHeld) {
    for (const FocusCase& c : {FocusCase{false, true}, FocusCase{true, false}}) {
        SCOPED_TRACE(c.audioPause ? "pause menu holds the sound" : "nothing holds the sound");
        loader().audioPause = c.audioPause;
        // The listener is reset each round, so the pause seen below comes from losing focus.
        engine::AudioListener::SetPause(false);
        runtime().SetFocus(false);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_TRUE(engine::AudioListener::pause());
        runtime().SetFocus(true);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(engine::AudioListener::pause(), !c.soundAfterReturn);
    }
}

TEST_F(SceneLoaderTest, FocusReturnKeepsThePauseMenuPausedAndSlowMotionSlow) {
    for (const float scale : {0.0f, 0.1f, 1.0f}) {
        SCOPED_TRACE(scale);
        // The scale in force when focus goes is what must come back, so a game paused at 0 does
        // not restart at 1.
        engine::Time::SetTimeScale(scale);
        runtime().SetFocus(false);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
        runtime().SetFocus(true);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), scale);
    }
}

TEST_F(SceneLoaderTest, OnWaitCompleteWithoutAHeldLoadDoesNothing) {
    // No load was requested before this call; the two frames give a stray one time to show.
    loader().OnWaitComplete();
    Frames(2);
    EXPECT_EQ(runtime().activeSceneIndex(), 0);
}

}  // namespace
