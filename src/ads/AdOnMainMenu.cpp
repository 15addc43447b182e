/*
 * Two seconds after its start it asks for one ad, and when disabled it lifts the audio pause and
 * asks for the small banner.
 */
#include "ads/AdOnMainMenu.h"

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "audio/AudioListener.h"
#include "home/SceneLoader.h"
#include "storage/PlayerPrefs.h"

void AdOnMainMenu::Awake() {
    instance = engine::Ref<AdOnMainMenu>(this);
}

void AdOnMainMenu::Start() {
    StartCoroutine(kFirstAd, FirstAd());
}

engine::Routine AdOnMainMenu::FirstAd() {
    co_await engine::Wait(2.0);
    auto* ads = AdsController::instance.ptr();
    if (!ads) co_return;
    // The stored value reads opposite to its name: 0 or absent means no earlier visit came this
    // far, while 1 sends later visits to the interstitial.
    if (engine::PlayerPrefs::GetInt("isFirstSession", 0) != 0) {
        ads->ShowInterstitialWithoutTimer();
    } else {
        if (auto* admob = ads->admobController.get()) admob->LoadAd_AppOpen();
        engine::PlayerPrefs::SetInt("isFirstSession", 1);
    }
}

void AdOnMainMenu::OnDisable() {
    if (SceneLoader::Instance) SceneLoader::Instance->audioPause = false;
    engine::AudioListener::SetPause(false);
    if (AdsController::instance) AdsController::instance->ShowBanner(0);
}
