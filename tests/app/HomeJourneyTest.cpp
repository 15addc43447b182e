// The whole game from launch as a player walks it, headless: the splash into the main menu, every
// mode reached through its lists and grid and started from the menus, a short race of each (the bot
// riding) left through the pause menu or the result screen, and the home scene reopening the panel
// the player left from. Buttons are pressed by their captions through the UI's hit test, back and
// the pause by Esc through the front end's input, so what a person cannot reach the test cannot
// either.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/MenuScript.h"
#include "core/Services.h"
#include "home/BikeSelection.h"
#include "home/MainManager.h"
#include "home/MultiplayerSeletionScreen.h"
#include "home/PopUpHandler.h"
#include "opponents/Bike_Controller_enemy.h"
#include "race/GameplayManager.h"
#include "rewards/ChestRewards.h"
#include "rewards/RTF.h"
#include "services/Device.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "storage/DataFolder.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusNavigator.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"

namespace {

using app::MenuScript;
using Panel = engine::Ref<engine::Canvas> MainManager::*;
using Selection = MainManager::Selection;

constexpr double kFrameSeconds = 1.0 / 30.0;
// Longest waits (seconds of frame time) before a step counts as not happening: the start-up with
// its full-screen ad; a panel's move with its clips and delayed calls, and a full-screen ad that
// may come over it (it holds the game and takes the presses until it ends); a launch with its
// loading screen and the interstitial it may ask for; a race's count-down; the bot's line-up race.
constexpr double kStartupSeconds = 20.0;
constexpr double kPanelSeconds = 3.0 + 15.0;
constexpr double kLaunchSeconds = 20.0;
constexpr double kRaceStartSeconds = 10.0;
constexpr double kLineUpRaceSeconds = 300.0;
// Seconds the bot rides before the player leaves the race.
constexpr double kRideSeconds = 2.0;

MainManager* Home() {
    return MainManager::instance.ptr();
}

bool Shows(Panel panel) {
    const MainManager* home = Home();
    return home && MenuScript::Showing(home->*panel);
}

bool Racing() {
    const GameplayManager* race = GameplayManager::Instance.ptr();
    return race && race->raceHasStarted && !race->timeIsPaused;
}

/// How a race is left: its pause menu's LEVELS or HOME, or the result screen's LEVELS.
enum class Leave { PauseLevels, PauseHome, ResultLevels };

struct ModeCase {
    const char* label;
    /// Captions pressed from the main menu, in order, to start the race.
    std::vector<std::string_view> presses;
    int mode;
    int level;
    Leave leave;
    /// The panel the home scene reopens after the race, and the selection that names it.
    Panel reopens;
    Selection selection;
};

class HomeJourneyTest : public testing::Test {
protected:
    /// From launch to the main menu.
    void SetUp() override {
        engine::Log::SetConsoleLevel("off");
        app::RunOptions options = MenuScript::FromLaunch(data.Root(), kFrameSeconds);
        options.bot = true;
        script = std::make_unique<MenuScript>(options);
        ASSERT_TRUE(script->RunUntil([] { return Shows(&MainManager::mainMenuPanel); }, kStartupSeconds))
            << "no main menu after the splash";
        // The first entry's ad cover lifts once its ad is over.
        ASSERT_TRUE(Reachable("PLAY")) << "the main menu is not in play";
    }

    /// Frames until a tap can reach the button captioned `caption` (an entry clip or a delayed move
    /// may still be bringing it in); whether it came.
    [[nodiscard]] bool Reachable(std::string_view caption) {
        return MenuScript::ButtonCaptioned(caption) ||
               script->RunUntil([caption] { return MenuScript::ButtonCaptioned(caption) != nullptr; },
                                kPanelSeconds);
    }

    /// Presses the button captioned `caption` once a tap can reach it.
    [[nodiscard]] bool Press(std::string_view caption) {
        return Reachable(caption) && script->PressCaptioned(caption);
    }

    [[nodiscard]] bool WaitFor(Panel panel, double seconds = kPanelSeconds) {
        return script->RunUntil([panel] { return Shows(panel); }, seconds);
    }

    /// Rides a little, then leaves as `leave` says; true once the home scene is back.
    [[nodiscard]] bool RideAndLeave(Leave leave) {
        if (leave == Leave::ResultLevels) {
            if (!script->RunUntil([] { return MenuScript::ButtonCaptioned("LEVELS") != nullptr; },
                                  kLineUpRaceSeconds))
                return false;
            script->PressCaptioned("LEVELS");
        } else {
            script->Run(kRideSeconds);
            // A full-screen ad the launch asked for may still be over the race: it goes first.
            if (!script->RunUntil([] { return Racing() && !MenuScript::AdShowing(); }, kLaunchSeconds))
                return false;
            script->Key(SDLK_ESCAPE);  // the race's pause
            if (!Press(leave == Leave::PauseLevels ? "LEVELS" : "HOME")) return false;
            if (leave == Leave::PauseHome && !Press("YES")) return false;
        }
        return script->RunUntil([] { return Home() != nullptr; }, kLaunchSeconds);
    }

    engine::DataFolder data;
    std::unique_ptr<MenuScript> script;
};

TEST_F(HomeJourneyTest, EveryModeStartsFromTheMenusAndItsRaceReturnsToThePanelItWasStartedFrom) {
    const ModeCase cases[] = {
        {"Campaign",
         {"PLAY", "PLAY", "MORE MODES", "CAMPAIGN", "Level1"},
         GameModes::kCampaign,
         1,
         Leave::PauseLevels,
         &MainManager::subModeSelectionPanel,
         Selection::SubMode},
        {"PvP",
         {"PLAY", "PLAY", "MORE MODES", "PVP"},
         GameModes::kPvp,
         1,
         Leave::PauseHome,
         &MainManager::mainMenuPanel,
         Selection::MainMenu},
        {"Missile Attack",
         {"PLAY", "PLAY", "MORE MODES", "MISSILE ATTACK", "Level1"},
         GameModes::kMissileAttack,
         1,
         Leave::PauseLevels,
         &MainManager::subModeSelectionPanel,
         Selection::SubMode},
        {"Sky High",
         {"PLAY", "PLAY", "MORE MODES", "SKY HIGH"},
         GameModes::kSkyHigh,
         1,
         Leave::PauseLevels,
         &MainManager::subModeSelectionPanel,
         Selection::SubMode},
        {"Fun",
         {"PLAY", "PLAY", "MORE MODES", "FUN", "Level1"},
         GameModes::kFun,
         1,
         Leave::PauseLevels,
         &MainManager::subModeSelectionPanel,
         Selection::SubMode},
        {"Challenge",
         {"PLAY", "PLAY", "CHALLENGE", "Level1"},
         GameModes::kChallenge,
         1,
         Leave::PauseLevels,
         &MainManager::modeSelectionPanel,
         Selection::Mode},
        {"Multiplayer",
         {"PLAY", "PLAY", "MULTIPLAYER"},
         GameModes::kMultiplayer,
         36,
         Leave::ResultLevels,
         &MainManager::modeSelectionPanel,
         Selection::Mode},
        {"featured event",
         {"EVENTS", "FEATURED EVENTS", "PLAY  ►"},
         GameModes::kChallenge,
         26,
         Leave::PauseLevels,
         &MainManager::eventPanel,
         Selection::Events},
        // Sky High's first start from the sub-mode list counted its level 1 as played.
        {"Sky High from the main menu",
         {"SKY HIGH RACE"},
         GameModes::kSkyHigh,
         2,
         Leave::PauseHome,
         &MainManager::mainMenuPanel,
         Selection::MainMenu},
    };
    // As after the first race: the grid modes open their grids instead of starting level 1 at once.
    PrefKeys::firsttimelaunch.Set(1);
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(WaitFor(&MainManager::mainMenuPanel)) << "the journey starts on the main menu";
        for (std::string_view caption : c.presses)
            ASSERT_TRUE(Press(caption)) << "no " << caption << " to press";
        ASSERT_TRUE(script->RunUntil(Racing, kLaunchSeconds + kRaceStartSeconds)) << "the race did not start";
        EXPECT_EQ(PrefKeys::Mode.Get(), c.mode);
        EXPECT_EQ(MainManager::CurrentLevel.get(), c.level);
        ASSERT_TRUE(RideAndLeave(c.leave)) << "the race did not lead back home";
        EXPECT_TRUE(WaitFor(c.reopens))
            << "the home scene did not reopen the panel the race was started from";
        EXPECT_EQ(MainManager::CurrentSelect.get(), c.selection);
        // Back to the main menu for the next mode, as a player does: Esc until it shows.
        for (int step = 0; step < 4 && !Shows(&MainManager::mainMenuPanel); ++step) {
            script->Key(SDLK_ESCAPE);
            script->Run(1.0);
        }
    }
}

/// The rival bike the versus screen shows once its draw has settled ("opponent_<look>"), or "".
std::string RivalShown() {
    const MultiplayerSeletionScreen* screen = MultiplayerSeletionScreen::Instance.ptr();
    if (!screen) return {};
    for (const auto& bike : screen->enemyBikesObject)
        if (bike && bike->activeInHierarchy()) return bike->GetComponent<engine::Image>()->sprite.name;
    return {};
}

/// The bike the race's opponent rides, as the versus screen names its picture.
std::string OpponentRaced() {
    const GameplayManager* race = GameplayManager::Instance.ptr();
    if (!race || race->enemyBike.size() != 1 || !race->enemyBike[0]) return {};
    const auto* driver = race->enemyBike[0]->GetComponentInChildren<Bike_Controller_enemy>(true);
    return driver ? "opponent_" + std::to_string(driver->look) : std::string();
}

TEST_F(HomeJourneyTest, PvpOpensWithTheVersusScreenAndNextLeadsThroughItIntoTheNextPvpRace) {
    for (std::string_view caption : {"PLAY", "PLAY", "MORE MODES", "PVP"})
        ASSERT_TRUE(Press(caption)) << "no " << caption << " to press";
    ASSERT_TRUE(WaitFor(&MainManager::multiplayerPanel)) << "PvP opens with the versus screen";
    ASSERT_TRUE(script->RunUntil([] { return Home() && Home()->IsRunning(MainManager::kAllowLoadAfterWait); },
                                 kPanelSeconds))
        << "the draw settles and lets the race in";
    const std::string drawn = RivalShown();
    ASSERT_FALSE(drawn.empty()) << "one rival bike shows when the draw settles";
    ASSERT_TRUE(script->RunUntil(Racing, kLaunchSeconds + kRaceStartSeconds)) << "the race did not start";
    EXPECT_EQ(OpponentRaced(), drawn) << "the rival drawn is the rival raced";
    EXPECT_EQ(PrefKeys::CurrentMultiplayer.Get(), 1);

    // The bot rides the race to its end, won or lost; Next goes through the race scene's versus
    // screen. A full-screen ad the result asks for holds Next back until it is over, so Next is
    // pressed again until it takes.
    const auto nextInPlay = [] { return MenuScript::ButtonCaptioned("NEXT  ►") && !MenuScript::AdShowing(); };
    ASSERT_TRUE(script->RunUntil(nextInPlay, kLineUpRaceSeconds)) << "no result screen with Next";
    for (int attempt = 0; attempt < 5 && PrefKeys::CurrentMultiplayer.Get() == 1; ++attempt) {
        ASSERT_TRUE(script->RunUntil(nextInPlay, kLaunchSeconds)) << "Next is not in play";
        script->PressCaptioned("NEXT  ►");
    }
    ASSERT_EQ(PrefKeys::CurrentMultiplayer.Get(), 2) << "Next took the player on to the next PvP level";
    const GameplayManager* race = GameplayManager::Instance.ptr();
    ASSERT_NE(race, nullptr);
    ASSERT_TRUE(MenuScript::Showing(race->multiplayerSelectionCanvas)) << "Next opens the versus screen";
    std::string nextDrawn;
    ASSERT_TRUE(script->RunUntil(
        [&nextDrawn] {
            const GameplayManager* live = GameplayManager::Instance.ptr();
            if (live && MenuScript::Showing(live->multiplayerSelectionCanvas)) nextDrawn = RivalShown();
            return Racing() && live && !MenuScript::Showing(live->multiplayerSelectionCanvas);
        },
        kLaunchSeconds + kRaceStartSeconds))
        << "the next race did not start";
    EXPECT_EQ(OpponentRaced(), nextDrawn) << "the next race's rival is the one the versus screen settled on";
}

TEST_F(HomeJourneyTest, TheFirstCampaignPressAfterAFreshInstallRacesLevelOneAndLevelsReturnsToTheModes) {
    for (std::string_view caption : {"PLAY", "PLAY", "MORE MODES", "CAMPAIGN"})
        ASSERT_TRUE(Press(caption)) << "no " << caption << " to press";
    ASSERT_TRUE(script->RunUntil(Racing, kLaunchSeconds + kRaceStartSeconds)) << "no race without the grid";
    EXPECT_EQ(PrefKeys::Mode.Get(), GameModes::kCampaign);
    EXPECT_EQ(MainManager::CurrentLevel.get(), 1);
    ASSERT_TRUE(RideAndLeave(Leave::PauseLevels));
    EXPECT_TRUE(WaitFor(&MainManager::subModeSelectionPanel));
    ASSERT_TRUE(Press("CAMPAIGN"));
    EXPECT_TRUE(WaitFor(&MainManager::levelSelection)) << "once a race has run, Campaign opens its grid";
}

TEST_F(HomeJourneyTest, SettingsAndProfileOpenFromTheMainMenuAndEscClosesThem) {
    const struct Case {
        const char* caption;
        Panel panel;
    } cases[] = {{"SETTINGS", &MainManager::settingPanel}, {"GUEST", &MainManager::profilePanel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(Press(c.caption));
        EXPECT_TRUE(WaitFor(c.panel));
        EXPECT_FALSE(Shows(&MainManager::mainMenuPanel));
        script->Key(SDLK_ESCAPE);
        EXPECT_TRUE(WaitFor(&MainManager::mainMenuPanel)) << "Esc is the panel's back";
        EXPECT_FALSE(Shows(c.panel));
    }
}

TEST_F(HomeJourneyTest, EscOnTheMainMenuOpensTheQuitPopUpAndItsYesQuits) {
    auto& focus = engine::Services::Get<engine::FocusNavigator>();
    const engine::FocusScope* mainMenu = engine::FocusNavigator::TopMenu();
    ASSERT_NE(mainMenu, nullptr) << "the main menu takes the keys";
    script->Key(SDLK_ESCAPE);
    script->Run(0.5);
    const engine::FocusScope* popUp = engine::FocusNavigator::TopMenu();
    ASSERT_NE(popUp, nullptr);
    EXPECT_NE(popUp, mainMenu) << "the quit pop-up is a menu over the main menu";
    EXPECT_EQ(PopUpHandler::_index.get(), PopUpHandler::PopUpIndex::QuitPanel);
    EXPECT_TRUE(focus.ringShown()) << "a key shows the focus ring";
    ASSERT_NE(focus.Focused(), nullptr) << "focus is on one of the pop-up's buttons";
    EXPECT_TRUE(focus.Focused()->gameObject().transform().IsChildOf(popUp->transform()));
    EXPECT_FALSE(engine::Services::Get<engine::Device>().quitRequested);

    // The arrows and Tab move among its buttons, and Esc says no: back on the main menu.
    script->Key(SDLK_TAB);
    script->Key(SDLK_ESCAPE);
    script->Run(0.5);
    EXPECT_EQ(engine::FocusNavigator::TopMenu(), mainMenu) << "Esc on the pop-up closes it";
    EXPECT_EQ(PopUpHandler::_index.get(), PopUpHandler::PopUpIndex::None);
    EXPECT_FALSE(engine::Services::Get<engine::Device>().quitRequested);

    script->Key(SDLK_ESCAPE);
    ASSERT_TRUE(Press("YES"));
    EXPECT_TRUE(engine::Services::Get<engine::Device>().quitRequested) << "yes quits the game";
}

TEST_F(HomeJourneyTest, TheCardGameIsPlayedToACollectionWithKeysAlone) {
    const auto choosing = [] {
        const RTF* game = RTF::Instance.ptr();
        return game && game->gameObject().activeInHierarchy() && RTF::_playAble &&
               !game->popUpPannel->activeSelf() && !game->screenClick->activeSelf();
    };
    const auto focused = [] {
        const engine::Button* button = engine::Services::Get<engine::FocusNavigator>().Focused();
        return button ? button->gameObject().name : std::string("nothing");
    };
    ASSERT_TRUE(Press("CARD GAME"));
    ASSERT_TRUE(Press("PLAY"));
    ASSERT_TRUE(script->RunUntil(choosing, kPanelSeconds)) << "the first level's cards take taps";
    RTF& game = *RTF::Instance.ptr();

    // Enter turns the focused card, the arrows move to another.
    EXPECT_EQ(focused(), "Card0");
    script->Key(SDLK_RETURN);
    ASSERT_FALSE(choosing()) << "the card is turning";
    ASSERT_TRUE(script->RunUntil(choosing, kPanelSeconds)) << "level 2's cards take taps";
    EXPECT_EQ(RTF::_level.get(), 2);
    script->Key(SDLK_RIGHT);
    EXPECT_EQ(focused(), "Card1");
    script->Key(SDLK_RETURN);
    ASSERT_TRUE(script->RunUntil(choosing, kPanelSeconds)) << "level 3's cards take taps";
    const std::array<int, RTF::kTrayKinds> tray = game.indexRewardValue;
    const Currency before = DataManager::Instance->localCurrency;

    // Esc is the game's leave: it asks, Enter says yes, and Enter collects.
    script->Key(SDLK_ESCAPE);
    ASSERT_TRUE(game.LeaveToRewardScreen->activeInHierarchy());
    EXPECT_EQ(focused(), "Continue");
    script->Key(SDLK_RETURN);
    script->Run(0.5);
    ASSERT_TRUE(game.popUpRewardContainer->activeInHierarchy()) << "the collection panel shows";
    EXPECT_EQ(focused(), "Collect");
    script->Key(SDLK_RETURN);
    EXPECT_TRUE(WaitFor(&MainManager::mainMenuPanel));
    EXPECT_FALSE(Home()->rushToFortune->activeSelf());
    EXPECT_EQ(DataManager::Instance->localCurrency.coins, before.coins + tray[RTF::kCoins]);
    EXPECT_EQ(DataManager::Instance->localCurrency.gems, before.gems + tray[RTF::kGems]);
    EXPECT_GT(std::count_if(tray.begin(), tray.end(), [](int won) { return won > 0; }), 0)
        << "two levels won";
}

}  // namespace

TEST_F(HomeJourneyTest, TheGarageSellsUnlocksAndUpgradesBikesAndTheRaceIsRiddenOnTheOneChosen) {
    DataManager& progress = *DataManager::Instance.ptr();
    // Earned before: gems enough for bike 1 and the cards of bike 0's first upgrade.
    progress.localCurrency.gems = 100;
    progress.bikeData.bikeCards[0] = progress.Bikes[0].cardAmount = 5;
    PrefKeys::firsttimelaunch.Set(1);
    const auto nextBike = [this](int bike) {
        return script->Press("GarageRaycast/NextBike") &&
               script->RunUntil(
                   [bike] { return MainManager::BikeSelect == bike && !Home()->garageBlocker->activeSelf(); },
                   kPanelSeconds);
    };

    ASSERT_TRUE(Press("PLAY"));
    ASSERT_TRUE(WaitFor(&MainManager::garagePanel));
    ASSERT_TRUE(Press("UPGRADE"));
    EXPECT_EQ(progress.bikeData.bikeLevel[0], 2) << "five cards raise the starter bike to level 2";
    EXPECT_EQ(progress.bikeData.bikeCards[0], 0);

    ASSERT_TRUE(nextBike(1));
    ASSERT_TRUE(Press("BUY"));
    EXPECT_TRUE(progress.bikeData.bikeUnlock[1]);
    EXPECT_EQ(progress.localCurrency.gems, 100 - progress.Bikes[1].priceGems);
    ASSERT_TRUE(Press("OK")) << "the purchase is acknowledged";

    ASSERT_TRUE(nextBike(2));
    ASSERT_TRUE(Press("UNLOCK"));
    ASSERT_TRUE(script->RunUntil([&progress] { return progress.bikeData.bikeUnlock[2]; }, kLaunchSeconds))
        << "the video did not unlock the bike";
    EXPECT_EQ(progress.localCurrency.gems, 100 - progress.Bikes[1].priceGems) << "the video costs no gems";
    ASSERT_TRUE(Press("OK"));

    for (std::string_view caption : {"PLAY", "CHALLENGE", "Level1"})
        ASSERT_TRUE(Press(caption)) << "no " << caption << " to press";
    ASSERT_TRUE(script->RunUntil(Racing, kLaunchSeconds + kRaceStartSeconds)) << "the race did not start";
    EXPECT_EQ(PrefKeys::BikeNo.Get(), 2);
    EXPECT_EQ(progress.bikeUiReferencer.bikeBody, BikeSelection::LoadLook(2).bikeBody)
        << "the race wears bike 2";
}

// The shop worked by keys alone: Tab to the chests and to a chest's price, Enter buys it, Enter
// deals every card, and the cards are on the chest's bikes when the screen closes.
TEST_F(HomeJourneyTest, AChestIsBoughtAndOpenedWithTheKeysAndItsCardsGoToItsBikes) {
    DataManager& progress = *DataManager::Instance.ptr();
    progress.localCurrency.coins = 2000;
    const std::vector<int32_t> cardsBefore = progress.bikeData.bikeCards;
    auto& focus = engine::Services::Get<engine::FocusNavigator>();
    const auto focusOn = [&](std::string_view caption) {
        for (int tabs = 0; tabs < 40; ++tabs) {
            const engine::Button* focused = focus.Focused();
            if (focused && focused == MenuScript::ButtonCaptioned(caption)) return true;
            script->Key(SDLK_TAB);
        }
        return false;
    };
    ASSERT_TRUE(script->Press("MainMenuPanelRaycast/CoinShop"));
    ASSERT_TRUE(WaitFor(&MainManager::shopPanel));
    ASSERT_TRUE(focusOn("CHESTS"));
    script->Key(SDLK_RETURN);
    ASSERT_TRUE(focusOn("2000"));
    script->Key(SDLK_RETURN);
    EXPECT_EQ(progress.localCurrency.coins, 0);

    const ChestRewards& chests = *ChestRewards::Instance.ptr();
    ASSERT_TRUE(chests.IsShowing());
    int cards = 0;
    while (chests.IsShowing() && cards < 10) {
        ASSERT_TRUE(script->RunUntil(
            [&] { return !chests.IsShowing() || chests.screenClick->IsInteractable(); }, kPanelSeconds));
        if (!chests.IsShowing()) break;
        ASSERT_EQ(focus.Focused(), chests.screenClick.get()) << "the keys are on the chest screen";
        script->Key(SDLK_RETURN);
        ++cards;
    }
    script->Run(1.0);
    EXPECT_FALSE(chests.IsShowing());
    EXPECT_EQ(cards, 5)
        << "the wooden chest: its coins, two cards for the owned starter bike, two for the others";
    EXPECT_GT(progress.localCurrency.coins, 0);
    int added = 0;
    for (std::size_t bike = 0; bike < cardsBefore.size(); ++bike) {
        const int gained = progress.bikeData.bikeCards[bike] - cardsBefore[bike];
        EXPECT_TRUE(bike <= 5 || gained == 0) << "bike " << bike << " is not in the wooden chest's pool";
        added += gained;
    }
    EXPECT_GE(added, 6);
    script->Key(SDLK_ESCAPE);
    EXPECT_TRUE(WaitFor(&MainManager::mainMenuPanel)) << "Esc leaves the shop";
}
