// Plays the game headless the way a person would and writes what is on the screen as PNGs, drawn by
// SDL's software renderer at 1280×720. Campaign level 1 (the journey the journey test walks), at
// seven moments:
//
//   wreck.png            the first crash: the thrown rider and the loose wheels
//   respawn.png          just after the first crash has brought the bike back at the first gate
//   revive.png           the revive panel after the second crash
//   level-complete.png   the level-complete screen once its coins are counted up and the
//                        interstitial it asks for has come and gone (the medium rectangle back)
//   level-failed.png     the fail screen after giving up on the revive (a second run), likewise
//   pause-menu.png       the second pause of a third run (the first one's interstitial come and
//                        gone), with the medium rectangle the pause menu shows
//   pause-focus.png      the pause menu opened with Esc, its focus moved down by a key (a fourth run)
//   level-complete-chest-coins.png, -gems.png, -bike.png
//                        a race that makes ten wins (a fifth run): the victory chest claimed on the
//                        level-complete screen, its coin, gem and first bike card
//
// and the start-up and every home panel and pop-up, each reached from launch through the menus
// (home-*.png: the splash, the main menu with its focus ring, the garage (on the starting bike, on
// a bike for gems, on one won elsewhere, changing bike, levelling up and at the top level), the mode
// and sub-mode lists, a level grid, the events and their levels, the line-up, settings, profile, the
// shop on its coin, gem and chest panels, a chest bought there and a victory chest opening (their
// coin, gem and first bike card), the card game's invitation and screen, the victory-chest acknowledgement,
// the quit pop-up opened with Esc, the loading cover).
//
//   screen_tour --out DIR [--seed N] [--home-only]
//
// Deterministic for a seed and a build: the same frames, so the same pictures. Exit status 1 when a
// step of a journey does not happen or a picture cannot be written.

#include <SDL.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>
#include <vector>

#include "animation/Animation.h"
#include "app/Input.h"
#include "app/MenuScript.h"
#include "app/Screenshot.h"
#include "bike/GamePlay.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "devlib/Journey.h"
#include "home/BikeSelection.h"
#include "home/MainManager.h"
#include "home/PopUpHandler.h"
#include "race/GameplayManager.h"
#include "race/LevelCompleteScript.h"
#include "rewards/ChestRewards.h"
#include "rewards/RTF.h"
#include "rewards/Shop.h"
#include "scenes/GarageBike.h"
#include "sdk/AdNetworks.h"
#include "services/Log.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "storage/DataFolder.h"
#include "ui/Button.h"
#include "ui/Canvas.h"

namespace {

namespace fs = std::filesystem;
using app::Journey;

// Longest waits (game seconds) before a step counts as not happening.
constexpr double kStartSeconds = 3.0;
constexpr double kToGateSeconds = 150.0;
constexpr double kVerdictSeconds = GameplayManager::kCrashVerdictSeconds + 0.5;
constexpr double kAdSeconds = 15.0;  // load, the 4 s count-down, the 6 s video
constexpr double kToFinishSeconds = 300.0;
constexpr double kScreenSeconds = 5.0;
// Game seconds between a respawn and its picture: the camera on the new bike, the HUD back.
constexpr double kSettleSeconds = 0.3;
// Game seconds between a crash and the picture of its wreck: the rider in the air, the wheels rolling.
constexpr double kWreckSeconds = 0.6;
// Game seconds the bot rides after the respawn before the second crash.
constexpr double kRideSeconds = 1.5;
// Seconds after Resume before the pause button takes a press again.
constexpr double kPauseCooldownSeconds = 2.0;

/// Reports a step that did not happen; false, so a step reads `if (!Step(...)) return false;`.
bool Step(bool happened, const char* what) {
    if (!happened) std::fprintf(stderr, "screen_tour: %s\n", what);
    return happened;
}

bool Snap(const fs::path& file) {
    if (!app::RenderToPng(file)) return Step(false, "a picture could not be written");
    std::printf("screen_tour: %s\n", file.string().c_str());
    return true;
}

/// Lets the full-screen ad the screen asked for come and go, and the banners come back.
void AfterTheAd(Journey& journey) {
    journey.RunUntil(Journey::AdShowing, kAdSeconds);
    journey.RunUntil([] { return !Journey::AdShowing() && Journey::MediumRectangleShows(); }, kAdSeconds);
}

/// Pauses twice a little into the race (a third run): the first pause's interstitial lands after
/// Resume; the second shows the menu with its medium rectangle.
bool PauseRun(const fs::path& out, uint64_t seed) {
    const engine::DataFolder data;
    Journey journey(data.Root(), seed);
    if (!Step(journey.RunUntil(Journey::Racing, kStartSeconds), "the race was not released")) return false;
    journey.Run(kRideSeconds);
    GamePlay::ins->buttonsArgs("Pause");
    journey.Run(kSettleSeconds);
    GamePlay::ins->buttonsArgs("Resume");
    journey.RunUntil(Journey::AdShowing, kAdSeconds);
    journey.RunUntil([] { return !Journey::AdShowing(); }, kAdSeconds);
    journey.Run(kPauseCooldownSeconds);
    GamePlay::ins->buttonsArgs("Pause");
    journey.RunUntil(Journey::MediumRectangleShows, kScreenSeconds);
    return Snap(out / "pause-menu.png");
}

bool TapOn(engine::Ref<engine::Canvas> GameplayManager::*screen, const char* path) {
    const GameplayManager* race = Journey::Race();
    const engine::Button* button = race ? Journey::FindButton(race->*screen, path) : nullptr;
    return Step(button && Journey::Tap(*button), "a screen button is missing or took no tap");
}

/// The race under way, the first gate passed, the crash that respawns there (its wreck and the
/// respawn pictured in `pictures` when it is set), and the second crash up to its revive panel.
bool ToRevivePanel(Journey& journey, const fs::path& pictures) {
    if (!Step(journey.RunUntil(Journey::Racing, kStartSeconds), "the race was not released")) return false;
    if (!Step(journey.RunUntil([] { return Journey::LastGatePassed() != nullptr; }, kToGateSeconds),
              "the bike never reached a gate"))
        return false;
    if (!Step(Journey::Crash(), "the first crash did not happen")) return false;
    journey.Run(kWreckSeconds);
    if (!pictures.empty() && !Snap(pictures / "wreck.png")) return false;
    if (!Step(journey.RunUntilNewBike(kVerdictSeconds - kWreckSeconds).has_value(),
              "no respawn after the first crash"))
        return false;
    journey.Run(kSettleSeconds);
    if (!pictures.empty() && !Snap(pictures / "respawn.png")) return false;
    journey.Run(kRideSeconds);
    if (!Step(Journey::Crash(), "the second crash did not happen")) return false;
    return Step(
        journey.RunUntil([] { return Journey::Shows(&GameplayManager::revivePanel); }, kVerdictSeconds),
        "no revive panel after the second crash");
}

/// Revive with the video, on to the finish and the counted-up level-complete screen.
bool ReviveRun(const fs::path& out, uint64_t seed) {
    const engine::DataFolder data;
    Journey journey(data.Root(), seed);
    if (!ToRevivePanel(journey, out) || !Snap(out / "revive.png")) return false;
    if (!TapOn(&GameplayManager::revivePanel, "Box/Revive")) return false;
    if (!Step(journey.RunUntilNewBike(kAdSeconds).has_value(), "the video did not revive the bike"))
        return false;
    if (!Step(journey.RunUntil([] { return Journey::Shows(&GameplayManager::levelComplete); },
                               kToFinishSeconds),
              "the bot did not finish"))
        return false;
    // Counted up, and the entry has ended with Next showing.
    const auto countedUp = [] {
        const LevelCompleteScript* screen = LevelCompleteScript::Instance.ptr();
        return screen && screen->_scoreCalculated && screen->NextBtn && screen->NextBtn->activeInHierarchy();
    };
    if (!Step(journey.RunUntil(countedUp, kScreenSeconds), "the count-up did not finish")) return false;
    AfterTheAd(journey);
    return Snap(out / "level-complete.png");
}

/// The chest screen shows its card `number` (1: the coin card), settled and waiting for a tap.
bool ChestCardShows(int number) {
    const ChestRewards* chests = ChestRewards::Instance.ptr();
    return chests && chests->IsShowing() && chests->_rewardNumber == number &&
           chests->screenClick->IsInteractable();
}

/// A race won with a victory chest to claim (a fifth run): the level-complete screen's claim opens
/// the chest over it; its coin, gem and first bike card.
bool VictoryChestRun(const fs::path& out, uint64_t seed) {
    const engine::DataFolder data;
    Journey journey(data.Root(), seed);
    PrefKeys::VictoryChest.Set(ResultScreen::kVictoriesPerChest - 1);  // this race makes it ten
    if (!Step(journey.RunUntil(Journey::Racing, kStartSeconds), "the race was not released")) return false;
    if (!Step(journey.RunUntil([] { return Journey::Shows(&GameplayManager::levelComplete); },
                               kToFinishSeconds),
              "the bot did not finish"))
        return false;
    const auto claimable = [] {
        const LevelCompleteScript* screen = LevelCompleteScript::Instance.ptr();
        return screen && screen->_scoreCalculated && screen->chestClaimButton &&
               screen->chestClaimButton->activeInHierarchy();
    };
    if (!Step(journey.RunUntil(claimable, kScreenSeconds), "no victory chest to claim")) return false;
    AfterTheAd(journey);
    if (!TapOn(&GameplayManager::levelComplete, "Panel/ClaimChest")) return false;
    const char* pictures[] = {"level-complete-chest-coins.png", "level-complete-chest-gems.png",
                              "level-complete-chest-bike.png"};
    for (int card = 1; card <= 3; ++card) {
        if (!Step(journey.RunUntil([card] { return ChestCardShows(card); }, kScreenSeconds),
                  "a chest card did not show"))
            return false;
        if (!Snap(out / pictures[card - 1])) return false;
        if (!Step(Journey::Tap(*ChestRewards::Instance->screenClick.get()), "the chest screen took no tap"))
            return false;
    }
    return true;
}

/// Give up on the revive: the fail screen.
bool GiveUpRun(const fs::path& out, uint64_t seed) {
    const engine::DataFolder data;
    Journey journey(data.Root(), seed);
    if (!ToRevivePanel(journey, {}) || !TapOn(&GameplayManager::revivePanel, "Box/GiveUp")) return false;
    if (!Step(journey.RunUntil([] { return Journey::Shows(&GameplayManager::failPanel); }, kAdSeconds),
              "no fail screen after giving up"))
        return false;
    AfterTheAd(journey);
    return Snap(out / "level-failed.png");
}

/// Esc pauses, the down arrow moves the focus ring from Resume to Restart.
bool PauseByKeysRun(const fs::path& out, uint64_t seed) {
    const engine::DataFolder data;
    Journey journey(data.Root(), seed);
    if (!Step(journey.RunUntil(Journey::Racing, kStartSeconds), "the race was not released")) return false;
    app::Input input(nullptr);
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_DOWN}) {
        SDL_Event press{};
        press.type = SDL_KEYDOWN;
        press.key.keysym.sym = key;
        input.Handle(press);
        journey.Frame();
    }
    if (!Step(Journey::Shows(&GameplayManager::pausePanel), "Esc did not pause")) return false;
    journey.Run(kSettleSeconds);
    return Snap(out / "pause-focus.png");
}

// --- The home screens ---

// Seconds of frame time: one frame of the home tour; the longest wait for a screen (a full-screen ad
// may come first); the entry clips settling before a picture.
constexpr double kHomeFrameSeconds = 1.0 / 30.0;
constexpr double kHomeStartupSeconds = 20.0;
constexpr double kHomePanelSeconds = 18.0;
constexpr double kHomeSettleSeconds = 0.8;
// Seconds from launch at which the splash shows its panel (before the launch's full-screen ad).
constexpr double kSplashPanelSeconds = 3.0;

using Panel = engine::Ref<engine::Canvas> MainManager::*;

bool HomeShows(Panel panel) {
    const MainManager* home = MainManager::instance.ptr();
    return home && app::MenuScript::Showing(home->*panel);
}

/// One picture of the home: what is pressed from the main menu (captions, or object paths when they
/// hold a '/'), keys after that, and what must show before the picture is taken.
struct HomeShot {
    const char* file;
    std::vector<std::string_view> presses;
    std::vector<SDL_Keycode> keys;
    std::function<bool()> ready;
    /// Progress to set before the first press (a grid with some levels done).
    std::function<void()> prepare = [] {};
    /// A screen that lasts a moment: pictured as soon as it shows, whatever the ads are doing.
    bool fleeting = false;
};

/// The button at `what`: an object path when it holds a '/', else a caption.
engine::Button* HomeButton(std::string_view what) {
    return what.find('/') != std::string_view::npos ? app::MenuScript::ButtonAt(what)
                                                    : app::MenuScript::ButtonCaptioned(what);
}

/// Frames until a tap can reach the button at `what`; whether it came.
bool WaitReachable(app::MenuScript& script, std::string_view what) {
    return script.RunUntil(
        [what] {
            const engine::Button* button = HomeButton(what);
            return button && app::MenuScript::Reachable(*button);
        },
        kHomePanelSeconds);
}

bool PressOnce(app::MenuScript& script, std::string_view what) {
    if (!WaitReachable(script, what)) return false;
    return what.find('/') != std::string_view::npos ? script.Press(what) : script.PressCaptioned(what);
}

bool TakeHomeShot(const fs::path& out, uint64_t seed, const HomeShot& shot) {
    const engine::DataFolder data;
    app::RunOptions options = app::MenuScript::FromLaunch(data.Root(), kHomeFrameSeconds);
    options.seed = seed;
    app::MenuScript script(options);
    if (!Step(script.RunUntil([] { return HomeShows(&MainManager::mainMenuPanel); }, kHomeStartupSeconds),
              "no main menu after the splash"))
        return false;
    // The first entry's ad cover lifts once its ad is over.
    if (!Step(WaitReachable(script, "PLAY"), "the main menu is not in play")) return false;
    shot.prepare();
    for (std::string_view what : shot.presses)
        if (!Step(PressOnce(script, what), shot.file)) return false;
    for (SDL_Keycode key : shot.keys) script.Key(key);
    const auto ready = [&shot] { return shot.ready() && (shot.fleeting || !app::MenuScript::AdShowing()); };
    if (!Step(script.RunUntil(ready, kHomePanelSeconds), shot.file)) return false;
    if (!shot.fleeting) script.Run(kHomeSettleSeconds);
    return Snap(out / shot.file);
}

bool SplashShot(const fs::path& out, uint64_t seed) {
    const engine::DataFolder data;
    app::RunOptions options = app::MenuScript::FromLaunch(data.Root(), kHomeFrameSeconds);
    options.seed = seed;
    app::MenuScript script(options);
    script.Run(kSplashPanelSeconds);
    return Snap(out / "home-splash.png");
}

bool HomeTour(const fs::path& out, uint64_t seed) {
    const auto shows = [](Panel panel) { return [panel] { return HomeShows(panel); }; };
    const auto gridWithProgress = [] {
        PrefKeys::firsttimelaunch.Set(1);
        PrefKeys::levels.Set(9);
    };
    const auto loading = [] {
        const MainManager* home = MainManager::instance.ptr();
        return home && app::MenuScript::Showing(home->loading);
    };
    const auto popUp = [](PopUpHandler::PopUpIndex index) {
        return [index] {
            const PopUpHandler* pops = PopUpHandler::Instance.ptr();
            return pops && app::MenuScript::Showing(pops->popUpObject[static_cast<std::size_t>(index)]);
        };
    };
    const auto versusSettled = [] {
        MainManager* home = MainManager::instance.ptr();
        return home && app::MenuScript::Showing(home->multiplayerPanel) &&
               home->IsRunning(MainManager::kAllowLoadAfterWait);
    };
    // The card game once its cards take taps.
    const auto cardGame = [] {
        const RTF* game = RTF::Instance.ptr();
        return game && game->gameObject().activeInHierarchy() && RTF::_playAble &&
               !game->popUpPannel->activeSelf() && !game->screenClick->activeSelf();
    };
    const auto cardGameShows = [](engine::Ref<engine::GameObject> RTF::*part) {
        return [part] {
            const RTF* game = RTF::Instance.ptr();
            return game && game->*part && (game->*part)->activeInHierarchy();
        };
    };
    // Level 6's bomb turned over as soon as its cards take taps, then its continue offer.
    const auto bombOffer = [cardGame, cardGameShows] {
        RTF* game = RTF::Instance.ptr();
        if (game && cardGame() && RTF::_level >= 6)
            for (std::size_t card = 0; card < game->rewardOnCards.size(); ++card)
                if (game->rewardOnCards[card].itemId == RTF::kBomb)
                    app::MenuScript::Tap(*game->cards[card]->GetComponent<engine::Button>());
        return cardGameShows(&RTF::FailScreen)();
    };
    const auto collection = [] {
        const RTF* game = RTF::Instance.ptr();
        return game && game->popUpPannel->activeInHierarchy() &&
               game->popUpPannel->transform().GetChild(RTF::kCollectionPanel).gameObject().activeSelf();
    };
    // A card turned face up, its turn over.
    const auto cardTurned = [] {
        const RTF* game = RTF::Instance.ptr();
        if (!game) return false;
        return std::any_of(
            game->cards.begin(), game->cards.end(), [](const engine::Ref<engine::GameObject>& card) {
                return card && card->transform().GetChild(RTF::kCardAmount).gameObject().activeSelf() &&
                       card->transform().localScale().x >= 1.0f;
            });
    };
    constexpr std::string_view kFirstCard = "RushToFortune/Cards/Card0";
    constexpr std::string_view kSecondCard = "RushToFortune/Cards/Card1";
    // The garage on bike `bike`, its change over.
    const auto garageOn = [](int bike) {
        return [bike] {
            const MainManager* home = MainManager::instance.ptr();
            return home && app::MenuScript::Showing(home->garagePanel) && MainManager::BikeSelect == bike &&
                   !home->garageBlocker->activeSelf();
        };
    };
    // Half way through the next bike's entry, the blocker still up.
    const auto bikeComingIn = [framesIn = 0]() mutable {
        const MainManager* home = MainManager::instance.ptr();
        if (home && home->garageBlocker->activeSelf() && MainManager::BikeSelect == 1) ++framesIn;
        return framesIn * kHomeFrameSeconds >= content::kGarageBikeClipSeconds * 0.5f;
    };
    const auto levelUpSettled = [] {
        const MainManager* home = MainManager::instance.ptr();
        const BikeSelection* bike = BikeSelection::Instance.ptr();
        // Once the bike has rolled in, while the burst still shows.
        return home && home->levelUpAnimation->activeSelf() &&
               home->levelUpAnimation->transform().localScale().x >= 1.0f && bike &&
               !bike->animationOnBike->isPlaying();
    };
    // The starting bike holds `cards` cards.
    const auto starterCards = [](int cards) {
        return [cards] {
            DataManager& data = *DataManager::Instance.ptr();
            data.bikeData.bikeCards[0] = cards;
            data.Bikes[0].cardAmount = cards;
        };
    };
    // The chest screen shows its card `number` (1: the coin card), settled and waiting for a tap.
    const auto chestCard = [](int number) {
        return [number] {
            const ChestRewards* chests = ChestRewards::Instance.ptr();
            return chests && chests->IsShowing() && chests->_rewardNumber == number &&
                   chests->screenClick->IsInteractable();
        };
    };
    // The chest has just bounced open, before its first card.
    const auto chestOpen = [] {
        const ChestRewards* chests = ChestRewards::Instance.ptr();
        return chests && chests->IsShowing() && chests->_screenClickIndex == ChestRewards::kStepChestOpen &&
               chests->chestOpenLid->gameObject().activeSelf() && !chests->chestBodyAnimation->isPlaying();
    };
    const auto shopPanel = [](Shop::ShopCanvasIndex index) {
        return [index] { return Shop::Instance && Shop::_index == index; };
    };
    const auto richPlayer = [] {
        DataManager& data = *DataManager::Instance.ptr();
        data.localCurrency.coins = 25000;
        data.localCurrency.gems = 300;
    };
    const auto tenWins = [] {
        PrefKeys::VictoryChest.Set(MainManager::kWinsPerVictoryChest);
        MainManager::_victoryCount = MainManager::kWinsPerVictoryChest;
    };
    constexpr std::string_view kTapChest = "ChestCanvas/Content/ScreenClick";
    const std::vector<std::string_view> buyChest = {"MainMenuPanelRaycast/CoinShop", "CHESTS", "10000"};
    const auto then = [](std::vector<std::string_view> presses, int taps, std::string_view tap) {
        presses.insert(presses.end(), static_cast<std::size_t>(taps), tap);
        return presses;
    };
    using enum PopUpHandler::PopUpIndex;
    const HomeShot shots[] = {
        {"home-main-menu.png", {}, {SDLK_DOWN}, shows(&MainManager::mainMenuPanel)},
        {"home-garage.png", {"PLAY"}, {}, shows(&MainManager::garagePanel)},
        {"home-garage-for-gems.png", {"PLAY", "GarageRaycast/BikeList/Page0/Bike1"}, {}, garageOn(1)},
        {"home-garage-won-elsewhere.png",
         {"PLAY", "GarageRaycast/NextPage", "GarageRaycast/BikeList/Page1/Bike13"},
         {},
         garageOn(13)},
        {"home-garage-changing.png", {"PLAY", "GarageRaycast/NextBike"}, {}, bikeComingIn, [] {}, true},
        {"home-garage-level-up.png", {"PLAY", "UPGRADE"}, {}, levelUpSettled, starterCards(5), true},
        {"home-garage-completed.png",
         {"PLAY", "UPGRADE", "UPGRADE", "UPGRADE", "UPGRADE"},
         {},
         [] {
             const MainManager* home = MainManager::instance.ptr();
             return home && home->maxLevel->activeInHierarchy();
         },
         starterCards(5 + 10 + 15 + 20)},
        {"home-modes.png", {"PLAY", "PLAY"}, {}, shows(&MainManager::modeSelectionPanel)},
        {"home-sub-modes.png",
         {"PLAY", "PLAY", "MORE MODES"},
         {},
         shows(&MainManager::subModeSelectionPanel)},
        {"home-level-grid.png",
         {"PLAY", "PLAY", "MORE MODES", "CAMPAIGN"},
         {},
         shows(&MainManager::levelSelection),
         gridWithProgress},
        {"home-events.png", {"EVENTS"}, {}, shows(&MainManager::eventPanel)},
        {"home-event-levels.png",
         {"EVENTS", "FEATURED EVENTS"},
         {},
         shows(&MainManager::levelSelectionPanelEvents)},
        // The versus screens once their draws have settled and the race scene is let in.
        {"home-line-up.png", {"PLAY", "PLAY", "MULTIPLAYER"}, {}, versusSettled},
        {"home-versus-pvp.png", {"PLAY", "PLAY", "MORE MODES", "PVP"}, {}, versusSettled},
        {"home-settings.png", {"SETTINGS"}, {}, shows(&MainManager::settingPanel)},
        {"home-profile.png", {"GUEST"}, {}, shows(&MainManager::profilePanel)},
        {"home-shop.png", {"MainMenuPanelRaycast/CoinShop"}, {}, shows(&MainManager::shopPanel)},
        {"home-shop-gems.png",
         {"MainMenuPanelRaycast/GemShop"},
         {},
         shopPanel(Shop::ShopCanvasIndex::GemDealIndex)},
        {"home-shop-chests.png",
         {"MainMenuPanelRaycast/CoinShop", "CHESTS"},
         {},
         shopPanel(Shop::ShopCanvasIndex::ChestDealIndex)},
        {"home-chest-shop-open.png", buyChest, {}, chestOpen, richPlayer, true},
        {"home-chest-shop-coins.png", buyChest, {}, chestCard(1), richPlayer},
        {"home-chest-shop-gems.png", then(buyChest, 1, kTapChest), {}, chestCard(2), richPlayer},
        {"home-chest-shop-bike.png", then(buyChest, 2, kTapChest), {}, chestCard(3), richPlayer},
        {"home-chest-victory-coins.png", {"OPEN"}, {}, chestCard(1), tenWins},
        {"home-chest-victory-gems.png", then({"OPEN"}, 1, kTapChest), {}, chestCard(2), tenWins},
        {"home-chest-victory-bike.png", then({"OPEN"}, 2, kTapChest), {}, chestCard(3), tenWins},
        {"home-card-game-invitation.png", {"CARD GAME"}, {}, popUp(Rtf)},
        {"home-card-game.png", {"CARD GAME", "PLAY", kFirstCard, kSecondCard}, {}, cardGame},
        {"home-card-game-turned.png",
         {"CARD GAME", "PLAY", kFirstCard, kSecondCard, kFirstCard, kSecondCard},
         {},
         cardTurned,
         [] {},
         true},
        {"home-card-game-collection.png",
         {"CARD GAME", "PLAY", kFirstCard, kSecondCard, kFirstCard, "RushToFortune/Back",
          "RushToFortune/PopUp/Question/Continue"},
         {},
         collection},
        {"home-card-game-bomb.png",
         {"CARD GAME", "PLAY", kFirstCard, kSecondCard, kFirstCard, kSecondCard, kFirstCard},
         {},
         bombOffer},
        {"home-victory-chest.png", {"OPEN"}, {}, popUp(AcknowledgementPanel)},
        {"home-quit.png", {}, {SDLK_ESCAPE}, popUp(QuitPanel)},
        // A level of the grid loads its race 2 s after the press, under the loading cover.
        {"home-loading.png",
         {"PLAY", "PLAY", "MORE MODES", "CAMPAIGN", "Level1"},
         {},
         loading,
         [] { PrefKeys::firsttimelaunch.Set(1); },
         true},
    };
    bool all = SplashShot(out, seed);
    for (const HomeShot& shot : shots) all = TakeHomeShot(out, seed, shot) && all;
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Plays the game headless and writes screenshots of its screens."};
    fs::path out;
    uint64_t seed = 1;
    cli.add_option("--out", out, "Folder the PNGs are written to (created if missing)")->required();
    cli.add_option("--seed", seed, "Seed of the game's random source");
    bool homeOnly = false;
    cli.add_flag("--home-only", homeOnly, "Only the start-up and the home screens");
    CLI11_PARSE(cli, argc, argv);

    // Before anything can start SDL: no display and no sound device are wanted.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log::SetConsoleLevel("error");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "screen_tour: SDL video cannot start (%s)\n", SDL_GetError());
        return 1;
    }
    std::error_code made;
    fs::create_directories(out, made);
    if (made) {
        std::fprintf(stderr, "screen_tour: cannot make %s (%s)\n", out.string().c_str(),
                     made.message().c_str());
        return 1;
    }
    const bool home = HomeTour(out, seed);
    bool races = true;
    if (!homeOnly) {
        const bool revived = ReviveRun(out, seed);
        const bool gaveUp = GiveUpRun(out, seed);
        races = revived && gaveUp && PauseRun(out, seed) && PauseByKeysRun(out, seed) &&
                VictoryChestRun(out, seed);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return home && races ? 0 : 1;
}
