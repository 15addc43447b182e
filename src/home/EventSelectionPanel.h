#pragma once
// The events panel: opens the featured-event list.

#include "core/Component.h"

class EventSelectionPanel final : public engine::Behaviour {
public:
    /// The featured events (type 0) open the event levels; other types do nothing.
    static constexpr int kFeatured = 0;

    void OpenEvent(int type);
    void BackButtonClick();
};
