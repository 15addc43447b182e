// The home screens' side of the ads: the banner a closing pop-up gives back, the settings' free-coins
// video, and the first main-menu entry of a run holding the sound under the ad canvas.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "audio/AudioListener.h"
#include "core/GameObject.h"
#include "home/LevelSelection.h"
#include "home/MainMenuEnabledFirstTime.h"
#include "home/PopUpHandler.h"
#include "home/SceneLoader.h"
#include "home/SettingPanel.h"
#include "race/AudioManager.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

using engine::GameObject;

// Checks what the home screens do to banners, rewards and the listener's pause, on top of the ads
// fixture. A test calls Build first for the ads objects, then adds the home parts it needs:
// BuildHome for the pop-ups and settings, or EnterMainMenu for the first-entry component. Results
// are read from the ad manager's status flags, from RewardNo and from the static listener.
class HomeAdsTest : public ads_testing::AdsFixture {
protected:
    /// The pop-up handler with its canvases and the settings panel.
    void BuildHome() {
        runtime().Construct([&] {
            GameObject& root = GameObject::Create("PopUps");
            popUps = &root.AddComponent<PopUpHandler>();
            // Each canvas starts disabled, so no pop-up counts as open until a test opens one.
            auto canvas = [&root] {
                auto& c = GameObject::Create("Canvas", &root.transform()).AddComponent<engine::Canvas>();
                c.SetEnabled(false);
                return &c;
            };
            // Every pop-up slot gets a canvas, so the handler can switch any of them without
            // meeting a null pointer.
            popUps->parentCanvas = canvas();
            for (auto& popUp : popUps->popUpObject) popUp = canvas();
            popUps->acknowledgementText =
                &GameObject::Create("Text", &root.transform()).AddComponent<engine::Text>();
            settings = &GameObject::Create("Settings").AddComponent<SettingPanel>();
        });
        Frames(1);
    }

    /// The ad canvas and the first-entry component, as the main menu brings them.
    GameObject& EnterMainMenu() {
        // The canvas starts inactive and is handed over inside Construct. Tests read the outcome
        // right after this returns, with no frame in between, so the component has to act while it
        // is being brought up.
        GameObject* canvas = nullptr;
        runtime().Construct([&] {
            canvas = &GameObject::Create("ADCanvas");
            canvas->SetActive(false);
            GameObject::Create("MainMenu").AddComponent<MainMenuEnabledFirstTime>().ADCanvas = canvas;
        });
        return *canvas;
    }

    // Both stay null until BuildHome has run.
    PopUpHandler* popUps = nullptr;
    SettingPanel* settings = nullptr;
};

TEST_F(HomeAdsTest, TheFreeCoinsAcknowledgementGivesTheSettingsTheirMediumBannerBack) {
    Build();
    BuildHome();
    // The reward's own handler (the home controller's) ends in the acknowledgement.
    RewardDispatch::Register(SettingPanel::kFreeCoinsReward,
                             [] { PopUpHandler::Instance->OpenAcknowledgementPanel("coins"); });
    ads->ShowMedBanner();  // the settings panel shows it
    settings->GetCoinsOnRewarded();
    EXPECT_EQ(MainManager::RewardNo, SettingPanel::kFreeCoinsReward);
    // Long enough for the requested video to run and pay; the payout then opens the
    // acknowledgement through the handler registered above.
    Seconds(6.3);
    ASSERT_EQ(PopUpHandler::_index.get(), PopUpHandler::PopUpIndex::AcknowledgementPanel);
    EXPECT_FALSE(admob->medBannerShowStatus) << "held back while the pop-up shows";

    popUps->ClosePanel();
    EXPECT_TRUE(admob->medBannerShowStatus);
    EXPECT_FALSE(admob->bannerShowStatus);
    // The reward number is back to 0, so the finished request cannot be paid a second time.
    EXPECT_EQ(MainManager::RewardNo, 0);
}

TEST_F(HomeAdsTest, TheGridsVideoPaysTheCoinsReward) {
    Build();
    auto& grid = GameObject::Create("Grid").AddComponent<LevelSelection>();
    // The grid just stores the coins reward and asks for the video; the payout is counted once the
    // ad time has passed.
    grid.RewardedForCoin();
    EXPECT_EQ(MainManager::RewardNo, MainManager::kCoinsReward);
    Seconds(6.3);
    EXPECT_EQ(payouts, 1);
}

// Starts from the medium banner like the free-coins test but ends with the small one, so what was
// showing before does not decide which banner returns.
TEST_F(HomeAdsTest, OtherPopUpsCloseToTheSmallBannerAtTheBottom) {
    Build();
    BuildHome();
    ads->ShowMedBanner();
    popUps->OpenQuitPanel();
    popUps->ClosePanel();
    EXPECT_FALSE(admob->medBannerShowStatus);
    EXPECT_TRUE(admob->bannerShowStatus);
    EXPECT_EQ(admob->selectedAdPosition_Banner, 0);
}

TEST_F(HomeAdsTest, OnlyTheFirstMainMenuOfARunHoldsTheSoundUnderTheAdCanvas) {
    Build();
    runtime().Construct([] { GameObject::Create("Loader").AddComponent<SceneLoader>(); });
    // A banner is put up first, so that its disappearance under the canvas can be seen.
    ads->ShowBanner(0);
    GameObject& canvas = EnterMainMenu();
    EXPECT_TRUE(canvas.activeSelf());
    EXPECT_TRUE(ads->isMenuEnabled);
    EXPECT_TRUE(SceneLoader::Instance->audioPause);
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_FALSE(admob->bannerShowStatus) << "the canvas covers the banners";

    // This makes a new component and a new canvas, so whatever marks the first entry must be kept
    // outside them. The second entry also undoes the pause and brings the banner back.
    GameObject& later = EnterMainMenu();
    EXPECT_FALSE(later.activeSelf());
    EXPECT_FALSE(SceneLoader::Instance->audioPause);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(admob->bannerShowStatus);
    EXPECT_EQ(admob->selectedAdPosition_Banner, 0);
}

TEST_F(HomeAdsTest, WithAllSoundOffTheFirstMainMenuLeavesTheListenerAlone) {
    Build();
    // With this off there is nothing to hold, so the pause is skipped, yet the entry is still
    // marked on the ad manager.
    AudioManager::Music = false;
    EnterMainMenu();
    EXPECT_TRUE(ads->isMenuEnabled);
    EXPECT_FALSE(engine::AudioListener::pause());
}

}  // namespace
