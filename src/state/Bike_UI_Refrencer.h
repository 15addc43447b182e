#pragma once
// The look of one garage bike: its rider skin, the rider parts shown in the garage and the bike parts.

#include <string>

#include "state/BikeCharSO.h"

/// Skin record of a bike (loaded by name "Bike/<index>"); the one last loaded is also the look used in
/// races. Every sprite is a sprite name; the two animations are clip names.
struct Bike_UI_Refrencer {
    BikeCharSO bikerSkin;
    std::string characterHead;
    std::string characterBody;
    std::string characterShoulder;
    std::string characterArm;
    std::string characterUpperLeg;
    std::string characterLowerLeg;
    std::string characterShoe;
    std::string bikeBody;
    std::string bikeFrontShock;
    std::string bikeBackShock;
    std::string bikeWheel;
    /// Clips the garage plays on the bike when it drives in and when it leaves.
    std::string entryAnimation;
    std::string leavingAnimation;
};
