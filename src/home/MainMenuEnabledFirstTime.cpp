#include "home/MainMenuEnabledFirstTime.h"

#include "ads/AdmobController.h"
#include "ads/AdsController.h"
#include "audio/AudioListener.h"
#include "core/GameObject.h"
#include "home/MainManager.h"
#include "home/SceneLoader.h"
#include "race/AudioManager.h"

void MainMenuEnabledFirstTime::Awake() {
    AdsController* ads = AdsController::instance.ptr();
    // Without the ad layer there is no ad to wait for: the menu keeps its sound.
    if (!ads) return;
    if (AdmobController* admob = ads->admobController.get()) admob->RequestLargbanner();
    ads->HideAllBanners();
    SceneLoader* loader = SceneLoader::Instance.ptr();
    if (ads->isMenuEnabled) {
        if (loader) loader->audioPause = false;
        engine::AudioListener::SetPause(false);
        ads->ShowBanner(MainManager::kHomeBannerPosition);
        return;
    }
    // The first home entry of the run: the ad canvas covers the menu and holds the sound until its
    // ad is over (AdOnMainMenu brings both back).
    if (loader) loader->audioPause = true;
    if (AudioManager::Music) engine::AudioListener::SetPause(true);
    engine::SetActive(ADCanvas, true);
    ads->isMenuEnabled = true;
}
