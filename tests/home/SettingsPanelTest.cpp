// The settings panel: each switch stores its own key and nothing else, the web links, and the rate
// link.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioListener.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "home/RateUsScript.h"
#include "home/SettingPanel.h"
#include "race/AudioManager.h"
#include "services/Device.h"
#include "services/Settings.h"
#include "state/PrefKeys.h"
#include "storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/game/HomeScreens.h"

namespace {

using engine::GameObject;
using testing_support::PlayingMenuSounds;
using Strings = std::vector<std::string>;
using Switch = std::array<engine::Ref<GameObject>, 2>;

// Each test builds the menu sound player and a panel with three pairs of on and off buttons, then
// presses switches or links directly. A switch stores its key, leaves one button of its pair
// active and, for music and sound, changes the static state of the audio manager. Links are looked
// up in the settings service and end up in a list on the device service, where the tests read
// them. The link tests that need their own addresses replace the settings before building the
// panel.
class SettingsPanelTest : public testing_support::EngineFixture {
protected:
    void Build() {
        runtime().Construct([&] {
            testing_support::MenuSoundPlayer();
            GameObject& root = GameObject::Create("Settings");
            panel = &root.AddComponent<SettingPanel>();
            // Every pair starts with both buttons active, a state no press produces, so an
            // untouched pair can be recognised.
            for (Switch* buttons : {&panel->musicButtons, &panel->soundButtons, &panel->controlFlipButtons})
                for (auto& button : *buttons) button = &GameObject::Create("Switch", &root.transform());
        });
        Frames(1);
    }

    /// "on", "off", or "both" while the scene's state is untouched.
    static std::string Showing(const Switch& buttons) {
        // The first button of a pair stands for on and the second for off.
        const bool on = buttons[0]->activeSelf(), off = buttons[1]->activeSelf();
        return on && off ? "both" : on ? "on" : off ? "off" : "none";
    }

    SettingPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, EachSwitchShowsItsStateAndStoresOnlyItsOwnKey) {
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*press)(SettingPanel&, bool);
        // A pointer to member is used because the panel is rebuilt for each case, so a pointer to
        // the buttons themselves would not last.
        Switch SettingPanel::*buttons;
        const IntPref* key;
    };
    // Mind the names: the music switch stores under Sound, and the sound switch under MainSound.
    const Case cases[] = {
        {"music", [](SettingPanel& p, bool on) { p.ChangeMusicSetting(on); }, &SettingPanel::musicButtons,
         &PrefKeys::Sound},
        {"sound", [](SettingPanel& p, bool on) { p.ChangeSoundSetting(on); }, &SettingPanel::soundButtons,
         &PrefKeys::MainSound},
        {"controls", [](SettingPanel& p, bool on) { p.ChangeControlSetting(on); },
         &SettingPanel::controlFlipButtons, &PrefKeys::flipControls},
    };
    const IntPref* keys[] = {&PrefKeys::Sound, &PrefKeys::MainSound, &PrefKeys::flipControls};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Keys left by the previous case would make the Exists() checks below fail.
        engine::PlayerPrefs::DeleteAll();
        Build();
        // Off comes first and on second, so the same key and pair are seen changing in both
        // directions.
        for (bool on : {false, true}) {
            c.press(*panel, on);
            // The stored value is inverted: 0 means on and 1 means off. The fallback of -1 is
            // neither, so a key that was never written fails the check.
            EXPECT_EQ(c.key->Get(-1), on ? 0 : 1);
            EXPECT_EQ(Showing(panel->*c.buttons), on ? "on" : "off");
            for (const IntPref* other : keys) {
                if (other == c.key) continue;
                // Writing even a default value to another switch's key would fail here.
                EXPECT_FALSE(other->Exists()) << other->key;
            }
            for (Switch SettingPanel::*other : {&SettingPanel::musicButtons, &SettingPanel::soundButtons,
                                                &SettingPanel::controlFlipButtons}) {
                if (other == c.buttons) continue;
                // The other pairs must still have both buttons active, which shows that a press
                // refreshes only its own pair.
                EXPECT_EQ(Showing(panel->*other), "both");
            }
        }
        runtime().DestroyImmediate(panel->gameObject());
        // Build() makes a new sound player each time, so the old one goes with the old panel and
        // the next case starts with a single one.
        runtime().DestroyImmediate(AudioManager::instance->gameObject());
    }
}

TEST_F(SettingsPanelTest, MusicFollowsTheMusicSwitchAndTheListenerTheSoundSwitch) {
    Build();
    // True only when the theme is the one menu sound playing.
    auto theme = [] { return PlayingMenuSounds() == Strings{"Theme"}; };
    panel->ChangeMusicSetting(false);
    // The audio manager's names are crossed as well: its Sound flag follows the music switch, and
    // its Music flag follows the sound switch.
    EXPECT_FALSE(AudioManager::Sound.get());
    EXPECT_FALSE(theme());
    panel->ChangeMusicSetting(true);
    EXPECT_TRUE(AudioManager::Sound.get());
    EXPECT_TRUE(theme());
    EXPECT_TRUE(AudioManager::Music.get()) << "the sound switch is left alone";

    panel->ChangeSoundSetting(false);
    EXPECT_FALSE(AudioManager::Music.get());
    // The sound switch silences through the listener's volume, so the theme goes on playing
    // unheard and is audible again once the volume returns to 1.
    EXPECT_EQ(engine::AudioListener::volume(), 0.0f);
    EXPECT_TRUE(theme()) << "the music switch is left alone";
    panel->ChangeSoundSetting(true);
    EXPECT_TRUE(AudioManager::Music.get());
    EXPECT_EQ(engine::AudioListener::volume(), 1.0f);

    // The theme is stopped so that the list below holds only the sound of the control switch.
    testing_support::StopMenuSounds();
    panel->ChangeControlSetting(false);
    EXPECT_EQ(PlayingMenuSounds(), Strings{"Forward"});
}

TEST_F(SettingsPanelTest, LinksOpenTheirSettingsPageOnlyWhenOnline) {
    // The section and the name make up the key, so the first entry is read as
    // "links.developer_page".
    engine::Services::Provide(std::make_unique<engine::Settings>(
        engine::Settings::FromText("[links]\n"
                                   "developer_page = \"https://example.org/developer\"\n"
                                   "privacy_policy = \"https://example.org/privacy\"\n"
                                   "other_game = \"https://example.org/other\"\n",
                                   "test links")));
    auto& device = engine::Services::Get<engine::Device>();
    Build();
    auto& rate = GameObject::Create("Rate").AddComponent<RateUsScript>();

    // Offline, all three panel links do nothing, including GameLink, which is handed its address
    // directly.
    device.reachability = engine::Device::Reachability::NotReachable;
    panel->MoreGamesButtonClick();
    panel->PrivacyPolicyButtonClick();
    panel->GameLink("https://example.org/any");
    EXPECT_TRUE(device.openedUrls.empty());
    rate.RateUs();
    // RateUs() does not look at reachability, and the link it opens is the other_game setting.
    EXPECT_EQ(device.openedUrls, Strings{"https://example.org/other"}) << "the store page is tried offline";

    // Emptied so that the offline rate link does not count among the online ones.
    device.openedUrls.clear();
    device.reachability = engine::Device::Reachability::ViaLocalArea;
    panel->MoreGamesButtonClick();
    panel->PrivacyPolicyButtonClick();
    panel->GameLink("https://example.org/any");
    // The list keeps the order of the presses, and GameLink passes its address on unchanged.
    EXPECT_EQ(device.openedUrls, (Strings{"https://example.org/developer", "https://example.org/privacy",
                                          "https://example.org/any"}));
}

TEST_F(SettingsPanelTest, OnlyHttpsLinkSettingsAreOpened) {
    // One entry uses plain http and one a store scheme, so both are refused. The other_game entry
    // is left out to cover a missing setting.
    engine::Services::Provide(std::make_unique<engine::Settings>(
        engine::Settings::FromText("[links]\n"
                                   "developer_page = \"http://example.org/developer\"\n"
                                   "privacy_policy = \"market://details?id=x\"\n",
                                   "test links")));
    auto& device = engine::Services::Get<engine::Device>();
    Build();
    panel->MoreGamesButtonClick();
    panel->PrivacyPolicyButtonClick();
    GameObject::Create("Rate").AddComponent<RateUsScript>().RateUs();  // unset
    EXPECT_TRUE(device.openedUrls.empty());
}

TEST_F(SettingsPanelTest, ShippedLinksAreHttpsPages) {
    // No settings are provided here, so the check runs on those the fixture supplies, not on test
    // text.
    const auto& settings = engine::Services::Get<engine::Settings>();
    for (const char* key : {"links.developer_page", "links.privacy_policy", "links.other_game"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(settings.GetString(key).starts_with("https://"));
    }
}

}  // namespace
