#include "bike/LerpMe.h"

#include <cstddef>

#include "bike/Bike_Body_script.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "home/Progress.h"
#include "services/Log.h"

namespace {

// Seconds after a zone entry at which the turn ends.
constexpr float kTurnSeconds = 3.0f;

/// Element `index` of `angles`, or nothing (logged) when the table is too short.
const float* AngleAt(const std::vector<float>& angles, int index, const char* table) {
    if (index < 0 || static_cast<size_t>(index) >= angles.size()) {
        engine::Log::Error("LerpMe: no {} angle at index {} ({} listed)", table, index, angles.size());
        return nullptr;
    }
    return &angles[static_cast<size_t>(index)];
}

}  // namespace

void LerpMe::Awake() {
    instance = engine::Ref<LerpMe>(this);
    RegisterInvokable(kUndoLeft, [this] { UndoLeft(); });
    RegisterInvokable(kUndoRight, [this] { UndoRight(); });
    RegisterInvokable(kUndoReset, [this] { UndoReset(); });
}

void LerpMe::OnDestroy() {
    CancelInvoke();
}

void LerpMe::Update() {
    if (Bike_Body_script::instance && Bike_Body_script::instance->islevelComplete) return;
    const Progress* progress = Progress::Instance.ptr();
    // Each frame with a flag set schedules its clear, so the first of them ends the turn.
    if (LerpLeft) {
        if (progress) {
            if (const float* angle = AngleAt(LeftRotations, progress->i, "left")) TurnTowards(*angle);
        }
        Invoke(kUndoLeft, kTurnSeconds);
    }
    if (LerpRight) {
        if (progress) {
            if (const float* angle = AngleAt(RightRotations, progress->n, "right")) TurnTowards(*angle);
        }
        Invoke(kUndoRight, kTurnSeconds);
    }
    if (LerpReset) {
        TurnTowards(0.0f);
        Invoke(kUndoReset, kTurnSeconds);
    }
}

void LerpMe::TurnTowards(float degrees) {
    engine::Transform& t = transform();
    t.SetEulerZ(engine::Mathf::LerpAngle(t.eulerZ(), degrees, engine::Time::deltaTime()));
}

void LerpMe::UndoLeft() {
    LerpLeft = false;
}
void LerpMe::UndoRight() {
    LerpRight = false;
}

void LerpMe::UndoReset() {
    LerpLeft = false;
    LerpRight = false;
    LerpReset = false;
}
