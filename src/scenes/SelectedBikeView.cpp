/*
 * Polls the selected bike and the player's name each frame. The name is rewritten every time, the
 * bike's picture and caption only when the index changes.
 */
#include "scenes/SelectedBikeView.h"

#include "home/MainManager.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "ui/Image.h"
#include "ui/Text.h"

void SelectedBikeView::Update() {
    if (playerName) playerName->text = PrefKeys::NameText.Get();
    const int bike = MainManager::BikeSelect.get();
    if (bike == shownBike_ || !DataManager::Instance) return;
    const auto& bikes = DataManager::Instance->Bikes;
    // An index the catalogue does not hold keeps the last bike shown.
    if (bike < 0 || bike >= static_cast<int>(bikes.size())) return;
    // Remembered only once the index is known to be valid, so a rejected one is tried again next
    // frame.
    shownBike_ = bike;
    if (picture) picture->sprite.name = bikes[static_cast<std::size_t>(bike)].bikeImage;
    if (bikeName) bikeName->text = bikes[static_cast<std::size_t>(bike)].itemName;
}
