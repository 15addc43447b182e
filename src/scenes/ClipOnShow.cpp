/*
 * Restarts the object's default clip on every enable; without an Animation or a clip, nothing
 * happens.
 */
#include "scenes/ClipOnShow.h"

#include "animation/Animation.h"
#include "core/GameObject.h"

void ClipOnShow::OnEnable() {
    engine::Animation* animation = gameObject().GetComponent<engine::Animation>();
    if (!animation || animation->clip.empty()) return;
    animation->Stop();
    animation->Play();
}
