/*
 * Derives the texture offset from total time, not frame by frame, so no rounding error builds up.
 */
#include "bike/loopbg.h"

#include "core/Time.h"
#include "services/Log.h"

void loopbg::Start() {
    if (!_ScrollMaterial) engine::Log::Error("loopbg on '{}' has no material to scroll", gameObject().name);
}

void loopbg::Update() {
    if (_ScrollMaterial) _ScrollMaterial->mainTextureOffset = {_Speed * engine::Time::time(), 0.0f};
}
