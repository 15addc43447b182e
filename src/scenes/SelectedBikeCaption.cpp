#include "scenes/SelectedBikeCaption.h"

#include "home/MainManager.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "ui/Text.h"

void SelectedBikeCaption::Update() {
    if (playerName) playerName->text = PrefKeys::NameText.Get();
    if (!bikeName || !DataManager::Instance) return;
    const auto& bikes = DataManager::Instance->Bikes;
    const int bike = MainManager::BikeSelect.get();
    // An index the catalogue does not hold keeps the last name shown.
    if (bike >= 0 && bike < static_cast<int>(bikes.size()))
        bikeName->text = bikes[static_cast<std::size_t>(bike)].itemName;
}
