#pragma once
// The layout check of a screen as the player sees it now: no visible control or text lies off the
// 1280×720 screen, overlaps another of the same screen (a panel marked as an overlay covers what is
// under it), or lies under a banner that shows (the medium rectangle's area, the small banner's
// frame). The ad networks' own canvas ("AdPlaceholders") is left out.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/RectTransform.h"

namespace testing_support {

/// The medium rectangle banner shows.
bool MediumRectangleShows();
/// The area of the small banner's frame (canvas units, bottom-left origin) at the top or bottom
/// centre where a small banner shows; nullopt while none does.
std::optional<engine::Rect> SmallBannerArea();

/// Every clash on the screen as it is now, one line each.
std::vector<std::string> LayoutProblems();
/// Success when the screen has no clash; otherwise a failure listing every clash.
testing::AssertionResult ClearLayout();
/// Success when `button` is at least 64 units tall and 24 or more from every screen edge.
testing::AssertionResult LargeAndClearOfTheEdges(const engine::Button& button);

}  // namespace testing_support
