/*
 * Finds the chosen look, loading it from the saved bike number if need be, and writes its sprites
 * onto the rider's and the bike's renderers.
 */
#include "bike/BikePartChanger.h"

#include "bike/BikeCharChanger.h"
#include "content/BikeLookRecords.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"

const Bike_UI_Refrencer& SelectedLook() {
    DataManager* data = DataManager::Instance.ptr();
    if (!data) return content::BikeLookRecords::Record(PrefKeys::BikeNo.Get());
    // An empty body sprite marks a look not loaded yet; the record is stored, so later calls reuse
    // it.
    if (data->bikeUiReferencer.bikeBody.empty())
        data->bikeUiReferencer = content::BikeLookRecords::Record(PrefKeys::BikeNo.Get());
    return data->bikeUiReferencer;
}

void BikePartChanger::Start() {
    UpdateSkin();
}

void BikePartChanger::UpdateSkin() {
    const Bike_UI_Refrencer& look = SelectedLook();
    WearSkin(look.bikerSkin, chest, head, shoulder, arm, hand, thigh, leg, foot);
    ApplyBike(look);
}

void BikePartChanger::UpdateBikeSkin() {
    ApplyBike(bikeSkin);
}

void BikePartChanger::ApplyBike(const Bike_UI_Refrencer& look) {
    Wear(body, look.bikeBody);
    Wear(rearShock, look.bikeBackShock);
    Wear(frontShock, look.bikeFrontShock);
    Wear(rearTyre, look.bikeWheel);
    // Both tyres share the look's one wheel sprite.
    Wear(frontTyre, look.bikeWheel);
}
