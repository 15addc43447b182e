/*
 * Jitters two transforms around stored rest positions while a countdown runs, then puts them back.
 * OnEnable stores the rest positions, so the component must be enabled while the camera is at
 * rest. The preset methods only set numbers; Update acts on them once the component is enabled.
 */
#include "bike/Camera_Shake.h"

#include "core/GameObject.h"
#include "core/Services.h"
#include "core/Time.h"
#include "services/Random.h"

namespace {

// Uniform point inside the unit sphere, by rejection from the enclosing cube.
engine::Vector3 InsideUnitSphere() {
    auto& random = engine::Services::Get<engine::Random>();
    for (;;) {
        const engine::Vector3 p{random.RandomRange(-1.0f, 1.0f), random.RandomRange(-1.0f, 1.0f),
                                random.RandomRange(-1.0f, 1.0f)};
        // The sphere fills about 52% of the cube, so two tries are enough on average.
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace

void Camera_Shake::Awake() {
    instance = engine::Ref<Camera_Shake>(this);
    // Filled in before OnEnable reads the positions of these objects.
    if (!camTransform) camTransform = &gameObject();
    if (!cam2Transform) cam2Transform = &gameObject();
}

void Camera_Shake::OnEnable() {
    if (camTransform) originalPos = camTransform->transform().localPosition();
    if (cam2Transform) originalPos1 = cam2Transform->transform().localPosition();
}

void Camera_Shake::Update() {
    if (shakeDuration > 0.0f) {
        const engine::Vector3 shaken = originalPos + InsideUnitSphere() * shakeAmount;
        if (camTransform) camTransform->transform().SetLocalPosition(shaken);
        if (cam2Transform) cam2Transform->transform().SetLocalPosition(shaken);
        shakeDuration -= engine::Time::deltaTime() * decreaseFactor;
    } else {
        // Repeats every idle frame, so any other change to these local positions is overwritten
        // until the component is disabled.
        shakeDuration = 0.0f;
        if (camTransform) camTransform->transform().SetLocalPosition(originalPos);
        if (cam2Transform) cam2Transform->transform().SetLocalPosition(originalPos1);
    }
}

void Camera_Shake::shake_value_level1() {
    shakeDuration = 1.0f;
}

void Camera_Shake::Shake_value_level2() {
    shakeDuration = 0.15f;
    shakeAmount = 0.2f;
    decreaseFactor = 0.6f;
}

void Camera_Shake::Shake_value_level3() {
    shakeDuration = 0.2f;
    shakeAmount = 0.2f;
    decreaseFactor = 0.5f;
}

void Camera_Shake::shake_value_level_dum() {
    shakeDuration = 0.3f;
    shakeAmount = 0.3f;
    decreaseFactor = 1.0f;
}
