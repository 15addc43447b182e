/*
 * Turns a press on the featured-events button into a click sound, an analytics event and a forward
 * move in MainManager, which does the actual panel switching in both directions.
 */
#include "home/EventSelectionPanel.h"

#include <exception>

#include "analytics/FBAManager.h"
#include "home/MainManager.h"
#include "race/AudioManager.h"
#include "services/Log.h"
#include "state/SoundNames.h"

void EventSelectionPanel::OpenEvent(int type) {
    if (type != kFeatured) return;
    AudioManager::PlayIfPresent(MenuSounds::NextPrevClick);
    if (auto* analytics = FBAManager::Instance.ptr()) {
        try {
            analytics->CustomEvent("Event_", "Open_", "Featured");
        } catch (const std::exception& e) {
            // A failed analytics event is only logged, so the list still opens.
            engine::Log::Error("EventSelectionPanel: featured-events event failed: {}", e.what());
        }
    }
    if (MainManager::instance) MainManager::instance->ForwardBtnClick(MainManager::kFeaturedEventsMove);
}

void EventSelectionPanel::BackButtonClick() {
    if (MainManager::instance) MainManager::instance->backButtonClick();
}
