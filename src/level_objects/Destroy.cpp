#include "level_objects/Destroy.h"

#include "core/GameObject.h"

void Destroy::Awake() {
    RegisterInvokable(kDisable, [this] { Disable(); });
}

void Destroy::OnEnable() {
    Invoke(kDisable, timer);
}

void Destroy::OnDisable() {
    CancelInvoke(kDisable);
}

void Destroy::Disable() {
    gameObject().SetActive(false);
}
