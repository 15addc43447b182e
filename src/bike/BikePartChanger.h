#pragma once
// Dresses the race bike and the rider on it in the look the player chose in the garage
// (DataManager::bikeUiReferencer), so the race shows the bike the garage showed.

#include "core/Component.h"
#include "core/Object.h"
#include "core/SpriteRenderer.h"
#include "state/Bike_UI_Refrencer.h"

class BikePartChanger final : public engine::Behaviour {
public:
    /// Applies the chosen look before the first frame.
    void Start() override;
    /// The rider's eight parts and the bike's from the chosen look (SelectedLook()).
    void UpdateSkin();
    /// The bike's parts from this component's own `bikeSkin`.
    void UpdateBikeSkin();

    engine::Ref<engine::SpriteRenderer> chest, head, shoulder, arm, hand, thigh, leg, foot;
    engine::Ref<engine::SpriteRenderer> body, rearShock, frontShock, rearTyre, frontTyre;
    Bike_UI_Refrencer bikeSkin;

private:
    void ApplyBike(const Bike_UI_Refrencer& look);
};

/// The look the garage last loaded (DataManager::bikeUiReferencer). Before the garage has loaded one
/// (a race reached without the garage picture ever starting) it is loaded now from the saved choice
/// "BikeNo", so a race never rides an undressed bike.
const Bike_UI_Refrencer& SelectedLook();
