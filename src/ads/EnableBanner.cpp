/*
 * Start launches one routine that withdraws the pause permission, polls until no interstitial is
 * showing, hides the banners, shows one in their place and then gives the permission back.
 */
#include "ads/EnableBanner.h"

#include "ads/AdsController.h"
#include "bike/GamePlay.h"
#include "services/Log.h"

using engine::Log;

namespace {
void CanPause(bool value) {
    if (GamePlay::ins) GamePlay::ins->canPauseGameplay = value;
}
}  // namespace

void EnableBanner::Start() {
    StartCoroutine(kShowWhenFree, ShowWhenFree());
}

engine::Routine EnableBanner::ShowWhenFree() {
    CanPause(false);
    // A missing controller ends this wait at once, so pausing is allowed again even when there is
    // no banner to show.
    while (AdsController::instance && AdsController::instance->isInterstitialShowing)
        co_await engine::Wait(0.25);
    co_await engine::Wait(delay);
    if (auto* ads = AdsController::instance.ptr()) {
        ads->HideAllBanners();
        Log::Info("Interstitial Over, Showing Ad");
        if (isDown) {
            Log::Info("Showing on Bottom");
            ads->ShowBanner(0);
        } else {
            Log::Info("Showing on Top");
            ads->ShowBanner(1);
        }
    }
    co_await engine::Wait(delay);
    CanPause(true);
}
