/*
 * Shows one pop-up canvas over a shared parent canvas and remembers which one in the static
 * _index. The public open methods all end in Open, which acts only while _index is None.
 * ClosePanel is the way back to None: it hides the canvases, puts the menu selection right and
 * then chooses the banners from RewardNo.
 */
#include "home/PopUpHandler.h"

#include "ads/AdsController.h"
#include "ads/RewardDispatch.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "home/WebLinks.h"
#include "race/AudioManager.h"
#include "services/Device.h"
#include "services/Log.h"
#include "state/SoundNames.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

void ShowCanvas(const engine::Ref<engine::Canvas>& canvas, bool shown) {
    if (canvas) canvas->SetEnabled(shown);
}

}  // namespace

void PopUpHandler::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = engine::Ref<PopUpHandler>(this);
    // The static _index outlives this object, so a value left by an earlier handler would make
    // Open drop each request from here on.
    _index = PopUpIndex::None;
}

void PopUpHandler::OpenAcknowledgementPanel(std::string_view textToReplace) {
    // Open makes the same check, but only after the text is written; without this one a dropped
    // request would still change the message on show.
    if (_index != PopUpIndex::None) return;
    if (acknowledgementText) acknowledgementText->text = std::string(textToReplace);
    Open(PopUpIndex::AcknowledgementPanel);
}

void PopUpHandler::OpenQuitPanel() {
    Open(PopUpIndex::QuitPanel);
}

void PopUpHandler::OpenMoreGames() {
    Open(PopUpIndex::MoreGames);
}

void PopUpHandler::OpenRtfPanel() {
    Open(PopUpIndex::Rtf);
}

void PopUpHandler::Open(PopUpIndex index) {
    // One pop-up at a time: a request while one shows is dropped, not queued.
    if (_index != PopUpIndex::None) return;
    _index = index;
    ShowCanvas(popUpObject[static_cast<size_t>(index)], true);
    ShowCanvas(parentCanvas, true);
    AudioManager::PlayIfPresent(MenuSounds::PopUPOpen);
}

void PopUpHandler::ClosePanel() {
    CancelInvoke();
    AudioManager::PlayIfPresent(MenuSounds::PopUPClose);
    ShowCanvas(parentCanvas, false);
    if (_index != PopUpIndex::None) {
        // Only a closing acknowledgement gives the selection back to the main menu, and only if it
        // still stands at PopUp; another selection is kept.
        if (_index == PopUpIndex::AcknowledgementPanel &&
            MainManager::CurrentSelect == MainManager::Selection::PopUp)
            MainManager::CurrentSelect = MainManager::Selection::MainMenu;
        // Needs _index before it is reset: None is 4, one past the last canvas.
        ShowCanvas(popUpObject[static_cast<size_t>(_index.get())], false);
    }
    _index = PopUpIndex::None;
    engine::Log::Info("PopUpHandler: pop-up closed with RewardNo {}", MainManager::RewardNo.get());
    AdsController* ads = AdsController::instance.ptr();
    if (MainManager::RewardNo == RewardDispatch::kKeptUntilPopUpCloses) {
        // The settings' free coins are paid: the settings panel, still under the pop-up, gets its
        // medium banner back.
        if (ads) ads->ShowMedBanner();
        // Cleared even without an ads controller, so the next close takes the other branch.
        MainManager::RewardNo = RewardDispatch::kNoReward;
    } else if (ads) {
        ads->HideAllBanners();
        ads->ShowBanner(MainManager::kHomeBannerPosition);
    }
}

void PopUpHandler::StartRtf() {
    if (MainManager::instance) MainManager::instance->StartRtf();
    ClosePanel();
}

void PopUpHandler::ApplicationExitTrue() {
    engine::Services::Get<engine::Device>().Quit();
}

void PopUpHandler::GameLink(const std::string& url) {
    WebLinks::OpenWhenOnline(url, "PopUpHandler");
}
