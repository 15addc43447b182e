// Keys, gamepad buttons and pointer presses → the race HUD's operations.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/Input.h"
#include "bike/GamePlay.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "race/GameplayManager.h"
#include "scenes/HudTemplate.h"
#include "support/EngineFixture.h"
#include "support/SdlEvents.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusNavigator.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"

namespace {

using app::HudOp;
using testing_support::Key;
using testing_support::Mouse;
using testing_support::PadAxis;

// Right and Up share Accelerate, and Left and Down share Brake, so an operation can have two keys
// at once. W, S and Return are listed with no operation to pin that they do nothing in a race,
// although Return presses buttons in menus.
TEST(KeyMapTest, RaceKeysDriveTheirHudOperations) {
    const struct Case {
        SDL_Keycode key;
        std::optional<HudOp> op;
    } cases[] = {
        {SDLK_RIGHT, HudOp::Accelerate}, {SDLK_UP, HudOp::Accelerate}, {SDLK_LEFT, HudOp::Brake},
        {SDLK_DOWN, HudOp::Brake},       {SDLK_a, HudOp::RotateBack},  {SDLK_d, HudOp::RotateForward},
        {SDLK_SPACE, HudOp::Boost},      {SDLK_f, HudOp::Missile},     {SDLK_ESCAPE, HudOp::PauseOrBack},
        {SDLK_w, std::nullopt},          {SDLK_RETURN, std::nullopt},  {SDLK_s, std::nullopt},
    };
    // EXPECT_EQ lets the loop go on after a wrong row, and the key name tells which row it was. An
    // empty optional equals only another empty one, so a key that gains an operation by mistake
    // fails here too.
    for (const Case& c : cases) EXPECT_EQ(app::HudOpForKey(c.key), c.op) << SDL_GetKeyName(c.key);
}

// A and B mean Accelerate and Brake here but Press and Back in the menu table, so the caller has
// to know which of the two maps applies before it looks a button up.
TEST(KeyMapTest, GamepadButtonsDriveTheirHudOperations) {
    const struct Case {
        SDL_GameControllerButton button;
        std::optional<HudOp> op;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, HudOp::Accelerate},
        {SDL_CONTROLLER_BUTTON_B, HudOp::Brake},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, HudOp::RotateBack},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, HudOp::RotateForward},
        {SDL_CONTROLLER_BUTTON_Y, HudOp::Boost},
        {SDL_CONTROLLER_BUTTON_X, HudOp::Missile},
        {SDL_CONTROLLER_BUTTON_START, HudOp::PauseOrBack},
        {SDL_CONTROLLER_BUTTON_GUIDE, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(app::HudOpForButton(c.button), c.op) << c.button;
}

// The menu lookup takes the modifiers as well as the key because Tab alone cannot tell Next from
// Previous: with Shift held it goes back. The table tries the right Shift, and the pause menu test
// tries the left one.
TEST(KeyMapTest, MenuKeysAndPadButtonsMoveAndPress) {
    using app::MenuOp;
    const struct KeyCase {
        SDL_Keycode key;
        Uint16 modifiers;
        std::optional<MenuOp> op;
    } keys[] = {
        {SDLK_UP, KMOD_NONE, MenuOp::Up},        {SDLK_DOWN, KMOD_NONE, MenuOp::Down},
        {SDLK_LEFT, KMOD_NONE, MenuOp::Left},    {SDLK_RIGHT, KMOD_NONE, MenuOp::Right},
        {SDLK_TAB, KMOD_NONE, MenuOp::Next},     {SDLK_TAB, KMOD_RSHIFT, MenuOp::Previous},
        {SDLK_RETURN, KMOD_NONE, MenuOp::Press}, {SDLK_KP_ENTER, KMOD_NONE, MenuOp::Press},
        {SDLK_SPACE, KMOD_NONE, MenuOp::Press},  {SDLK_ESCAPE, KMOD_NONE, MenuOp::Back},
        {SDLK_a, KMOD_NONE, std::nullopt},       {SDLK_f, KMOD_NONE, std::nullopt},
    };
    for (const KeyCase& c : keys)
        EXPECT_EQ(app::MenuOpForKey(c.key, c.modifiers), c.op)
            << SDL_GetKeyName(c.key) << " mod " << c.modifiers;
    // B and Start both go back. X, which fires a missile in a race, must stay without a menu
    // operation.
    const struct ButtonCase {
        SDL_GameControllerButton button;
        std::optional<MenuOp> op;
    } buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, MenuOp::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, MenuOp::Down},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, MenuOp::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, MenuOp::Right},
        {SDL_CONTROLLER_BUTTON_A, MenuOp::Press},        {SDL_CONTROLLER_BUTTON_B, MenuOp::Back},
        {SDL_CONTROLLER_BUTTON_START, MenuOp::Back},     {SDL_CONTROLLER_BUTTON_X, std::nullopt},
    };
    for (const ButtonCase& c : buttons) EXPECT_EQ(app::MenuOpForButton(c.button), c.op) << c.button;
}

/// The gameplay HUD as a race shows it, and the front end's input over it.
class HudInputTest : public testing_support::EngineFixture {
protected:
    // The base fixture is set up first because the HUD is built through its runtime. If an
    // assertion here fails, gtest skips the test body, so the tests can use hud without checking
    // it for null.
    void SetUp() override {
        EngineFixture::SetUp();
        // Built as a scene is, so the HUD wakes once it is wired.
        content::GameplayUi ui;
        // The result is assigned to a variable outside the lambda because the steps below still
        // need its canvas and panels after construction ends.
        runtime().Construct([&] { ui = content::BuildGameplayUi(engine::GameObject::Create("GameplayUI")); });
        // As once the level is loaded: the HUD up, the loading cover (which takes every press) gone.
        ui.hudCanvas->SetActive(true);
        ui.loadingPanel->SetEnabled(false);
        // The race controller knows the pause panel, which tells Esc whether to pause or resume.
        engine::GameObject::Create("GameplayManager").AddComponent<GameplayManager>().pausePanel =
            ui.pausePanel;
        Frames(1);
        hud = GamePlay::ins.ptr();
        ASSERT_NE(hud, nullptr);
    }

    // gtest makes a new fixture for each test, so keys left held by one test are not held in the
    // next. hud is only borrowed from the scene.
    app::Input input{nullptr};
    GamePlay* hud = nullptr;
};

// Two keys hold the same operation: Right and Up go down, Right comes up and one holder is left,
// then Up comes up and none is. Clearing the flag on the first key-up would cut the throttle while
// the player still presses a key.
TEST_F(HudInputTest, AHeldOperationLastsUntilItsLastKeyComesUp) {
    input.Handle(Key(SDL_KEYDOWN, SDLK_RIGHT));
    input.Handle(Key(SDL_KEYDOWN, SDLK_UP));
    EXPECT_TRUE(hud->isForward);
    input.Handle(Key(SDL_KEYUP, SDLK_RIGHT));
    EXPECT_TRUE(hud->isForward) << "up is still held";
    // Were a repeat counted as a second press, the single key-up that follows would leave one
    // holder behind and the throttle stuck on.
    input.Handle(Key(SDL_KEYDOWN, SDLK_UP, KMOD_NONE, true));  // key repeat changes nothing
    input.Handle(Key(SDL_KEYUP, SDLK_UP));
    EXPECT_FALSE(hud->isForward);

    // Two different operations are held together so that the release below has to drop every one
    // of them, not just the latest.
    input.Handle(Key(SDL_KEYDOWN, SDLK_a));
    input.Handle(Key(SDL_KEYDOWN, SDLK_LEFT));
    EXPECT_TRUE(hud->isLeft);
    EXPECT_TRUE(hud->isBrake);
    input.ReleaseAll();  // focus lost: no key-up will come
    EXPECT_FALSE(hud->isLeft);
    EXPECT_FALSE(hud->isBrake);
}

TEST_F(HudInputTest, PressingTheOnScreenPedalHoldsTheThrottleUntilThePointerLifts) {
    // The accelerate pedal of the right-hand layout: 168 px square, 24 px in from the bottom right.
    const int x = 1280 - 24 - 84, y = 720 - 24 - 84;
    // The point is x = 1280 - 24 - 84 = 1172 and y = 720 - 24 - 84 = 612, the pedal's centre, as
    // 84 is half of its 168 px side.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
    EXPECT_TRUE(hud->isForward);
    // The pointer and the key are separate holders of one operation, so lifting the pointer must
    // not end what the key still holds.
    input.Handle(Key(SDL_KEYDOWN, SDLK_RIGHT));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, x, y));
    EXPECT_TRUE(hud->isForward) << "the key still holds it";
    input.Handle(Key(SDL_KEYUP, SDLK_RIGHT));
    EXPECT_FALSE(hud->isForward);

    // A press on empty sky reaches no control.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 640, 360));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 640, 360));
    EXPECT_FALSE(hud->isForward);
    EXPECT_EQ(hud->pauseCount, 0);
}

TEST_F(HudInputTest, EscapeAndThePauseButtonPause) {
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_EQ(hud->pauseCount, 1);
    // Time has to pass between the presses: right after a resume canPauseGameplay is false, and a
    // pause asked for too soon might not count.
    Seconds(2.0);
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));  // the pause menu is up: Esc resumes
    EXPECT_EQ(hud->pauseCount, 1);
    EXPECT_FALSE(hud->canPauseGameplay) << "just resumed";
    Seconds(2.0);
    // The pause button, top left: 80 px inside a 96 px backdrop 24 px from the corner.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 72, 72));
    // 72 is the 24 px margin plus half of the 96 px backdrop, so the click lands on the button's
    // centre. The count is read only after the pointer lifts, so it does not matter which half of
    // the click pauses.
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 72, 72));
    // pauseCount counts pauses and not resumes: 1 after the first Esc, still 1 after the second,
    // and 2 after this click.
    EXPECT_EQ(hud->pauseCount, 2);
}

// Axis events have two sides under a menu: a push must not start an operation, but a return to
// rest must still end one begun before the menu opened, or the bike would drive on after the
// resume.
TEST_F(HudInputTest, UnderAMenuThePadsStickAndTriggersPressNothingButStillLetGo) {
    // 30000 is close to SDL's axis maximum of 32767, so the trigger counts as pulled well past any
    // small dead zone.
    input.Handle(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
    ASSERT_TRUE(hud->isForward) << "racing: the trigger accelerates";
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    input.Handle(Key(SDL_KEYUP, SDLK_ESCAPE));
    ASSERT_TRUE(GameplayManager::Instance->pausePanel->isActiveAndEnabled());
    input.Handle(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    EXPECT_FALSE(hud->isForward) << "a trigger held into the menu lets go";
    input.Handle(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000));
    input.Handle(PadAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000));
    EXPECT_FALSE(hud->isLeft);
    EXPECT_FALSE(hud->isBrake);
}

TEST_F(HudInputTest, KeysWorkThePauseMenuAndItsQuestionWhileTheRaceKeysRest) {
    const engine::Canvas& pause = *GameplayManager::Instance->pausePanel;
    auto& focus = engine::Services::Get<engine::FocusNavigator>();
    // With nothing focused this gives a readable name instead of following a null pointer, so a
    // failed comparison prints what went wrong.
    const auto focused = [&focus] {
        const engine::Button* button = focus.Focused();
        return button ? button->gameObject().name : std::string("<none>");
    };
    // Sends the key-up as well, so no key stays held between steps. Where a flag must be read
    // while the key is down, the test sends the two events itself.
    const auto tap = [this](SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
        input.Handle(Key(SDL_KEYDOWN, key, modifiers));
        input.Handle(Key(SDL_KEYUP, key, modifiers));
    };

    tap(SDLK_ESCAPE);
    ASSERT_TRUE(pause.isActiveAndEnabled());
    EXPECT_EQ(focused(), "Resume");
    EXPECT_TRUE(focus.ringShown());
    input.Handle(Key(SDL_KEYDOWN, SDLK_DOWN));
    EXPECT_FALSE(hud->isBrake) << "the menu has the arrows";
    input.Handle(Key(SDL_KEYUP, SDLK_DOWN));
    // Tab and Down both step forward, from Resume to Home in two moves. Shift+Tab then steps back
    // to LevelSelection, and one more Down returns to Home for the Enter that follows.
    tap(SDLK_TAB);
    tap(SDLK_DOWN);
    EXPECT_EQ(focused(), "Home");
    tap(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_EQ(focused(), "LevelSelection");
    tap(SDLK_DOWN);

    // Home asks first; only the question's buttons are reachable, and staying is where focus starts.
    tap(SDLK_RETURN);
    // The pointer is used again after the question closes, so closing has to deactivate the object
    // and not destroy it.
    const engine::Transform* question = pause.transform().Find("HomeConfirm");
    ASSERT_TRUE(question && question->gameObject().activeInHierarchy());
    EXPECT_EQ(focused(), "NoHome");
    tap(SDLK_LEFT);
    EXPECT_EQ(focused(), "YesHome");
    tap(SDLK_UP);
    EXPECT_EQ(focused(), "YesHome") << "the menu under the question is out of reach";
    // One Esc closes one layer: the question goes and the pause menu under it stays.
    tap(SDLK_ESCAPE);  // back: no
    EXPECT_FALSE(question->gameObject().activeInHierarchy());
    EXPECT_TRUE(pause.isActiveAndEnabled());
    EXPECT_EQ(focused(), "Home") << "back where the player left the menu";

    // A click hides the ring; Esc is the menu's back: resume.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 640, 20));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 640, 20));
    EXPECT_FALSE(focus.ringShown());
    tap(SDLK_ESCAPE);
    EXPECT_FALSE(pause.isActiveAndEnabled());
    // Still 1 from the Esc that opened the menu, since the closing one resumes.
    EXPECT_EQ(hud->pauseCount, 1);
    EXPECT_EQ(focus.Focused(), nullptr) << "no menu, no focus";
    input.Handle(Key(SDL_KEYDOWN, SDLK_RIGHT));
    EXPECT_TRUE(hud->isForward) << "with the menu gone the arrows drive again";
}

// A menu with a name field and one other button: while the field is edited the keys type into it
// and press nothing; once the edit ends they work the menu again.
class TextFieldInputTest : public testing_support::EngineFixture {
protected:
    // Builds the smallest menu that can show a leaked key: the field in the middle and a Store
    // button centred 120 px below it. Both are 72 px high, which leaves a 48 px gap between them.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::GameObject& menu = engine::GameObject::Create("Menu");
        menu.AddComponent<engine::Canvas>();
        engine::GameObject& fieldObject = engine::GameObject::Create("Name", &menu.transform());
        fieldObject.AddComponent<engine::RectTransform>().sizeDelta = {300.0f, 72.0f};
        field = &fieldObject.AddComponent<engine::InputField>();
        engine::GameObject& store = engine::GameObject::Create("Store", &menu.transform());
        auto& rect = store.AddComponent<engine::RectTransform>();
        rect.sizeDelta = {300.0f, 72.0f};
        rect.anchoredPosition = {0.0f, -120.0f};
        store.AddComponent<engine::Image>();
        auto& button = store.AddComponent<engine::Button>();
        button.onClick.AddListener([this] { ++stores; });
        // The button handed over here is the one that has focus in the test, so Enter presses it
        // without any Tab first.
        engine::MakeMenu(menu, nullptr, &button);
        Frames(1);
    }
    void Tap(SDL_Keycode key) {
        input.Handle(Key(SDL_KEYDOWN, key));
        input.Handle(Key(SDL_KEYUP, key));
    }

    app::Input input{nullptr};
    engine::InputField* field = nullptr;
    // Presses of the Store button. Any rise during an edit means a key reached the menu as well as
    // the field.
    int stores = 0;
};

TEST_F(TextFieldInputTest, TypedTextGoesIntoTheEditedFieldAndTheKeysPressNothingUntilTheEditEnds) {
    input.Handle(testing_support::TextInput("x"));
    EXPECT_EQ(field->text(), "") << "typing reaches a field only while it is edited";
    field->ActivateInputField();
    // The five texts make "Ann L", and the Backspace after the loop removes the L. The space at
    // the end is kept, so the field does not trim what was typed.
    for (const char* typed : {"A", "n", "n", " ", "L"}) {
        // Space is the key sent each time because it is also a menu Press key: if it leaked
        // through, stores would rise.
        input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));  // the key goes down before its text arrives
        input.Handle(testing_support::TextInput(typed));
    }
    Tap(SDLK_BACKSPACE);
    EXPECT_EQ(field->text(), "Ann ");
    EXPECT_EQ(stores, 0) << "space and the other keys press nothing while the name is typed";
    // The same key does two jobs in turn: the first Enter is used up by ending the edit, and only
    // the next one reaches the button.
    Tap(SDLK_RETURN);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(stores, 0) << "Enter ends the edit and presses nothing";
    Tap(SDLK_RETURN);
    EXPECT_EQ(stores, 1) << "then Enter presses the focused button again";
    field->ActivateInputField();
    // Esc ends an edit too, and the text typed earlier stays as it was.
    Tap(SDLK_ESCAPE);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Ann ");
}

}  // namespace
