#pragma once
// The featured-events list: five challenge levels played in order, the completed ones ticked and the
// next one playable.

#include <string_view>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class GameObject;
}

class EventsWork final : public engine::Behaviour {
public:
    /// Featured events in the list.
    static constexpr int kEvents = 5;
    /// The level number of the first featured event; event i plays level kFirstLevel + i.
    static constexpr int kFirstLevel = 26;

    /// Fillers and ticks of the completed events, the play button of the next one.
    void SetUpFeaturedEvents();
    /// Launches featured level `levels` (26–30); ignored while locked, then locked for good.
    void LoadLevels(int levels);
    void BackButtonClick();

    /// Lock cleared, progress read, list drawn.
    void Start() override;

    /// Parents with one child per event.
    engine::Ref<engine::GameObject> Fillers, Ticks, PlayBtns, Cover;
    int FeaturedChallengeCompleted = 0;
    bool _stopClick = false;
};
