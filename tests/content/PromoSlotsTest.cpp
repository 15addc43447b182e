// The promotion slots as the scene builders place them: on the main menu (wired to the home
// controller, tappable) and on both result screens, with one persistent promotion object per run.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "HomeSceneFixture.h"
#include "ads/CrossPromitionAD.h"
#include "ads/UTM_Handler.h"
#include "home/SceneLoader.h"

namespace {

using UTM::CrossPromitionAD;

class PromoSlotsTest : public content_test::HomeSceneFixture {};

TEST_F(PromoSlotsTest, MainMenuIconSlotTakesATapAndOpensTheDefaultLinkWithNothingFetched) {
    Launch();
    CrossPromitionAD* slot = manager().utm.get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->type, UTM::UTM_Type::icon);
    EXPECT_EQ(slot->screenName, UTM::Screen_Name::MainMenu);
    ASSERT_TRUE(slot->button);
    ASSERT_TRUE(Tap(*slot->button)) << "nothing covers the slot";
    const auto& opened = engine::Services::Get<engine::Device>().openedUrls;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), slot->defaultURL + "&referrer=utm_source=" +
                                 engine::Services::Get<engine::Device>().productName +
                                 "_icon_MainMenu_Default");
}

TEST_F(PromoSlotsTest, OnePromotionObjectLivesAcrossHomeLoads) {
    Launch();
    runtime().LoadScene(SceneLoader::Campaign);
    Frames(2);
    runtime().LoadScene(scene::Home);
    Frames(2);
    EXPECT_EQ(runtime().FindObjectsOfType<UTM::UTM_Handler>().size(), 1u);
}

TEST_F(PromoSlotsTest, BothResultScreensCarryANativeSlotOfTheirOwnScreen) {
    runtime().LoadSceneImmediately(SceneLoader::Campaign);
    std::set<std::pair<UTM::UTM_Type, UTM::Screen_Name>> slots;
    // The result screens are built hidden: look through inactive objects too.
    for (const auto& root : runtime().roots())
        for (auto* slot : root->GetComponentsInChildren<CrossPromitionAD>(true))
            slots.emplace(slot->type, slot->screenName);
    EXPECT_EQ(slots, (std::set<std::pair<UTM::UTM_Type, UTM::Screen_Name>>{
                         {UTM::UTM_Type::native, UTM::Screen_Name::CompletePanel},
                         {UTM::UTM_Type::native, UTM::Screen_Name::FailPanel}}));
}

}  // namespace
