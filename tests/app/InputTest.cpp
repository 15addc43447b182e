// Keys, gamepad buttons and pointer presses → the race HUD's operations.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/Input.h"
#include "bike/GamePlay.h"
#include "content/HudTemplate.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "race/GameplayManager.h"
#include "support/EngineFixture.h"

namespace {

using app::HudOp;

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
    for (const Case& c : cases) EXPECT_EQ(app::HudOpForKey(c.key), c.op) << SDL_GetKeyName(c.key);
}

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

/// The gameplay HUD as a race shows it, and the front end's input over it.
class HudInputTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Built as a scene is, so the HUD wakes once it is wired.
        content::GameplayUi ui;
        runtime().Construct([&] { ui = content::BuildGameplayUi(engine::GameObject::Create("GameplayUI")); });
        // As once the level is loaded: the HUD up, the loading cover (which takes every press) gone.
        ui.hudCanvas->SetActive(true);
        ui.loadingPanel->SetEnabled(false);
        // The race controller knows the pause panel, which tells Esc whether to pause or resume.
        engine::GameObject::Create("GameplayManager").AddComponent<GameplayManager>().pausePanel =
            ui.pausePanel;
        Frames(1);
        hud = GamePlay::ins.get().get();
        ASSERT_NE(hud, nullptr);
    }

    static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        event.key.repeat = repeat ? 1 : 0;
        return event;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        return event;
    }

    app::Input input{nullptr};
    GamePlay* hud = nullptr;
};

TEST_F(HudInputTest, AHeldOperationLastsUntilItsLastKeyComesUp) {
    input.Handle(Key(SDL_KEYDOWN, SDLK_RIGHT));
    input.Handle(Key(SDL_KEYDOWN, SDLK_UP));
    EXPECT_TRUE(hud->isForward);
    input.Handle(Key(SDL_KEYUP, SDLK_RIGHT));
    EXPECT_TRUE(hud->isForward) << "up is still held";
    input.Handle(Key(SDL_KEYDOWN, SDLK_UP, true));  // key repeat changes nothing
    input.Handle(Key(SDL_KEYUP, SDLK_UP));
    EXPECT_FALSE(hud->isForward);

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
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, x, y));
    EXPECT_TRUE(hud->isForward);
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
    Seconds(2.0);
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));  // the pause menu is up: Esc resumes
    EXPECT_EQ(hud->pauseCount, 1);
    EXPECT_FALSE(hud->canPauseGameplay) << "just resumed";
    Seconds(2.0);
    // The pause button, top left: 80 px inside a 96 px backdrop 24 px from the corner.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 72, 72));
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 72, 72));
    EXPECT_EQ(hud->pauseCount, 2);
}

}  // namespace
