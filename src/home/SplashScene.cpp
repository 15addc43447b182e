/*
 * Runs the start-up steps as one coroutine, so their order is the order of the lines in Splash.
 * The waits add up to 2 + 1 + 1 + 1 = 5 real seconds before the next scene is requested. Missing
 * ad controllers skip their ads but never shorten the sequence.
 */
#include "home/SplashScene.h"

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "home/SceneLoader.h"
#include "state/PrefKeys.h"

void SplashScene::Start() {
    StartCoroutine(kSplash, Splash());
}

engine::Routine SplashScene::Splash() {
    co_await engine::EndOfFrame();
    co_await engine::WaitRealtime(kFirstWait);

    SetActive(Panel, true);
    SetActive(icon, false);
    AdsController* ads = AdsController::instance.ptr();
    AdmobController* admob = ads ? ads->admobController.get() : nullptr;
    if (admob) admob->RequestBannerAd();
    co_await engine::WaitRealtime(kStepWait);

    if (PrefKeys::isFirstSession.Get() != 0) {
        if (ads) ads->ShowInterstitialWithoutTimer();
    } else {
        // The very first launch greets with the app-open ad instead of an interstitial.
        if (admob) admob->LoadAd_AppOpen();
        // Recorded whether or not an ad controller was there, so the next launch takes the
        // interstitial branch.
        PrefKeys::isFirstSession.Set(1);
    }
    co_await engine::WaitRealtime(kStepWait);

    SetActive(Txt, false);
    SetActive(Txt2, true);
    co_await engine::WaitRealtime(kStepWait);

    // LoadNextScene takes no argument, so the target scene is set through this static first.
    SceneLoader::sceneToLoad = SceneLoader::Home;
    if (SceneLoader::Instance) SceneLoader::Instance->LoadNextScene();
    PrefKeys::ShowAdmobAds.Set(0);
}
