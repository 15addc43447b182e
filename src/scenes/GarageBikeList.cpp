/*
 * Update polls the selected bike; it and both paging methods go through ShowPage, which keeps
 * page_ and the active page in step.
 */
#include "scenes/GarageBikeList.h"

#include "core/GameObject.h"

void GarageBikeList::Update() {
    const int shown = MainManager::BikeSelect.get();
    if (shown == followed_) return;
    // Only a change of bike turns the page, so paging on its own is left alone.
    followed_ = shown;
    for (int bike = 0; bike < MainManager::kGarageBikes; ++bike)
        if (const auto& mark = shownMarks[static_cast<std::size_t>(bike)]) mark->SetActive(bike == shown);
    // Bike 9 gives page 9 / 7 = 1; an out-of-range index leaves the page alone.
    if (shown >= 0 && shown < MainManager::kGarageBikes) ShowPage(shown / kBikesPerPage);
}

void GarageBikeList::NextPage() {
    ShowPage((page_ + 1) % kPages);
}

void GarageBikeList::PreviousPage() {
    // Adding kPages keeps the remainder from going negative at page 0.
    ShowPage((page_ + kPages - 1) % kPages);
}

void GarageBikeList::ShowPage(int page) {
    page_ = page;
    for (int p = 0; p < kPages; ++p)
        if (const auto& object = pages[static_cast<std::size_t>(p)]) object->SetActive(p == page);
}
