// The home scene as built: what its buttons lead to when tapped, the settings' switches, the
// profile's name field and faces, the bike on the main menu, the victory chest's gauge, the first
// entry's ad cover and the way back from the card-game screen.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "HomeSceneFixture.h"
#include "home/PopUpHandler.h"
#include "race/AudioManager.h"
#include "rewards/RTF.h"
#include "state/PrefKeys.h"
#include "support/game/ScreenLayout.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace {

using Selection = MainManager::Selection;
using PopUp = PopUpHandler::PopUpIndex;

// The helpers address an object by the name of its root and the path below it, so a renamed or
// moved object fails inside `Find` with that path in the message.
class HomeSceneTest : public content_test::HomeSceneFixture {
protected:
    static constexpr const char* kMenu = "MainMenuPanelRaycast";
    static constexpr const char* kSettings = "SettingPanel";
    static constexpr const char* kProfile = "ProfilePanel";

    static bool Active(const char* root, const char* path) { return Find(root, path).activeSelf(); }
    /// Taps the button at `path` under `root`, then lets the move settle.
    void TapAndSettle(const char* root, const char* path) {
        // The tap lands on the middle of the button through the hit test, so a button lying under
        // something else fails here even though it exists. A miss is an EXPECT, so the test goes
        // on and its later checks fail too.
        EXPECT_TRUE(Tap(ButtonAt(root, path))) << root << "/" << path << " takes the tap";
        Seconds(kSettle);
    }
};

// `button` is both the path under the main menu and the name of the generated test, so it must be
// unique and hold only letters, digits and underscores.
struct MenuButtonCase {
    const char* button;
    // Runs after the tap has settled. It reads static or global state, so the cases need no
    // fixture and can be built before any game is launched.
    std::function<bool()> leadsThere;
};

// googletest finds this by argument-dependent lookup and uses it to describe a failing parameter;
// without it the struct would be printed as raw bytes.
void PrintTo(const MenuButtonCase& c, std::ostream* os) {
    *os << c.button;
}

class MainMenuButton : public HomeSceneTest, public testing::WithParamInterface<MenuButtonCase> {};

TEST_P(MainMenuButton, LeadsWhereItSays) {
    Launch();
    TapAndSettle(kMenu, GetParam().button);
    EXPECT_TRUE(GetParam().leadsThere());
}

// Each lambda checks the state that its button changes: `CurrentSelect` for the panels, `_index`
// for the pop-ups, the active scene for SkyHigh. CoinShop and GemShop expect the same selection,
// so a pass doesn't tell where in the shop they land.
INSTANTIATE_TEST_SUITE_P(
    Home, MainMenuButton,
    testing::Values(
        MenuButtonCase{"Profile", [] { return MainManager::CurrentSelect == Selection::Profile; }},
        MenuButtonCase{"CoinShop", [] { return MainManager::CurrentSelect == Selection::Shop; }},
        MenuButtonCase{"GemShop", [] { return MainManager::CurrentSelect == Selection::Shop; }},
        MenuButtonCase{"Settings", [] { return MainManager::CurrentSelect == Selection::Setting; }},
        MenuButtonCase{"CardGame", [] { return PopUpHandler::_index == PopUp::Rtf; }},
        MenuButtonCase{"Quit", [] { return PopUpHandler::_index == PopUp::QuitPanel; }},
        MenuButtonCase{"ClaimChest", [] { return PopUpHandler::_index == PopUp::AcknowledgementPanel; }},
        MenuButtonCase{"Events", [] { return MainManager::CurrentSelect == Selection::Events; }},
        MenuButtonCase{"Leaderboard",
                       [] {
                           // This button is recognised by its toast alone, as the case expects no
                           // change of panel, pop-up or scene.
                           return engine::Services::Get<engine::Device>().lastToast ==
                                  MainManager::kComingSoonToast;
                       }},
        MenuButtonCase{"Play", [] { return MainManager::CurrentSelect == Selection::Garage; }},
        MenuButtonCase{"SkyHigh",
                       [] { return engine::Runtime::Current().activeSceneIndex() == scene::SkyHigh; }}),
    [](const testing::TestParamInfo<MenuButtonCase>& param) { return std::string(param.param.button); });

TEST_F(HomeSceneTest, EveryButtonIsLargeEnoughEveryTextReadableAndBothClearOfTheScreenEdges) {
    Launch();
    std::vector<const engine::Button*> buttons;
    std::vector<const engine::Text*> texts;
    for (const auto& root : runtime().roots()) {
        if (root->name != "Home") continue;
        // `true` asks for inactive children as well, so closed panels are measured along with the
        // menu on show.
        for (const engine::Button* button : root->GetComponentsInChildren<engine::Button>(true))
            buttons.push_back(button);
        for (const engine::Text* text : root->GetComponentsInChildren<engine::Text>(true))
            texts.push_back(text);
    }
    // Guards the loops below: if no root were called "Home", the lists would be empty and the
    // loops would pass without checking anything.
    ASSERT_GE(buttons.size(), 40u) << "main menu, settings, profile, pop-ups, shop and card game";
    for (const engine::Button* button : buttons)
        EXPECT_TRUE(testing_support::LargeAndClearOfTheEdges(*button));
    for (const engine::Text* text : texts) {
        SCOPED_TRACE(text->gameObject().name + ": " + text->text);
        EXPECT_GE(text->fontSize, 22);
    }
}

TEST_F(HomeSceneTest, SettingsSwitchesOpenAsStoredAndATapShowsTheOtherStateAndStoresIt) {
    // Has to be stored before the launch, since the test is about how the switches open. For this
    // key 1 means off, so the stored number is the reverse of `AudioManager::Sound`.
    PrefKeys::Sound.Set(1);  // the music was turned off in an earlier run
    Launch();
    manager().ForwardBtnClick(MainManager::kSettingsMove);
    Seconds(kSettle);
    // `on` is the object showing before the tap and `off` the one showing after it, whatever their
    // own names say. The music starts turned off, so its row has MUSICOff as `on`.
    struct Switch {
        const char* on;
        const char* off;
        const IntPref& key;
    };
    EXPECT_FALSE(Active(kSettings, "Switches/MUSICOn"));
    EXPECT_TRUE(Active(kSettings, "Switches/MUSICOff"));
    for (const Switch& s : {Switch{"Switches/MUSICOff", "Switches/MUSICOn", PrefKeys::Sound},
                            Switch{"Switches/SOUNDOn", "Switches/SOUNDOff", PrefKeys::MainSound},
                            Switch{"Switches/CONTROLSOn", "Switches/CONTROLSOff", PrefKeys::flipControls}}) {
        SCOPED_TRACE(s.on);
        const int before = s.key.Get();
        TapAndSettle(kSettings, s.on);
        EXPECT_FALSE(Active(kSettings, s.on));
        EXPECT_TRUE(Active(kSettings, s.off));
        // The keys hold 0 or 1, so `1 - before` is the other state: the music goes from 1 to 0.
        EXPECT_EQ(s.key.Get(), 1 - before);
    }
    EXPECT_TRUE(AudioManager::Sound);  // the music is back on
}

TEST_F(HomeSceneTest, TheNameTypedInTheFieldShowsThereAndStoringItPutsItOnTheMainMenu) {
    Launch();
    manager().ForwardBtnClick(MainManager::kProfileMove);
    Seconds(kSettle);
    auto& field = *Find(kProfile, "Card/NameBox/NameField").GetComponent<engine::InputField>();
    const engine::Text& shown = *Find(kProfile, "Card/NameBox/NameField").GetComponent<engine::Text>();
    // Read before anything is typed, while the text is still the prompt for an empty field; the
    // last check compares against it.
    const std::string hint = shown.text;
    // The tap goes to the box around the field, and the focus must reach the field inside it.
    TapAndSettle(kProfile, "Card/NameBox");
    ASSERT_TRUE(field.isFocused());
    // The spaces at both ends are deliberate: they must survive in the field, on the main menu and
    // in the stored name, so trimming anywhere fails the test.
    field.AppendText(" Ann Lee ");
    Frames(1);
    EXPECT_EQ(shown.text, " Ann Lee |") << "the caret shows where the typing goes";
    TapAndSettle(kProfile, "Card/Store");
    // The field still has the focus here, so this also shows that the caret is drawn only in the
    // visible text and doesn't get into the name.
    EXPECT_EQ(manager().nameText->text, " Ann Lee ");
    EXPECT_EQ(PrefKeys::NameText.Get(), " Ann Lee ");
    field.DeactivateInputField();
    Frames(1);
    EXPECT_EQ(shown.text, " Ann Lee ");
    // The hint returns only when the field is both empty and without focus, hence the deactivation
    // first.
    field.SetText("");
    Frames(1);
    EXPECT_EQ(shown.text, hint) << "an empty field says what it is for";
}

TEST_F(HomeSceneTest, ATappedFaceIsTheChosenOneAndIsStored) {
    Launch();
    manager().ForwardBtnClick(MainManager::kProfileMove);
    Seconds(kSettle);
    TapAndSettle(kProfile, "Faces/Face7");
    EXPECT_EQ(PrefKeys::Picture.Get(), 7);
    EXPECT_EQ(Find(kProfile, "Card/SelectedFace").GetComponent<engine::Image>()->sprite.name, "face_7");
    // Every face has its own picture, and the main menu offers them all.
    ASSERT_EQ(manager().faceSprites.size(), 10u);
    // The index must match the picture's number because the stored choice is that number: Face7
    // stores 7 and shows face_7.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(manager().faceSprites[static_cast<size_t>(i)].name, "face_" + std::to_string(i));
}

TEST_F(HomeSceneTest, TheMainMenuBikeIsThePlayersAndFollowsTheGaragesChoice) {
    // Stored before the launch so that the menu opens with it; 4 becomes "bike_04", padded to two
    // digits.
    PrefKeys::BikeNo.Set(4);
    Launch();
    const auto sprite = [](const engine::Ref<engine::GameObject>& bike) {
        return bike->GetComponent<engine::Image>()->sprite.name;
    };
    EXPECT_TRUE(manager().bikeAnimated->activeSelf());
    EXPECT_EQ(sprite(manager().bikeAnimated), "bike_04");
    // The test leaves the stored number at 4 and changes only the static choice, so "bike_11"
    // shows that `BikeDummyMenu` follows `BikeSelect`.
    MainManager::BikeSelect = 11;
    manager().bikeAnimated->SetActive(false);
    manager().BikeDummyMenu->SetActive(true);
    Frames(1);
    EXPECT_EQ(sprite(manager().BikeDummyMenu), "bike_11");
}

TEST_F(HomeSceneTest, TheVictoryChestGaugeFillsWithTheWins) {
    PrefKeys::VictoryChest.Set(7);
    Launch();
    EXPECT_EQ(manager().victoryChestText->text, "7/10");
    const auto& fill =
        *manager().victoryChestSlider->transform().Find("Fill")->gameObject().GetComponent<engine::Image>();
    // Seven wins out of ten give 7 / 10 = 0.7; the comparison allows for float rounding.
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.7f);
}

TEST_F(HomeSceneTest, TheFirstEntryCoversTheMenuUntilItsAdIsOver) {
    // `Launch` can't be used here, as it returns only once the cover is gone, and the cover is
    // what this test looks at.
    runtime().LoadSceneImmediately(scene::Loading);
    while (engine::Runtime::Current().activeSceneIndex() != scene::Home) Frames(1);
    Frames(1);
    EXPECT_TRUE(AdCover().activeSelf());
    EXPECT_TRUE(AdCover().GetComponent<engine::Canvas>()->enabled());
    // The 4 s count-down and the 0.2 s ad take about 4.2 s, so the 5 s wait leaves some room.
    Seconds(kAdSeconds);
    EXPECT_FALSE(AdCover().activeSelf());
}

TEST_F(HomeSceneTest, LeavingTheCardGameOnItsFirstLevelClosesItsScreenAndShowsTheMainMenu) {
    Launch();
    manager().ForwardBtnClick(MainManager::kCardGameMove);
    Seconds(kSettle);
    TapAndSettle("RtfPanel", "Box/Play");
    ASSERT_TRUE(manager().rushToFortune->activeSelf());
    // The menu counts as hidden when its panel component is disabled, so `enabled()` is checked
    // and not the object's active state.
    EXPECT_FALSE(manager().mainMenuPanel->enabled());
    // The back button is the game's leave: it takes a tap once the first level's cards are dealt,
    // and asks first.
    Seconds(RTF::kStartDelay + RTF::kCardIntroDelay);
    EXPECT_TRUE(
        Tap(*manager().rushToFortune->transform().Find("Back")->gameObject().GetComponent<engine::Button>()));
    // Back alone must not close the game; the screen stays until the question's `ContinueBtn` is
    // tapped.
    EXPECT_TRUE(manager().rushToFortune->activeSelf());
    EXPECT_TRUE(Tap(*RTF::Instance->ContinueBtn->GetComponent<engine::Button>()));
    Seconds(kSettle);
    EXPECT_FALSE(manager().rushToFortune->activeSelf());
    EXPECT_TRUE(manager().mainMenuPanel->enabled());
    // The selection must go back together with the panel, or the menu would show while the manager
    // still counted another screen as current.
    EXPECT_EQ(MainManager::CurrentSelect, Selection::MainMenu);
}

}  // namespace
