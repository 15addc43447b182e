#pragma once
// The garage's bike picture: the look of the shown bike put into its part images, and the clips it
// drives in and out with. Loading a look also makes it the look the races use.

#include <string_view>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Statics.h"
#include "state/Bike_UI_Refrencer.h"

namespace engine {
class Animation;
class Image;
}  // namespace engine

class BikeSelection final : public engine::Behaviour {
public:
    /// The look record of bike `index` ("Bike/<index>"), from the look data.
    static Bike_UI_Refrencer LoadLook(int index);

    /// Loads the look of bike "BikeNo" into DataManager::bikeUiReferencer and the part images.
    void Start() override;
    void Awake() override;

    /// The same for bike MainManager::BikeSelect, then the entry clip.
    void BikeActivateInGarage();
    /// The look's entry clip, and its leaving clip.
    void PlayAnimation();
    void BikeLeavingAnimation();

    engine::Ref<engine::Animation> animationOnBike;
    engine::Ref<engine::Image> bikeBody, bikeFrontWheel, bikeRearWheel, bikeFrontShock, bikeRearShock;
    engine::Ref<engine::Image> bikerHead, bikerBody, bikerRightArm, bikerLeftArm, bikerRightShoulder,
        bikerLeftShoulder, bikerRightShoe, bikerLeftShoe, bikerRightLowerLeg, bikerLeftLowerLeg,
        bikerLeftUpperLeg, bikerRightUpperLeg;

    static inline engine::Static<engine::Ref<BikeSelection>> Instance;

private:
    /// Loads bike `index`'s look into DataManager::bikeUiReferencer and the part images.
    void ShowLook(int index);
};
