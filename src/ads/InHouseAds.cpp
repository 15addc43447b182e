/*
 * OnEnable picks one of two endless routines that move currentAdNumber through the pictures, and
 * BannerAd turns that number back into a package name. Fewer than two names start no routine.
 */
#include "ads/InHouseAds.h"

#include "ads/StoreLinks.h"
#include "ui/Image.h"

void InHouseAds::OnEnable() {
    currentAdNumber = 0;
    adsLength = static_cast<int>(pakageNames.size());
    if (adsLength >= 2) {
        if (adsLength > 4 && switchType == AdSwitchingType::variableDelay) {
            StartCoroutine("VariableDelay", VariableDelay());
        } else {
            // Overwrites the authored choice, so a short list stays on the continuous pattern when
            // enabled again.
            switchType = AdSwitchingType::continuousDelay;
            StartCoroutine("ContinuousDelay", ContinuousDelay());
        }
    }
    // The count becomes the last index: five names give 4, none gives -1.
    adsLength -= 1;
}

engine::Routine InHouseAds::ContinuousDelay() {
    for (;;) {
        while (currentAdNumber < adsLength) {
            co_await engine::WaitRealtime(adsDelay);
            currentAdNumber += 1;
            Show(currentAdNumber);
        }
        // The last picture stays up for another delay, then the first returns.
        currentAdNumber = -1;
    }
}

engine::Routine InHouseAds::VariableDelay() {
    for (;;) {
        for (int i = 0; i <= adsLength; ++i) {
            currentAdNumber = i;
            Show(i);
            // With five names, pictures 0 to 2 stay adsDelay seconds and pictures 3 and 4 stay
            // three.
            co_await engine::WaitRealtime(i < 3 ? adsDelay : kLaterPictureSeconds);
        }
    }
}

void InHouseAds::Show(int index) {
    if (index < 0 || index >= static_cast<int>(adSprites.size())) return;
    if (engine::Image* picture = adImage.get()) picture->sprite = adSprites[static_cast<std::size_t>(index)];
}

void InHouseAds::BannerAd() {
    // After a wrap the last picture is still up, so -1 must open the last game.
    const int shown = currentAdNumber == -1 ? adsLength : currentAdNumber;
    if (shown < 0 || shown >= static_cast<int>(pakageNames.size())) return;
    StoreLinks::Open(StoreLinks::AppDetailsPage(pakageNames[static_cast<std::size_t>(shown)]) + apkVersion,
                     "in-house banner");
}
