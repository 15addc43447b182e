#pragma once
// Counts the returns to the main menu for the whole run: every second one shows an interstitial.

#include "core/Component.h"
#include "core/Statics.h"

class MainMenuPanel final : public engine::Behaviour {
public:
    /// One more return to the main menu; past the first, the count starts over and the ad layer is
    /// asked for an interstitial.
    static void OnMainMenuPanelEnabled();

    /// Returns to the main menu since the last interstitial; kept for the process.
    static inline engine::Static<int> BackBtnPress{0};
};
