/*
 * Feeds the camera rig's slider with the bike's distance from the start point. StartProgress fixes
 * the range once, then ProgressControl polls the bike until the race stops. With the start at (0,
 * 0) and the finish at (300, 40), the maximum is about 302.7; a bike at (30, 40) shows 50.
 */
#include "home/Progress.h"

#include "bike/Bike_Body_script.h"
#include "bike/CameraFollow2D.h"
#include "core/GameObject.h"
#include "race/GameplayManager.h"
#include "state/Tags.h"
#include "ui/Slider.h"

namespace {

/// Straight-line distance between two objects in the plane (units).
float ProgressDistance(const engine::GameObject& a, const engine::GameObject& b) {
    // Depth is dropped, so objects on different z layers measure as if on one plane.
    const engine::Vector3 pa = a.transform().position(), pb = b.transform().position();
    return engine::Vector2::Distance({pa.x, pa.y}, {pb.x, pb.y});
}

}  // namespace

void Progress::Awake() {
    Instance = this;
}

void Progress::StartProgress() {
    // A point that is already set is kept, so a later call skips the search by tag.
    if (!FinishPoint) {
        // The level's finish trigger stands on the finish point, its parent.
        if (engine::GameObject* trigger = engine::GameObject::FindWithTag(Tags::Finish)) {
            engine::Transform* point = trigger->transform().parent();
            FinishPoint = point ? &point->gameObject() : trigger;
        }
    }
    const CameraFollow2D* rig = CameraFollow2D::instance.ptr();
    if (rig && rig->SliderImage && rig->StartPoint && FinishPoint) {
        rig->SliderImage->SetMinValue(0.0f);
        rig->SliderImage->SetMaxValue(ProgressDistance(*rig->StartPoint.get(), *FinishPoint.get()));
    }
    StartCoroutine(kProgressControl, ProgressControl());
}

engine::Routine Progress::ProgressControl() {
    // Once the race is not running the routine ends for good, and the bar stands still until
    // StartProgress is called again.
    while (GameplayManager::Instance && GameplayManager::Instance->raceHasStarted) {
        const CameraFollow2D* rig = CameraFollow2D::instance.ptr();
        const Bike_Body_script* body = Bike_Body_script::instance.ptr();
        // A missing rig or bike only skips this update; the loop keeps polling.
        if (rig && rig->StartPoint && body && body->bikeTransform) {
            tempDistance = ProgressDistance(*body->bikeTransform.get(), *rig->StartPoint.get());
            current = tempDistance;
            if (rig->SliderImage) rig->SliderImage->SetValue(tempDistance);
        }
        co_await engine::Wait(kUpdateSeconds);
    }
}
