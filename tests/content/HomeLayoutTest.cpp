// Every home panel and pop-up, reached as the player reaches it from the main menu and walked as the
// player sees it (the check is in support/game/ScreenLayout): nothing off screen, nothing clashing,
// nothing under a banner that shows. Each state is also checked for the keys: every button a tap
// can reach is reachable by focus, and Esc leads where the panel's back leads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "HomeSceneFixture.h"
#include "home/LevelSelection.h"
#include "home/SettingPanel.h"
#include "rewards/ChestRewards.h"
#include "rewards/RTF.h"
#include "rewards/Shop.h"
#include "state/PrefKeys.h"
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
    /// The player's saves before the launch (none: a fresh game).
    std::function<void()> beforeLaunch;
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
    using HomeSceneFixture::SaveStarterBike;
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

// The mode screens, reached past the first run (the grid modes open their grids).
void ToGarage(HomeState& t) {
    PrefKeys::firsttimelaunch.Set(1);
    t.Forward(MainManager::kGarageMove);
}
void ToModeList(HomeState& t) {
    ToGarage(t);
    t.Forward(MainManager::kGaragePlay);
}
void ToSubModeList(HomeState& t) {
    ToModeList(t);
    t.Forward(MainManager::kSubModesMove);
}
/// The grid of sub-mode `move`, at its last page when `lastPage`.
std::function<void(HomeState&)> ToGrid(int move, bool lastPage = false) {
    return [move, lastPage](HomeState& t) {
        ToSubModeList(t);
        t.Forward(move);
        if (!lastPage) return;
        LevelSelection& grid = *LevelSelection::instance.ptr();
        for (int page = 0; page < 20; ++page) grid.NextLevel();
        t.Seconds(t.kSettle);
    };
}
void ToEvents(HomeState& t) {
    t.Forward(MainManager::kEventsMove);
}
bool Garage(HomeState& t) {
    return HomeState::On(Selection::Garage, t.manager().garagePanelRaycast);
}
/// The garage on bike `bike`, chosen in its bike list, the change over.
std::function<void(HomeState&)> ToGarageBike(int bike) {
    return [bike](HomeState& t) {
        ToGarage(t);
        t.manager().bikeSelectgarage(bike);
        t.Seconds(MainManager::kBlockerDelay + 0.1);
    };
}
/// The garage showing bike `bike`; `shows` names what only that bike's state shows.
std::function<bool(HomeState&)> GarageOn(int bike, engine::Ref<engine::GameObject> MainManager::*shows) {
    return [bike, shows](HomeState& t) {
        const engine::Ref<engine::GameObject>& object = t.manager().*shows;
        return Garage(t) && MainManager::BikeSelect == bike && object && object->activeInHierarchy();
    };
}
bool ModeList(HomeState& t) {
    return HomeState::On(Selection::Mode, t.manager().modeSelectionPanel);
}
bool SubModeList(HomeState& t) {
    return HomeState::On(Selection::SubMode, t.manager().subModeRaycast);
}
bool Grid(HomeState& t) {
    return HomeState::On(Selection::Levels, t.manager().levelSelectionRaycast);
}
bool Events(HomeState& t) {
    return HomeState::On(Selection::Events, t.manager().eventPanel);
}
/// The shop on its chest panel, with the coins and gems to buy any chest.
void ToShopChests(HomeState& t) {
    t.Forward(MainManager::kCoinShopMove);
    DataManager::Instance->localCurrency = {50000, 500};
    Shop::Instance->OpenChestDeals();
    t.Seconds(t.kSettle);
}
bool ShopChests(HomeState& t) {
    return HomeState::On(Selection::Shop, t.manager().shopPanel) &&
           Shop::_index == Shop::ShopCanvasIndex::ChestDealIndex;
}
/// Longest wait for the chest screen to take a tap again (a chest rising, opening and dealing).
constexpr double kChestStepSeconds = 2.0;
/// The chest bought from the shop, `taps` cards past its coin card.
std::function<void(HomeState&)> ToChestCard(int taps) {
    return [taps](HomeState& t) {
        ToShopChests(t);
        Shop::Instance->OpenChest(ChestRewards::kCoinChest);
        t.Seconds(kChestStepSeconds);
        for (int i = 0; i < taps; ++i) {
            ChestRewards::Instance->screenClick->Press();
            t.Seconds(kChestStepSeconds);
        }
    };
}
/// The chest screen showing its card `number` (1: the coin card), waiting for a tap.
std::function<bool(HomeState&)> ChestCard(int number) {
    return [number](HomeState&) {
        const ChestRewards* chests = ChestRewards::Instance.ptr();
        return chests && chests->IsShowing() && chests->_rewardNumber == number &&
               chests->screenClick->IsInteractable();
    };
}

// The card game, its first deal at `level`, once its cards take taps.
std::function<void(HomeState&)> ToCardGame(int level) {
    return [level](HomeState& t) {
        t.Forward(MainManager::kCardGameMove);
        t.popUps().StartRtf();
        RTF::_level = level - 1;
        t.Seconds(RTF::kStartDelay + RTF::kCardIntroDelay + RTF::kCardMotionDelay + t.kSettle);
    };
}
/// Three levels won (the first card each time), so the tray holds what they gave.
void ToCardGameWithATray(HomeState& t) {
    ToCardGame(1)(t);
    for (int level = 0; level < 3; ++level) {
        RTF::Instance->CardClick(0);
        t.Seconds(RTF::kRevealDelay + RTF::kShowRewardSeconds + RTF::kScreenLeaveSeconds +
                  RTF::kCardIntroDelay + RTF::kCardMotionDelay + t.kSettle);
    }
}
engine::GameObject* ChildOf(const engine::Ref<engine::GameObject>& object, int index) {
    return &object->transform().GetChild(index).gameObject();
}
bool CardGameShows(const engine::GameObject& part) {
    return MainManager::CurrentSelect == Selection::RushToFortune && part.activeInHierarchy();
}
bool CardGameChoosing(HomeState&) {
    const RTF* game = RTF::Instance.ptr();
    return game && CardGameShows(game->gameObject()) && RTF::_playAble && !game->popUpPannel->activeSelf() &&
           !game->screenClick->activeSelf();
}
bool LeaveQuestion(HomeState&) {
    return RTF::Instance && CardGameShows(*RTF::Instance->LeaveToRewardScreen);
}
bool CardGameClosed(HomeState& t) {
    return MainMenu(t) && !t.manager().rushToFortune->activeSelf();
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
    {"CardGame", ToCardGame(1), CardGameChoosing, LeaveQuestion},
    {"CardGameWithItsTray", ToCardGameWithATray, CardGameChoosing, LeaveQuestion},
    {"CardGameLeaveQuestion",
     [](HomeState& t) {
         ToCardGame(1)(t);
         RTF::Instance->LeaveBtnClick();
         t.Seconds(t.kSettle);
     },
     LeaveQuestion, CardGameChoosing},
    {"CardGameCollection",
     [](HomeState& t) {
         ToCardGameWithATray(t);
         RTF::Instance->LeaveBtnClick();
         RTF::Instance->ContinueBtnClick();
         t.Seconds(t.kSettle);
     },
     [](HomeState&) { return CardGameShows(*ChildOf(RTF::Instance->popUpPannel, RTF::kCollectionPanel)); },
     CardGameClosed},
    {"CardGameBomb",
     [](HomeState& t) {
         ToCardGame(6)(t);
         RTF& game = *RTF::Instance.ptr();
         for (std::size_t card = 0; card < game.rewardOnCards.size(); ++card)
             if (game.rewardOnCards[card].itemId == RTF::kBomb) game.CardClick(static_cast<int>(card));
         t.Seconds(RTF::kRevealDelay + RTF::kDeathPopUpDelay + t.kSettle);
     },
     [](HomeState&) { return CardGameShows(*RTF::Instance->FailScreen); }, CardGameClosed},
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
    {"Garage", ToGarage, GarageOn(0, &MainManager::upgradeButton), MainMenu},
    {"GarageLockedBikeForGems", ToGarageBike(1), GarageOn(1, &MainManager::BuyButton), MainMenu},
    {"GarageLockedBikeWithACondition", ToGarageBike(13), GarageOn(13, &MainManager::maxLevel), MainMenu},
    {"GarageBikeAtTheTopLevel", ToGarage, GarageOn(0, &MainManager::maxLevel), MainMenu, false, true,
     [] { HomeState::SaveStarterBike(5, 0); }},
    {"GemShopOverTheGarage",
     [](HomeState& t) {
         ToGarage(t);
         t.Forward(MainManager::kGarageGemShop);
     },
     [](HomeState& t) { return HomeState::On(Selection::Shop, t.manager().shopPanel); }, Garage},
    {"ModeList", ToModeList, ModeList, Garage},
    {"CoinShopFromTheModeList",
     [](HomeState& t) {
         ToModeList(t);
         t.Forward(MainManager::kModeCoinShop);
     },
     [](HomeState& t) { return HomeState::On(Selection::Shop, t.manager().shopPanel); }, ModeList},
    {"SubModeList", ToSubModeList, SubModeList, ModeList},
    {"CampaignGrid", ToGrid(MainManager::kCampaignMove), Grid, SubModeList},
    {"MissileAttackGrid", ToGrid(MainManager::kMissileAttackMove), Grid, SubModeList},
    {"FunGridLastPage", ToGrid(MainManager::kFunMove, true), Grid, SubModeList},
    {"ChallengeGrid",
     [](HomeState& t) {
         ToModeList(t);
         t.Forward(MainManager::kChallengeMove);
     },
     Grid, ModeList},
    {"Events", ToEvents, Events, MainMenu},
    {"ShopChests", ToShopChests, ShopChests, MainMenu},
    // The chest screen hides the banners; Esc deals the next card.
    {"ChestCoinCard", ToChestCard(0), ChestCard(1), ChestCard(2), false, false},
    {"ChestBikeCard", ToChestCard(2), ChestCard(3), ChestCard(4), false, false},
    {"VictoryChestOpening",
     [](HomeState& t) {
         MainManager::_victoryCount = MainManager::kWinsPerVictoryChest;
         t.manager().CheckVictoryChest();
         t.Seconds(kChestStepSeconds);
     },
     ChestCard(1), ChestCard(2), false, false},
    {"EventLevels",
     [](HomeState& t) {
         ToEvents(t);
         t.Forward(MainManager::kFeaturedEventsMove);
     },
     [](HomeState& t) {
         return HomeState::On(Selection::EventLevels, t.manager().levelSelectionPanelEvents);
     },
     Events},
};

TEST_P(HomeState, KeepsEveryControlAndTextOnScreenApartAndClearOfTheBanners) {
    if (GetParam().beforeLaunch) GetParam().beforeLaunch();
    Launch();
    GetParam().reach(*this);
    ASSERT_TRUE(GetParam().shows(*this));
    EXPECT_EQ(MediumRectangleShows(), GetParam().withMediumRectangle);
    EXPECT_EQ(SmallBannerArea().has_value(), GetParam().withSmallBanner);
    EXPECT_TRUE(testing_support::ClearLayout());
}

TEST_P(HomeState, KeysReachEveryButtonATapReachesAndEscGoesBack) {
    if (GetParam().beforeLaunch) GetParam().beforeLaunch();
    Launch();
    GetParam().reach(*this);
    ASSERT_TRUE(GetParam().shows(*this));
    const engine::FocusScope* menu = engine::FocusNavigator::TopMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->backButton) << "Esc has a button to press on " << menu->gameObject().name;
    // Every button a tap can reach, on whichever canvas, is one the keys reach too.
    const std::vector<engine::Button*> reachable = engine::FocusNavigator::Reachable(*menu);
    for (const engine::Canvas* canvas : engine::Canvas::RootCanvasesInDrawOrder()) {
        for (engine::Button* button : canvas->gameObject().GetComponentsInChildren<engine::Button>()) {
            const engine::Vector2 centre = engine::RectTransform::WorldRectOf(button->gameObject()).center();
            if (engine::Canvas::ButtonAt(centre) != button) continue;
            EXPECT_NE(std::find(reachable.begin(), reachable.end(), button), reachable.end())
                << button->gameObject().name << " on " << canvas->gameObject().name
                << " takes a tap but is out of the keys' reach";
        }
    }
    EXPECT_TRUE(engine::Services::Get<engine::FocusNavigator>().Back());
    Seconds(kSettle);
    EXPECT_TRUE(GetParam().afterBack(*this));
}

INSTANTIATE_TEST_SUITE_P(Home, HomeState, testing::ValuesIn(kStates),
                         [](const testing::TestParamInfo<StateCase>& param) {
                             return std::string(param.param.name);
                         });

// While the garage changes bike its blocker holds every button out of reach, and what shows (the
// old bike leaving, then the new one coming in) stays clear.
TEST_F(HomeState, TheGarageDuringABikeChangeIsClearAndOutOfReach) {
    Launch();
    ToGarage(*this);
    manager().SelectNextBike();
    const auto heldStill = [] {
        ASSERT_TRUE(manager().garageBlocker->activeInHierarchy());
        EXPECT_TRUE(testing_support::ClearLayout());
        const engine::FocusScope* menu = engine::FocusNavigator::TopMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(engine::FocusNavigator::Reachable(*menu).empty());
    };
    constexpr double kLeaving = 0.5;
    Seconds(kLeaving);
    heldStill();
    Seconds(MainManager::kBikeChangeDelay - kLeaving + 0.1);  // the new bike coming in
    heldStill();
    Seconds(MainManager::kBlockerDelay - MainManager::kBikeChangeDelay);
    EXPECT_FALSE(manager().garageBlocker->activeInHierarchy());
    EXPECT_EQ(MainManager::BikeSelect.get(), 1);
}

// The line-up screen shows while the Multiplayer race loads: no menu, just the screen.
TEST_F(HomeState, TheLineUpScreenShownWhileItsRaceLoadsIsClear) {
    Launch();
    ToModeList(*this);
    manager().ForwardBtnClick(MainManager::kMultiplayerMove);
    Seconds(0.5);
    ASSERT_TRUE(Shown(manager().multiplayerPanel));
    ASSERT_EQ(engine::Runtime::Current().activeSceneIndex(), scene::Home);
    EXPECT_TRUE(testing_support::ClearLayout());
}

}  // namespace
