/*
 * Counts calls in a shared static, wrapping to zero and requesting an interstitial on the second.
 */
#include "home/MainMenuPanel.h"

#include "ads/AdsController.h"

void MainMenuPanel::OnMainMenuPanelEnabled() {
    BackBtnPress = BackBtnPress + 1;
    if (BackBtnPress > 1) {
        BackBtnPress = 0;
        if (AdsController::instance) AdsController::instance->ShowInterstitial();
    }
}
