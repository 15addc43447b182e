#include "home/EventsWork.h"

#include <algorithm>

#include "home/MainManager.h"
#include "race/AudioManager.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"

namespace {

/// Child `event` of `parent` shown or hidden; nothing when the list has no such entry.
void ShowEntry(const engine::Ref<engine::GameObject>& parent, int event, bool shown) {
    if (!parent || event >= parent->transform().childCount()) return;
    parent->transform().GetChild(event).gameObject().SetActive(shown);
}

}  // namespace

void EventsWork::Start() {
    _stopClick = false;
    FeaturedChallengeCompleted = PrefKeys::FeaturedChallenge.Get();
    SetUpFeaturedEvents();
}

void EventsWork::SetUpFeaturedEvents() {
    // A damaged count is read as none or all done, so the list always has a sensible state.
    const int completed = std::clamp(FeaturedChallengeCompleted, 0, kEvents);
    for (int event = 0; event < kEvents; ++event) {
        const bool done = event < completed;
        const bool next = event == completed;
        ShowEntry(Fillers, event, done || next);
        ShowEntry(Ticks, event, done);
        ShowEntry(PlayBtns, event, next);
        ShowEntry(Cover, event, !done && !next);
    }
}

void EventsWork::LoadLevels(int levels) {
    if (_stopClick) return;
    // Only the open events play: the completed ones and the next.
    const int event = levels - kFirstLevel;
    if (event < 0 || event >= kEvents || event > std::max(FeaturedChallengeCompleted, 0)) return;
    _stopClick = true;  // the scene changes; a new home scene brings a fresh list
    AudioManager::PlayIfPresent(MenuSounds::Forward);
    if (auto* manager = MainManager::instance.ptr()) {
        manager->EnableLoading();
        manager->LoadFeatureLevels(levels);
    }
}

void EventsWork::BackButtonClick() {
    if (_stopClick) return;
    if (MainManager::instance) MainManager::instance->backButtonClick();
    AudioManager::PlayIfPresent(MenuSounds::Reverse);
    AudioManager::PlayIfPresent(MenuSounds::EventMenu);
}
