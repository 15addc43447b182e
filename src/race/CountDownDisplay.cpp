/*
 * OnEnable notes the time and Update turns the time elapsed since then into a caption through
 * CaptionAt, which keeps no state.
 */
#include "race/CountDownDisplay.h"

#include <algorithm>
#include <string>

#include "core/Time.h"
#include "race/GameplayManager.h"
#include "ui/Text.h"

std::string_view CountDownDisplay::CaptionAt(float seconds) {
    constexpr std::string_view kSteps[] = {"3", "2", "1"};
    // The start routine's first wait: the race is released when it ends.
    constexpr float kCount = GameplayManager::kCountDownSeconds;
    if (seconds >= kCount) return "GO!";
    // Each step lasts about 0.73 s: at 1.0 s the quotient is 1.36, so step 1 reads "2". The min
    // holds rounding inside the table.
    const auto step = static_cast<size_t>(std::max(0.0f, seconds) / (kCount / 3.0f));
    return kSteps[std::min<size_t>(step, 2)];
}

void CountDownDisplay::OnEnable() {
    shownAt_ = engine::Time::time();
    if (caption) caption->text = std::string(CaptionAt(0.0f));
}

void CountDownDisplay::Update() {
    if (caption) caption->text = std::string(CaptionAt(engine::Time::time() - shownAt_));
}
