// The race notice board: boost charges and the boost button, and the voice-over banner.
#include "bike/LevelManager.h"

#include <gtest/gtest.h>

#include "bike/GamePlay.h"
#include "home/MainManager.h"
#include "scenes/Scenes.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

// Loads a gameplay scene, takes the notice board from it and calls its boost and banner methods
// directly. Boost charges are a static count shown in two texts on the HUD and by lit parts of two
// buttons, so a test checks count, texts and parts together. The banner is a timed animation with
// a single slot, guarded by MainNotificationCanDisplay, and is followed by the clock.
class LevelManagerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        content::RegisterScenes(runtime());
    }
    LevelManager& Race(int mode, int scene) {
        PrefKeys::Mode.Set(mode);
        MainManager::CurrentLevel = 1;
        runtime().LoadSceneImmediately(scene);
        Seconds(0.5);
        // The board comes from the scene just loaded, so it has to be taken anew after each call.
        return *LevelManager::instance.ptr();
    }
    // Reads the part's own switch, which does not depend on whether the button around it is shown.
    static bool Part(const engine::Ref<engine::GameObject>& button, int child) {
        return button->transform().GetChild(child).gameObject().activeSelf();
    }
};

TEST_F(LevelManagerTest, BoostDuringABoostKeepsTheCharge) {
    LevelManager& board = Race(2, 4);
    // Set after the load, so nothing the race start does to the count can disturb the numbers
    // below.
    LevelManager::BoostCount = 2;
    board.boostApplied = true;
    board.ApplyBoost();
    EXPECT_EQ(LevelManager::BoostCount.get(), 2);

    // With no boost running the same call spends one charge, 2 − 1 = 1, and both texts follow.
    board.boostApplied = false;
    board.ApplyBoost();
    EXPECT_EQ(LevelManager::BoostCount.get(), 1);
    EXPECT_EQ(GamePlay::ins->BoostText->text, "1");
    EXPECT_EQ(GamePlay::ins->BoostText2->text, "1");
}

TEST_F(LevelManagerTest, ChargesLightTheButtonAndTheLastOneGreysIt) {
    LevelManager& board = Race(2, 4);
    // The race starts without charges, so the lit parts must be off before anything is granted.
    ASSERT_EQ(LevelManager::BoostCount.get(), 0);
    EXPECT_FALSE(Part(board.BoostButton, 0));
    EXPECT_FALSE(Part(board.BoostButton, 4));
    EXPECT_FALSE(Part(board.BoostButton2, 1));

    board.BoostText();
    EXPECT_TRUE(Part(board.BoostButton, 0));
    EXPECT_TRUE(Part(board.BoostButton, 4));
    EXPECT_TRUE(Part(board.BoostButton2, 0));
    EXPECT_TRUE(Part(board.BoostButton2, 1));

    board.ApplyBoost();
    EXPECT_EQ(LevelManager::BoostCount.get(), 0);
    // Spending the last charge works in two steps: child 4 goes dark at once, child 0 about a
    // second later on both buttons.
    EXPECT_FALSE(Part(board.BoostButton, 4));
    EXPECT_TRUE(Part(board.BoostButton, 0)) << "the lit part goes a second later";
    Seconds(1.1);
    EXPECT_FALSE(Part(board.BoostButton, 0));
    EXPECT_FALSE(Part(board.BoostButton2, 0));
}

TEST_F(LevelManagerTest, ZoneBoostModesHideTheBoostButtons) {
    // Mode and scene index go together as pairs. The boost tests above use mode 2 with scene 4,
    // where the buttons are in play.
    for (const auto& [mode, scene] : {std::pair{1, 3}, std::pair{3, 5}, std::pair{6, 8}}) {
        const LevelManager& board = Race(mode, scene);
        EXPECT_FALSE(board.BoostButton->activeSelf()) << "mode " << mode;
        EXPECT_FALSE(board.BoostButton2->activeSelf()) << "mode " << mode;
    }
}

TEST_F(LevelManagerTest, ABannerRequestedWhileOneAnimatesOnlyChangesItsText) {
    LevelManager& board = Race(1, 3);
    // Read just before the request, so the later wait is measured from the banner's start and not
    // from the sum of the pauses in between.
    const double start = runtime().clock().time;
    board.VoiceOverText->text = "OH YEAH";
    board.MainNotificationPopUP();
    EXPECT_FALSE(board.MainNotificationCanDisplay);
    Seconds(0.4);
    EXPECT_NEAR(board.MainPopUpImage->transform().localScale().x, 1.0f, 1e-3f) << "grown in 0.3 s";

    board.VoiceOverText->text = "PERFECT";
    board.MainNotificationPopUP();
    EXPECT_EQ(board.VoiceOverText->text, "PERFECT");

    // The first banner frees the slot 0.95 s after it began; a restarted one would hold it longer.
    while (runtime().clock().time < start + 0.98) Frames(1);
    // The second request came at about 0.4 s. Had it restarted the banner, the slot would stay
    // taken until about 0.4 + 0.95 = 1.35 s, well after this check at 0.98 s.
    EXPECT_TRUE(board.MainNotificationCanDisplay);
    Seconds(0.3);
    // The slot is free before the banner has gone: picture and text need a little longer to shrink
    // to nothing.
    EXPECT_NEAR(board.MainPopUpImage->transform().localScale().x, 0.0f, 1e-3f);
    EXPECT_NEAR(board.VoiceOverText->transform().localScale().x, 0.0f, 1e-3f);
}

}  // namespace
