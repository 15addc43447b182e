#pragma once
// Plays its object's default animation clip from the start each time the object is shown (an
// effect switched on by SetActive, such as the garage's level-up burst).

#include "core/Component.h"

class ClipOnShow final : public engine::Behaviour {
public:
    void OnEnable() override;
};
