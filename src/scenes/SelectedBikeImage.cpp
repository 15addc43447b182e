#include "scenes/SelectedBikeImage.h"

#include <fmt/format.h>

#include "home/MainManager.h"
#include "state/DataManager.h"
#include "ui/Image.h"

void SelectedBikeImage::OnEnable() {
    Show();
}

void SelectedBikeImage::Update() {
    Show();
}

void SelectedBikeImage::Show() {
    if (!image) return;
    const int bike = MainManager::BikeSelect.get();
    const DataManager* data = DataManager::Instance.ptr();
    // The catalogue names each bike's picture; without it the picture of look N is "bike_NN".
    if (data && bike >= 0 && bike < static_cast<int>(data->Bikes.size()))
        image->sprite.name = data->Bikes[static_cast<size_t>(bike)].bikeImage;
    else
        image->sprite.name = fmt::format("bike_{:02}", bike);
}
