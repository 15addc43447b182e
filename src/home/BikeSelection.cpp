/*
 * Copies one bike's look record into the garage picture and into DataManager::bikeUiReferencer,
 * then plays the picture's entry and leaving clips. ShowLook is the shared step: Start gives it
 * the stored bike, and BikeActivateInGarage gives it the bike being browsed. The clip names are
 * read back from DataManager, so a look has to be loaded before its clips are played. Without a
 * DataManager the images still change but no clip runs.
 */
#include "home/BikeSelection.h"

#include "animation/Animation.h"
#include "content/BikeLookRecords.h"
#include "home/MainManager.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "ui/Image.h"

namespace {

/// A part image of the picture and the look's sprite it shows.
struct Slot {
    // Pointers to members, so one constant table serves any BikeSelection and any look record.
    engine::Ref<engine::Image> BikeSelection::*image;
    std::string Bike_UI_Refrencer::*sprite;
};
// Paired parts share a sprite: both wheels read bikeWheel, and left and right limbs read the same
// field. A new part image needs a row here, or ShowLook leaves it unchanged.
constexpr Slot kSlots[] = {
    {&BikeSelection::bikeBody, &Bike_UI_Refrencer::bikeBody},
    {&BikeSelection::bikeFrontWheel, &Bike_UI_Refrencer::bikeWheel},
    {&BikeSelection::bikeRearWheel, &Bike_UI_Refrencer::bikeWheel},
    {&BikeSelection::bikeFrontShock, &Bike_UI_Refrencer::bikeFrontShock},
    {&BikeSelection::bikeRearShock, &Bike_UI_Refrencer::bikeBackShock},
    {&BikeSelection::bikerHead, &Bike_UI_Refrencer::characterHead},
    {&BikeSelection::bikerBody, &Bike_UI_Refrencer::characterBody},
    {&BikeSelection::bikerRightArm, &Bike_UI_Refrencer::characterArm},
    {&BikeSelection::bikerLeftArm, &Bike_UI_Refrencer::characterArm},
    {&BikeSelection::bikerRightShoulder, &Bike_UI_Refrencer::characterShoulder},
    {&BikeSelection::bikerLeftShoulder, &Bike_UI_Refrencer::characterShoulder},
    {&BikeSelection::bikerRightShoe, &Bike_UI_Refrencer::characterShoe},
    {&BikeSelection::bikerLeftShoe, &Bike_UI_Refrencer::characterShoe},
    {&BikeSelection::bikerRightLowerLeg, &Bike_UI_Refrencer::characterLowerLeg},
    {&BikeSelection::bikerLeftLowerLeg, &Bike_UI_Refrencer::characterLowerLeg},
    {&BikeSelection::bikerLeftUpperLeg, &Bike_UI_Refrencer::characterUpperLeg},
    {&BikeSelection::bikerRightUpperLeg, &Bike_UI_Refrencer::characterUpperLeg},
};

}  // namespace

Bike_UI_Refrencer BikeSelection::LoadLook(int index) {
    return content::BikeLookRecords::Record(index);
}

void BikeSelection::Awake() {
    Instance = engine::Ref<BikeSelection>(this);
}

void BikeSelection::Start() {
    ShowLook(PrefKeys::BikeNo.Get());
}

void BikeSelection::BikeActivateInGarage() {
    // The look goes first because PlayAnimation takes the clip from the record ShowLook has just
    // stored.
    ShowLook(MainManager::BikeSelect);
    PlayAnimation();
}

void BikeSelection::PlayAnimation() {
    if (const DataManager* data = DataManager::Instance.ptr(); data && animationOnBike)
        animationOnBike->Play(data->bikeUiReferencer.entryAnimation);
}

void BikeSelection::BikeLeavingAnimation() {
    if (const DataManager* data = DataManager::Instance.ptr(); data && animationOnBike)
        animationOnBike->Play(data->bikeUiReferencer.leavingAnimation);
}

void BikeSelection::ShowLook(int index) {
    const Bike_UI_Refrencer look = LoadLook(index);
    if (DataManager* data = DataManager::Instance.ptr()) data->bikeUiReferencer = look;
    for (const Slot& slot : kSlots)
        if (const auto& image = this->*slot.image) image->sprite.name = look.*slot.sprite;
}
