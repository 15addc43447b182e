/*
 * Tells the runtime which function builds each scene and builds the two start-up scenes itself.
 * The loading scene creates the services and then asks the loader to move on; the splash scene
 * lays out its nodes and hands them to SplashScene. The gameplay scenes share one builder and are
 * told apart by their index.
 */
#include "scenes/Scenes.h"

#include <string>

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "analytics/FBAManager.h"
#include "content/BikeCatalogue.h"
#include "content/SoundTables.h"
#include "core/GameObject.h"
#include "home/SceneLoader.h"
#include "home/SplashScene.h"
#include "home/TextChanger.h"
#include "home/VersionText.h"
#include "race/AudioManager.h"
#include "scenes/GameplayScene.h"
#include "scenes/HomeScene.h"
#include "scenes/UiKit.h"
#include "state/GameModes.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;

using ui::kAccent;
using ui::kCover;
using ui::kSoftText;

// Both anchors sit on the same point, so sizeDelta is the node's whole size and the node does not
// stretch with its parent.
GameObject& UiNode(std::string name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    GameObject& object = GameObject::Create(std::move(name), &parent.transform());
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

// Centres the text by default; a caller that needs another alignment changes it on the returned
// label, as LoadingCaption does.
engine::Text& Caption(GameObject& object, std::string text, int size, engine::Color colour) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.color = colour;
    label.alignment = engine::TextAnchor::MiddleCenter;
    return label;
}

/// A full-screen start-up canvas with the dark cover and the version caption at the bottom.
GameObject& StartupCanvas(std::string name) {
    GameObject& canvas = GameObject::Create(std::move(name));
    canvas.AddComponent<engine::Canvas>();
    GameObject& cover = GameObject::Create("Cover", &canvas.transform());
    auto& rect = cover.AddComponent<engine::RectTransform>();
    // With the anchors on opposite corners and no size added, the cover fills the canvas at every
    // resolution.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    cover.AddComponent<engine::Image>().color = kCover;
    GameObject& version = UiNode("Version", canvas, {0.5f, 0.0f}, {0.0f, 48.0f}, {400.0f, 32.0f});
    version.AddComponent<VersionText>().versionText = &Caption(version, "", 22, kSoftText);
    return canvas;
}

GameObject& LoadingCaption(GameObject& canvas, Vector2 position) {
    GameObject& caption = UiNode("LoadingText", canvas, {0.5f, 0.5f}, position, {400.0f, 56.0f});
    auto& changer = caption.AddComponent<TextChanger>();
    changer.Txt = &Caption(caption, "LOADING .", 40, engine::Color::White());
    // Left alignment keeps the start of the caption still when its text changes length.
    changer.Txt->alignment = engine::TextAnchor::MiddleLeft;
    return caption;
}

// Scene 0: the services that live for the whole run, then straight on to the splash.
void BuildLoading() {
    // The data manager is created first, so what is built after it can already find it.
    engine::Instantiate(BikeCatalogue::DataManagerTemplate());
    GameObject::Create("AudioManager").AddComponent<AudioManager>(SoundTables::Load(SoundTables::kMenu));
    GameObject::Create("FBAManager").AddComponent<FBAManager>();
    GameObject& ads = GameObject::Create("AdsController");
    // AdmobController is added first because AdsController is given a pointer to it; sharing one
    // object, they also live and go together.
    auto& admob = ads.AddComponent<AdmobController>();
    ads.AddComponent<AdsController>().admobController = &admob;
    auto& loader = GameObject::Create("SceneLoader").AddComponent<SceneLoader>();

    GameObject& canvas = StartupCanvas("LoadingCanvas");
    LoadingCaption(canvas, {-90.0f, 0.0f});
    // Asked for last, so the services and the caption exist before the wait begins.
    loader.LoadNextSceneAfterWait();  // the loader starts out aimed at the splash
}

// Scene 1: the splash; its routine asks for the home scene.
void BuildSplash() {
    GameObject& canvas = StartupCanvas("SplashCanvas");
    // Added before the nodes it works on exist, so its references stay empty until the end of this
    // function.
    auto& splash = canvas.AddComponent<SplashScene>();

    GameObject& icon = UiNode("Icon", canvas, {0.5f, 0.5f}, {0.0f, 40.0f}, {200.0f, 200.0f});
    icon.AddComponent<engine::Image>().color = kAccent;
    Caption(UiNode("Initial", icon, {0.5f, 0.5f}, {}, {200.0f, 200.0f}), "R", 120, kCover);

    GameObject& panel = UiNode("Panel", canvas, {0.5f, 0.5f}, {0.0f, 60.0f}, {900.0f, 300.0f});
    panel.AddComponent<engine::Image>().color = {0.09f, 0.11f, 0.17f, 0.92f};
    Caption(UiNode("Title", panel, {0.5f, 0.5f}, {0.0f, 50.0f}, {860.0f, 120.0f}), "RIDGE RIDER", 96,
            kAccent);
    Caption(UiNode("Tagline", panel, {0.5f, 0.5f}, {0.0f, -50.0f}, {860.0f, 48.0f}),
            "Ride the hills. Land the flips. Beat the clock.", 28, kSoftText);
    // The splash opens with the icon and the loading caption showing; the title panel and the
    // "Ready" line start hidden and appear only once they are activated.
    panel.SetActive(false);

    GameObject& first = LoadingCaption(canvas, {-90.0f, -200.0f});
    GameObject& second = UiNode("Ready", canvas, {0.5f, 0.5f}, {0.0f, -200.0f}, {600.0f, 56.0f});
    Caption(second, "GET READY TO RIDE!", 40, engine::Color::White());
    second.SetActive(false);

    // All four references must be set before the splash routine uses them, so a node added to the
    // sequence has to be wired here too.
    splash.Panel = &panel;
    splash.Txt = &first;
    splash.Txt2 = &second;
    splash.icon = &icon;
}

}  // namespace

void RegisterScenes(engine::Runtime& runtime) {
    runtime.RegisterScene(SceneLoader::Loading, "Loading", BuildLoading);
    runtime.RegisterScene(SceneLoader::Splash, "Splash", BuildSplash);
    runtime.RegisterScene(SceneLoader::Home, "Home", BuildHomeScene);
    for (const SceneEntry& scene : GameModes::Scenes()) {
        // Entries below Campaign, index 3, are not gameplay scenes; without this test they would
        // be given the gameplay builder.
        if (scene.index < SceneLoader::Campaign) continue;
        // The builder runs after this loop has ended, so it captures a copy of the index and not a
        // reference to the loop's entry.
        const int index = scene.index;
        runtime.RegisterScene(index, std::string(scene.name), [index] { BuildGameplayScene(index); });
    }
}

}  // namespace content
