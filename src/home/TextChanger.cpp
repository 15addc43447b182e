/*
 * Drives the caption from a single coroutine started once, with the text table as its only state.
 */
#include "home/TextChanger.h"

#include <array>
#include <string_view>

#include "ui/Text.h"

namespace {
constexpr std::array<std::string_view, 4> kCaptions = {"LOADING .", "LOADING ..", "LOADING ...",
                                                       "LOADING ...."};
}  // namespace

void TextChanger::Start() {
    StartCoroutine(kCycle, Cycle());
}

engine::Routine TextChanger::Cycle() {
    // The remainder wraps the index: after step 3 comes (3 + 1) % 4 = 0, so the loop has no end of
    // its own.
    for (size_t step = 0;; step = (step + 1) % kCaptions.size()) {
        if (Txt) Txt->text = kCaptions[step];
        co_await engine::Wait(delay);
    }
}
