/*
 * Builds the hidden settings panel and connects its controls to the SettingPanel component on the
 * same layer. The component is created before the controls, because their handlers reach it
 * through a reference made from it. A switch is a pair of buttons in one place with one of them
 * active, and the component receives the pairs as well as the button for the free coins. The
 * manager gets the finished canvas last, once it has been disabled.
 */
#include "scenes/HomeSettings.h"

#include <array>
#include <functional>

#include "core/GameObject.h"
#include "home/MainManager.h"
#include "home/SettingPanel.h"
#include "race/AudioManager.h"
#include "scenes/HomeKit.h"
#include "state/PrefKeys.h"
#include "ui/FocusScope.h"

namespace content {

using namespace ui;
using namespace home;
using engine::GameObject;

namespace {

constexpr float kSettingsColumnWidth = 600.0f;
constexpr float kSettingsRowHeight = 72.0f;
constexpr float kSettingsRowGap = 24.0f;
// Taken out of the row's 600, so a wider switch leaves its label less room.
constexpr float kSwitchWidth = 240.0f;

using Switches = std::array<engine::Ref<GameObject>, 2>;

/// One switch row: its name, and two buttons in one place, the first showing while the setting is
/// on (pressing it turns the setting off), the second while it is off.
Switches SwitchRow(GameObject& panel, const char* name, float top, const char* onCaption,
                   const char* offCaption, bool on, const engine::Ref<SettingPanel>& settings,
                   void (SettingPanel::*change)(bool)) {
    // The width leaves three margins: left of the label, between label and switch, and right of
    // the switch. With the sizes above that is 600 - 240 = 360, less three times kMargin.
    Label(panel, std::string(name) + "Label",
          TopLeft(kMargin, top, {kSettingsColumnWidth - kSwitchWidth - 3.0f * kMargin, kSettingsRowHeight}),
          name, kCaptionSize, kText, engine::TextAnchor::MiddleLeft);
    const Place place = TopRight(kMargin, top, {kSwitchWidth, kSettingsRowHeight});
    // The argument is the state wanted after the press, not the present one, so the button shown
    // while the setting is on passes false. The member pointer is copied into the handler, which
    // lets one row builder serve three different settings.
    const auto pressed = [&settings, change](bool turnOn) {
        return On(settings, [change, turnOn](SettingPanel& s) { (s.*change)(turnOn); });
    };
    GameObject& whenOn =
        MenuButton(panel, std::string(name) + "On", place, onCaption, pressed(false), kGo).gameObject();
    GameObject& whenOff =
        MenuButton(panel, std::string(name) + "Off", place, offCaption, pressed(true), kStop).gameObject();
    // The two calls take opposite values so that exactly one button of the pair starts active;
    // equal values would show both on top of each other or leave the row empty.
    whenOn.SetActive(on);
    whenOff.SetActive(!on);
    // The order is part of the contract: index 0 is the button for on, index 1 the one for off.
    return {&whenOn, &whenOff};
}

}  // namespace

void BuildSettingsPanel(GameObject& root, MainManager& manager) {
    engine::Canvas& canvas = MenuCanvas("SettingPanel", root);
    GameObject& layer = canvas.gameObject();
    auto& settings = layer.AddComponent<SettingPanel>();
    const engine::Ref<SettingPanel> ref(&settings);

    engine::Button& back = BackButton(layer, On(ref, [](SettingPanel& s) { s.BackButtonClick(); }));
    PanelTitle(layer, "SETTINGS");

    // Three rows with a gap round each, a little tighter at the panel's edges.
    constexpr float kInset = kSettingsRowGap - 4.0f;
    constexpr float kStep = kSettingsRowHeight + kSettingsRowGap;
    // Three steps hold one gap too many, hence the subtraction: 3 * 96 - 24 + 2 * 20 = 304. The
    // rows then start 20, 116 and 212 below the panel's top, and the last ends at 284, leaving the
    // same 20 underneath.
    constexpr float kSwitchesHeight = 3.0f * kStep - kSettingsRowGap + 2.0f * kInset;
    GameObject& switches =
        Panel("Switches", layer, TopLeft(kMargin, kContentTop, {kSettingsColumnWidth, kSwitchesHeight}));
    // The switches start as stored; after that they keep their state until pressed.
    settings.musicButtons = SwitchRow(switches, "MUSIC", -kInset, "ON", "OFF", AudioManager::Sound, ref,
                                      &SettingPanel::ChangeMusicSetting);
    settings.soundButtons = SwitchRow(switches, "SOUND", -kInset - kStep, "ON", "OFF", AudioManager::Music,
                                      ref, &SettingPanel::ChangeSoundSetting);
    // A stored 0 counts as on and shows STANDARD. Pressing that calls ChangeControlSetting(false),
    // and pressing FLIPPED calls it with true.
    settings.controlFlipButtons =
        SwitchRow(switches, "CONTROLS", -kInset - 2.0f * kStep, "STANDARD", "FLIPPED",
                  PrefKeys::flipControls.Get() == 0, ref, &SettingPanel::ChangeControlSetting);

    const float linksTop = kContentTop - kSwitchesHeight - kSettingsRowGap;
    engine::Button& freeCoins =
        MenuButton(layer, "FreeCoins", TopLeft(kMargin, linksTop, {kSettingsColumnWidth, kSettingsRowHeight}),
                   "+2500 COINS  ▶ AD", On(ref, [](SettingPanel& s) { s.GetCoinsOnRewarded(); }), kAccent);
    settings.ads.emplace_back(&freeCoins.gameObject());
    // Two halves and the gap fill the column exactly: (600 - 24) / 2 = 288, so the second button
    // starts 312 in and ends at 600.
    const float halfWidth = (kSettingsColumnWidth - kSettingsRowGap) * 0.5f;
    const float secondRow = linksTop - kStep;
    MenuButton(layer, "MoreGames", TopLeft(kMargin, secondRow, {halfWidth, kSettingsRowHeight}), "MORE GAMES",
               On(ref, [](SettingPanel& s) { s.MoreGamesButtonClick(); }));
    MenuButton(layer, "PrivacyPolicy",
               TopLeft(kMargin + halfWidth + kSettingsRowGap, secondRow, {halfWidth, kSettingsRowHeight}),
               "PRIVACY POLICY", On(ref, [](SettingPanel& s) { s.PrivacyPolicyButtonClick(); }));

    // The focus scope is used without a null check, so it has to be on the layer by this point.
    layer.GetComponent<engine::FocusScope>()->backButton = &back;
    canvas.SetEnabled(false);
    // Both fields refer to the same canvas, so enabling or disabling it through one is seen
    // through the other.
    manager.settingPanel = &canvas;
    manager.SettingPanelCanvas = &canvas;
}

}  // namespace content
