#include "home/BikeSelection.h"

#include "animation/Animation.h"
#include "content/BikeLookRecords.h"
#include "home/MainManager.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "ui/Image.h"

namespace {

void Wear(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (image) image->sprite.name = sprite;
}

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
    Wear(bikeBody, look.bikeBody);
    Wear(bikeFrontWheel, look.bikeWheel);
    Wear(bikeRearWheel, look.bikeWheel);
    Wear(bikeFrontShock, look.bikeFrontShock);
    Wear(bikeRearShock, look.bikeBackShock);
    Wear(bikerHead, look.characterHead);
    Wear(bikerBody, look.characterBody);
    for (const auto* arm : {&bikerRightArm, &bikerLeftArm}) Wear(*arm, look.characterArm);
    for (const auto* shoulder : {&bikerRightShoulder, &bikerLeftShoulder})
        Wear(*shoulder, look.characterShoulder);
    for (const auto* shoe : {&bikerRightShoe, &bikerLeftShoe}) Wear(*shoe, look.characterShoe);
    for (const auto* leg : {&bikerRightLowerLeg, &bikerLeftLowerLeg}) Wear(*leg, look.characterLowerLeg);
    for (const auto* leg : {&bikerLeftUpperLeg, &bikerRightUpperLeg}) Wear(*leg, look.characterUpperLeg);
}
