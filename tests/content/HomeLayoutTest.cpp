// Every home panel and pop-up, reached as the player reaches it from the main menu and walked as the
// player sees it (the check is in support/game/ScreenLayout): nothing off screen, nothing clashing,
// nothing under a banner that shows. Each state is also checked for the keys: every button in
// sight is reachable by focus, and Esc leads where the panel's back leads.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "HomeSceneFixture.h"
#include "home/SettingPanel.h"
#include "support/game/ScreenLayout.h"
#include "ui/FocusNavigator.h"
#include "ui/FocusScope.h"

namespace {

using Selection = MainManager::Selection;
using PopUp = PopUpHandler::PopUpIndex;
using testing_support::MediumRectangleShows;
using testing_support::SmallBannerArea;

class HomeState;

struct StateCase {
    const char* name;
    /// From the main menu to the state.
    std::function<void(HomeState&)> reach;
    /// What shows in the state.
    std::function<bool(HomeState&)> shows;
    /// What shows after Esc.
    std::function<bool(HomeState&)> afterBack;
    /// The banners that show with it: the checks against them are only as strong as these are true.
    bool withMediumRectangle = false;
    bool withSmallBanner = true;
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name;
}

class HomeState : public content_test::HomeSceneFixture, public testing::WithParamInterface<StateCase> {
public:
    using HomeSceneFixture::kAdSeconds;
    using HomeSceneFixture::kSettle;
    using HomeSceneFixture::manager;
    using HomeSceneFixture::popUps;
    using HomeSceneFixture::Seconds;

    void Forward(int move) {
        manager().ForwardBtnClick(move);
        Seconds(kSettle);
    }
    static bool Shown(const engine::Ref<engine::Canvas>& canvas) { return canvas && canvas->enabled(); }
    static bool Open(PopUp popUp) { return PopUpHandler::_index == popUp; }
    static bool On(Selection selection, const engine::Ref<engine::Canvas>& canvas) {
        return MainManager::CurrentSelect == selection && Shown(canvas) &&
               !Open(PopUp::AcknowledgementPanel) && PopUpHandler::_index == PopUp::None;
    }
    bool OnMainMenu() { return On(Selection::MainMenu, manager().mainMenuPanelRaycast); }
};

bool MainMenu(HomeState& t) {
    return t.OnMainMenu();
}

const std::vector<StateCase> kStates = {
    {"MainMenuFirstVisit", [](HomeState&) {}, MainMenu,
     [](HomeState&) { return HomeState::Open(PopUp::QuitPanel); }},
    {"Settings", [](HomeState& t) { t.Forward(MainManager::kSettingsMove); },
     [](HomeState& t) { return HomeState::On(Selection::Setting, t.manager().settingPanel); }, MainMenu, true,
     false},
    {"Profile", [](HomeState& t) { t.Forward(MainManager::kProfileMove); },
     [](HomeState& t) { return HomeState::On(Selection::Profile, t.manager().profilePanel); }, MainMenu},
    {"CoinShop", [](HomeState& t) { t.Forward(MainManager::kCoinShopMove); },
     [](HomeState& t) { return HomeState::On(Selection::Shop, t.manager().shopPanel); }, MainMenu},
    {"GemShop", [](HomeState& t) { t.Forward(MainManager::kGemShopMove); },
     [](HomeState& t) { return HomeState::On(Selection::Shop, t.manager().shopPanel); }, MainMenu},
    {"CardGameInvitation", [](HomeState& t) { t.Forward(MainManager::kCardGameMove); },
     [](HomeState&) { return HomeState::Open(PopUp::Rtf); }, MainMenu},
    {"CardGame",
     [](HomeState& t) {
         t.Forward(MainManager::kCardGameMove);
         t.popUps().StartRtf();
         t.Seconds(t.kSettle);
     },
     [](HomeState& t) {
         return MainManager::CurrentSelect == Selection::RushToFortune &&
                t.manager().rushToFortune->activeSelf();
     },
     [](HomeState& t) { return MainMenu(t) && !t.manager().rushToFortune->activeSelf(); }},
    {"Quit",
     [](HomeState& t) {
         t.manager().QuitGame();
         t.Seconds(t.kSettle);
     },
     [](HomeState&) { return HomeState::Open(PopUp::QuitPanel); },
     [](HomeState& t) { return MainMenu(t) && !t.manager().mediumBanner->activeSelf(); }, true, false},
    {"MoreGames",
     [](HomeState& t) {
         t.popUps().OpenMoreGames();
         t.Seconds(t.kSettle);
     },
     [](HomeState&) { return HomeState::Open(PopUp::MoreGames); }, MainMenu},
    {"VictoryChestNotice",
     [](HomeState& t) {
         t.manager().CheckVictoryChest();
         t.Seconds(t.kSettle);
     },
     [](HomeState&) { return HomeState::Open(PopUp::AcknowledgementPanel); }, MainMenu},
    {"FreeCoinsPaidOverSettings",
     [](HomeState& t) {
         t.Forward(MainManager::kSettingsMove);
         t.manager().settingPanel->gameObject().GetComponent<SettingPanel>()->GetCoinsOnRewarded();
         t.Seconds(t.kAdSeconds);
     },
     [](HomeState& t) {
         return HomeState::Open(PopUp::AcknowledgementPanel) && HomeState::Shown(t.manager().settingPanel);
     },
     [](HomeState& t) { return HomeState::On(Selection::Setting, t.manager().settingPanel); }, false, false},
};

TEST_P(HomeState, KeepsEveryControlAndTextOnScreenApartAndClearOfTheBanners) {
    Launch();
    GetParam().reach(*this);
    ASSERT_TRUE(GetParam().shows(*this));
    EXPECT_EQ(MediumRectangleShows(), GetParam().withMediumRectangle);
    EXPECT_EQ(SmallBannerArea().has_value(), GetParam().withSmallBanner);
    EXPECT_TRUE(testing_support::ClearLayout());
}

TEST_P(HomeState, KeysReachEveryButtonInSightAndEscGoesBack) {
    Launch();
    GetParam().reach(*this);
    ASSERT_TRUE(GetParam().shows(*this));
    const engine::FocusScope* menu = engine::FocusNavigator::TopMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->backButton) << "Esc has a button to press on " << menu->gameObject().name;
    const std::vector<engine::Button*> reachable = engine::FocusNavigator::Reachable(*menu);
    for (engine::Button* button : menu->gameObject().GetComponentsInChildren<engine::Button>()) {
        if (!button->IsInteractable()) continue;
        EXPECT_NE(std::find(reachable.begin(), reachable.end(), button), reachable.end())
            << button->gameObject().name << " on " << menu->gameObject().name << " is out of the keys' reach";
    }
    EXPECT_TRUE(engine::Services::Get<engine::FocusNavigator>().Back());
    Seconds(kSettle);
    EXPECT_TRUE(GetParam().afterBack(*this));
}

INSTANTIATE_TEST_SUITE_P(Home, HomeState, testing::ValuesIn(kStates),
                         [](const testing::TestParamInfo<StateCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
