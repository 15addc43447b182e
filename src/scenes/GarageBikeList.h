#pragma once
// The garage's list of bikes, a page of thumbnails at a time: it turns to the page of the bike the
// garage shows whenever that bike changes, marks that bike's thumbnail, and pages both ways round.

#include <array>

#include "core/Component.h"
#include "core/Object.h"
#include "home/MainManager.h"

namespace engine {
class GameObject;
}

class GarageBikeList final : public engine::Behaviour {
public:
    static constexpr int kBikesPerPage = 7;
    static constexpr int kPages = MainManager::kGarageBikes / kBikesPerPage;
    static_assert(kPages * kBikesPerPage == MainManager::kGarageBikes, "every page is full");

    void Update() override;
    /// The next page (the first after the last), and the previous one (the last before the first).
    void NextPage();
    void PreviousPage();
    int page() const { return page_; }

    /// Page p holds the thumbnails of bikes p × kBikesPerPage onwards.
    std::array<engine::Ref<engine::GameObject>, kPages> pages;
    /// The mark on each bike's thumbnail, shown on the bike the garage shows.
    std::array<engine::Ref<engine::GameObject>, MainManager::kGarageBikes> shownMarks;

private:
    void ShowPage(int page);

    int page_ = 0;
    int followed_ = -1;  // the shown bike the list last turned to; none yet
};
