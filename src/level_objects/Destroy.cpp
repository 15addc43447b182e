/*
 * Each activation stamps the scaled time and schedules the hide, and deactivation cancels it, so
 * hides never pile up across reuses.
 */
#include "level_objects/Destroy.h"

#include "core/GameObject.h"
#include "core/Time.h"

void Destroy::Awake() {
    RegisterInvokable(kDisable, [this] { Disable(); });
}

void Destroy::OnEnable() {
    shownAt_ = engine::Time::time();
    Invoke(kDisable, timer);
}

void Destroy::OnDisable() {
    CancelInvoke(kDisable);
}

void Destroy::Disable() {
    gameObject().SetActive(false);
}

float Destroy::ShownFor() const {
    return engine::Time::time() - shownAt_;
}
