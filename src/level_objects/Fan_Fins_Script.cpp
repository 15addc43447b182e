/*
 * Scrolls a material's texture by a step scaled with frame time: velocity 2 and a 0.02 s frame add
 * 0.01.
 */
#include "level_objects/Fan_Fins_Script.h"

#include "core/Time.h"

void Fan_Fins_Script::Update() {
    offset = {xVelocity, yVelocity};
    if (material) material->mainTextureOffset += offset * (engine::Time::deltaTime() * kScrollShare);
}
