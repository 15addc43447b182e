/*
 * Test suites derive from this class and drive the home controller through real scene loads
 * instead of building it alone. SetUp registers a builder for each scene and loads the loading
 * scene, so the services exist before a test body runs. A test then sets preferences, balances or
 * static state, and calls EnterHome, which runs the home builder and one frame. The builder
 * assigns the controller's references by hand, and the checks read back canvases, sounds and
 * analytics events through the helpers here. State held in statics outlives a reload of the home
 * scene, so tests that enter it again set that state first.
 */
#pragma once
// A bare home scene for the home controller: one canvas per panel, the objects and texts the
// controller switches, the two mode lists with clip players, the level grid, the pop-ups and the
// versus screen, over the persistent services (data, menu sounds, analytics, scene loader). The
// gameplay scenes are empty, so a launch shows as the scene that loads. Optionally the ads object of the ad
// tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "analytics/FBAManager.h"
#include "animation/Animation.h"
#include "content/BikeCatalogue.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "home/LevelSelection.h"
#include "home/MainManager.h"
#include "home/ModeSelectionScript.h"
#include "home/PopUpHandler.h"
#include "home/SceneLoader.h"
#include "home/SubModeSelectionScript.h"
#include "scenes/LineUpScreen.h"
#include "sdk/AnalyticsSdk.h"
#include "state/DataManager.h"
#include "state/SceneIndex.h"
#include "support/game/HomeScreens.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace home_testing {

// BuildHome assigns the four public references anew at each home load. Read them after EnterHome
// rather than keeping a copy from before it, since a copy would still refer to the objects of the
// earlier load.
class HomeControllerFixture : public ads_testing::AdsFixture {
public:
    // The base set-up runs first because the lines after it already use runtime(). The scenes are
    // registered before the load at the end, which needs the loading scene's builder.
    void SetUp() override {
        AdsFixture::SetUp();
        runtime().RegisterScene(scene::Loading, "Loading", [] { BuildPersistent(); });
        // This builder captures the fixture because BuildHome stores the lists, the grid and the
        // pop-ups in members. The loading builder is static and needs no capture.
        runtime().RegisterScene(scene::Home, "Home", [this] { BuildHome(); });
        // The loop relies on the gameplay scenes having consecutive indices, with Campaign the
        // lowest and Challenge the highest. A gameplay scene numbered outside that range would
        // have no builder here.
        for (int race = scene::Campaign; race <= scene::Challenge; ++race)
            runtime().RegisterScene(race, "Race" + std::to_string(race), [] {});
        // Loading this scene now lets a test change DataManager::Instance before its first
        // EnterHome, as the start-up balance test does.
        runtime().LoadSceneImmediately(scene::Loading);
    }

    /// Loads the home scene and runs its first frame (Awake and Start).
    void EnterHome() {
        // It may be called several times in one test. The panels return to the state BuildHome
        // gives them, but MainManager's static selection keeps its value and decides which panel
        // opens, so tables reset it before the call.
        runtime().LoadSceneImmediately(scene::Home);
        Frames(1);
    }

    // Call this only after EnterHome: the controller is created in BuildHome, and the pointer is
    // dereferenced without a check.
    MainManager& manager() { return *MainManager::instance.ptr(); }
    // The method shares its name with the namespace scene. Both work side by side, because C++
    // ignores functions when it looks up the name in front of "::", so scene::Home still means the
    // constant.
    int scene() const { return engine::Runtime::Current().activeSceneIndex(); }

    // An empty reference counts as not shown. A check that a canvas is hidden therefore also
    // passes when no object has that name, so names in tests must match those given in BuildHome.
    static bool Shown(const engine::Ref<engine::Canvas>& canvas) { return canvas && canvas->enabled(); }

    /// Whether the menu sound `name` is playing.
    static bool Playing(std::string_view name) {
        const std::vector<std::string> playing = testing_support::PlayingMenuSounds();
        return std::find(playing.begin(), playing.end(), name) != playing.end();
    }

    /// Names of the engine analytics events sent so far, with the keyed value of three-part events
    /// after a slash ("Gameplay_Mode_Open_/PVP").
    static std::vector<std::string> EngineEvents() {
        std::vector<std::string> names;
        for (const auto& event : engine::Services::Get<engine::AnalyticsSink>().Events()) {
            // Events of other analytics services share the same sink and are skipped, so the
            // result lists just the engine's events in the order the sink holds them.
            if (event.service != engine::EngineAnalytics::kServiceName) continue;
            std::string name = event.name;
            // The two suffixes are independent and keep this order: an event carrying both a keyed
            // value and a level number reads "name/value/level". They are added to a copy, so the
            // stored event stays unchanged.
            if (event.params.contains(FBAManager::kNameKey))
                name += "/" + event.params[FBAManager::kNameKey].get<std::string>();
            if (event.params.contains(FBAManager::kLevelNumberKey))
                name += "/" + std::to_string(event.params[FBAManager::kLevelNumberKey].get<int>());
            names.push_back(name);
        }
        return names;
    }

    engine::Ref<ModeSelectionScript> modeList;
    engine::Ref<SubModeSelectionScript> subModeList;
    engine::Ref<LevelSelection> grid;
    engine::Ref<PopUpHandler> popUps;

protected:
    // BuildHome creates none of these objects, yet the home scene uses them, so they have to
    // survive the change from the loading scene to the home scene.
    static void BuildPersistent() {
        engine::Instantiate(content::BikeCatalogue::DataManagerTemplate());
        testing_support::MenuSoundPlayer();
        engine::GameObject::Create("FBAManager").AddComponent<FBAManager>();
        engine::GameObject::Create("SceneLoader").AddComponent<SceneLoader>();
    }

    // Visibility is the canvas component's enabled flag, while the object itself stays active.
    // Checks on panels must therefore read enabled() and not activeSelf().
    static engine::Canvas* MakeCanvas(const std::string& name, bool shown) {
        auto& canvas = engine::GameObject::Create(name).AddComponent<engine::Canvas>();
        canvas.SetEnabled(shown);
        return &canvas;
    }
    // Here visibility is the object's active flag, in contrast to MakeCanvas. The banners, the
    // pointer and the fun marker are checked this way.
    static engine::GameObject* MakeObject(const std::string& name, bool active) {
        auto& object = engine::GameObject::Create(name);
        object.SetActive(active);
        return &object;
    }
    static engine::Text* MakeText(const std::string& name) {
        return &engine::GameObject::Create(name).AddComponent<engine::Text>();
    }
    /// A clip player holding every clip of `clips`, each one second long.
    static engine::Animation* MakePlayer(const std::string& name,
                                         std::initializer_list<std::string_view> clips) {
        auto& player = engine::GameObject::Create(name).AddComponent<engine::Animation>();
        // With automatic play off, a clip found playing was started by the code under test. The
        // return-from-race test depends on this when it looks for the entry clips.
        player.playAutomatically = false;
        // Both keys hold the scale at 1, so a clip takes its time to play without changing the
        // button's size.
        for (std::string_view clip : clips)
            player.AddClip({std::string(clip),
                            engine::WrapMode::Once,
                            {{engine::AnimatedProperty::ScaleX, {{0, 1}, {1, 1}}}},
                            {}});
        return &player;
    }

    void BuildHome() {
        auto& popUpObject = engine::GameObject::Create("PopUps");
        PopUpHandler& handler = popUpObject.AddComponent<PopUpHandler>();
        // The count comes from the handler's own array, so a pop-up added there gets a canvas
        // without a change here.
        for (size_t i = 0; i < handler.popUpObject.size(); ++i)
            handler.popUpObject[i] = MakeCanvas("PopUp" + std::to_string(i), false);
        handler.parentCanvas = MakeCanvas("PopUpParent", false);
        handler.acknowledgementText = MakeText("AcknowledgementText");
        popUps = &handler;

        auto& modes = engine::GameObject::Create("ModeList").AddComponent<ModeSelectionScript>();
        // Clip names are paired by index: button i gets entry clip i and choice clip i. A test
        // that looks for entry clip 1 must therefore ask the player at index 1.
        for (size_t i = 0; i < modes.animationClip.size(); ++i)
            modes.animationClip[i] =
                MakePlayer("ModeButton" + std::to_string(i),
                           {ModeSelectionScript::kEntryClips[i], ModeSelectionScript::kChoiceClips[i]});
        modes.coverImage = MakeObject("ModeCover", false);
        modeList = &modes;
        auto& subModes = engine::GameObject::Create("SubModeList").AddComponent<SubModeSelectionScript>();
        for (size_t i = 0; i < subModes.animationClip.size(); ++i)
            subModes.animationClip[i] =
                MakePlayer("SubModeButton" + std::to_string(i),
                           {SubModeSelectionScript::kEntryClips[i], SubModeSelectionScript::kChoiceClips[i]});
        subModes.coverImage = MakeObject("SubModeCover", false);
        subModeList = &subModes;
        // This grid has no slot objects. Tests on this fixture can check that the grid's panel
        // opens, but captions and locks need the wired grid of the level grid tests.
        grid = &engine::GameObject::Create("LevelGrid").AddComponent<LevelSelection>();

        MainManager& m = engine::GameObject::Create("MainManager").AddComponent<MainManager>();
        // The main menu and its raycast canvas are the only canvases built as shown, which matches
        // a controller at depth 0. A test that finds another panel open knows that the controller
        // opened it.
        m.mainMenuPanel = MakeCanvas("mainMenuPanel", true);
        m.mainMenuPanelRaycast = MakeCanvas("mainMenuPanelRaycast", true);
        m.garagePanel = MakeCanvas("garagePanel", false);
        m.garagePanelRaycast = MakeCanvas("garagePanelRaycast", false);
        m.garageBlocker = MakeObject("garageBlocker", false);
        m.garageSelectButton =
            &engine::GameObject::Create("garageSelectButton").AddComponent<engine::Button>();
        m.modeSelectionPanel = MakeCanvas("modeSelectionPanel", false);
        m.subModeSelectionPanel = MakeCanvas("subModeSelectionPanel", false);
        m.subModeRaycast = MakeCanvas("subModeRaycast", false);
        m.levelSelection = MakeCanvas("levelSelection", false);
        m.levelSelectionRaycast = MakeCanvas("levelSelectionRaycast", false);
        m.eventPanel = MakeCanvas("eventPanel", false);
        m.levelSelectionPanelEvents = MakeCanvas("levelSelectionPanelEvents", false);
        m.profilePanel = MakeCanvas("profilePanel", false);
        m.shopPanel = MakeCanvas("shopPanel", false);
        m.settingPanel = MakeCanvas("settingPanel", false);
        // Both references name one canvas, so a switch through either is seen through the other.
        m.SettingPanelCanvas = m.settingPanel;
        m.multiplayerPanel = MakeCanvas("multiplayerPanel", false);
        // The versus screen as the home scene builds it: the launchers of PvP and the line-up race
        // hold the race scene until its draw lets it go.
        content::BuildLineUpScreen(m.multiplayerPanel->gameObject(), content::RivalLooks());
        m.loading = MakeCanvas("loading", false);
        m.rushToFortune = MakeObject("rushToFortune", false);
        // The banner frames start the opposite way round from what start-up must leave: the
        // start-up test expects the small one active and the medium one off, so it would fail if
        // the controller did not swap them.
        m.mediumBanner = MakeObject("mediumBanner", true);
        m.smallBanner = MakeObject("smallBanner", false);
        m.BikeDummyMenu = MakeObject("BikeDummyMenu", false);
        m.bikeAnimated = MakeObject("bikeAnimated", true);
        // The animation starts disabled so that a test can see the controller enable it about half
        // a second after the scene opens.
        m.bikeAnimated->AddComponent<engine::Animation>().SetEnabled(false);
        m.tutorial = MakeObject("tutorial", false);
        m.ImageOnFun = MakeObject("ImageOnFun", true);
        m.coinMainMenu = MakeText("coinMainMenu");
        m.coinsGarage = MakeText("coinsGarage");
        m.coinsModes = MakeText("coinsModes");
        m.gemsMainMenu = MakeText("gemsMainMenu");
        m.gemsGarage = MakeText("gemsGarage");
        m.gemsModes = MakeText("gemsModes");
        m.nameText = MakeText("nameText");
        m.profileFaceImage = &engine::GameObject::Create("profileFaceImage").AddComponent<engine::Image>();
        // Valid picture numbers are 0 to 9. The start-up test uses 42 to show that a number
        // outside the list falls back to face_0.
        for (int face = 0; face < 10; ++face) m.faceSprites.push_back({"face_" + std::to_string(face)});
        auto& slider = engine::GameObject::Create("victoryChestSlider").AddComponent<engine::Slider>();
        slider.SetMaxValue(static_cast<float>(MainManager::kWinsPerVictoryChest));
        m.victoryChestSlider = &slider;
        m.victoryChestText = MakeText("victoryChestText");
        BuildGarage(m);
    }

    /// The garage's references, laid out as the garage panel has them.
    static void BuildGarage(MainManager& m) {
        // Object names count from 1 while the array counts from 0, so BikeLocks[0] is the object
        // "BikeLock1".
        for (size_t i = 0; i < m.BikeLocks.size(); ++i)
            m.BikeLocks[i] = MakeObject("BikeLock" + std::to_string(i + 1), true);
        engine::GameObject& select = engine::GameObject::Create("SelectBtn");
        select.AddComponent<engine::Button>();
        // Creation order fixes the child order: the image is child 0 of the button and the label
        // child 1, with the locked icon beneath the label. Keep this order for code that reaches
        // children by index.
        engine::GameObject::Create("SelectImage", &select.transform()).AddComponent<engine::Image>();
        engine::GameObject& label = engine::GameObject::Create("SelectLabel", &select.transform());
        label.AddComponent<engine::Text>();
        engine::GameObject::Create("SelectLockedIcon", &label.transform());
        m.SelectBtn = &select;
        // Index 0 holds the play picture and index 1 the unlock picture, so their order matters.
        m.playButtonImageReplace = {engine::Sprite{"button_play"}, engine::Sprite{"button_unlock"}};
        m.BuyButton = MakeObject("BuyButton", false);
        m.bikePrices = MakeText("bikePrices");
        m.maxLevel = MakeObject("maxLevel", false);
        engine::GameObject::Create("maxLevelText", &m.maxLevel->transform()).AddComponent<engine::Text>();
        m.upgradeButton = MakeObject("upgradeButton", true);
        engine::GameObject::Create("upgradeLabel", &m.upgradeButton->transform());
        engine::GameObject::Create("upgradeAdMarker", &m.upgradeButton->transform());
        m.levelUpAnimation = MakeObject("levelUpAnimation", false);
        constexpr float kStatMaximum = 100.0f;
        for (size_t bar = 0; bar < m.stats.size(); ++bar) {
            engine::GameObject& panel = engine::GameObject::Create("StatPanel" + std::to_string(bar));
            auto& slider = engine::GameObject::Create("Stat" + std::to_string(bar), &panel.transform())
                               .AddComponent<engine::Slider>();
            slider.SetMaxValue(kStatMaximum);
            m.stats[bar] = &slider;
            m.statsText[bar] = MakeText("StatText" + std::to_string(bar));
        }
        m.characterName = MakeText("characterName");
        m.bikeLevel = MakeText("bikeLevel");
    }
};

}  // namespace home_testing
