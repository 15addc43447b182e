#pragma once
// Shakes the gameplay camera: while `shakeDuration` runs down, the shaken transforms jump around their
// rest positions by up to `shakeAmount` units. Sits disabled on the rig's main camera; a caller
// enables it, picks a preset and disables it again later. Enabling captures the rest positions.

#include "core/Component.h"
#include "core/Math.h"
#include "core/Statics.h"

class Camera_Shake final : public engine::Behaviour {
public:
    /// 1 s of shake at the current amount; lasts 1 / decreaseFactor seconds.
    void shake_value_level1();
    /// Light bump: 0.15 s at 0.2 units, slowed by 0.6 (0.25 s).
    void Shake_value_level2();
    /// Roller hit: 0.2 s at 0.2 units, slowed by 0.5 (0.4 s).
    void Shake_value_level3();
    /// Boost start: 0.3 s at 0.3 units (0.3 s).
    void shake_value_level_dum();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    static inline engine::Static<engine::Ref<Camera_Shake>> instance;

    /// The transforms shaken; each is this component's own object when left unassigned.
    engine::Ref<engine::GameObject> camTransform;
    engine::Ref<engine::GameObject> cam2Transform;
    /// Seconds of shake left, counted down by frame time x decreaseFactor.
    float shakeDuration = 0.0f;
    /// Largest displacement from the rest position (units).
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    /// Local rest positions of camTransform and cam2Transform, captured on enable.
    engine::Vector3 originalPos;
    engine::Vector3 originalPos1;
};
