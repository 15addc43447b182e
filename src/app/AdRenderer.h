#pragma once
// Draws what the simulated ad networks put on the screen (banners at their anchors, the full-screen
// ad with its network, kind, close control and the seconds left of a rewarded ad) and the device's
// toast message, over everything else.

#include <optional>

#include "app/Painter.h"
#include "app/UiRenderer.h"

namespace app {

class AdRenderer final {
public:
    /// Banner size factor from density-independent pixels to output pixels at 1280x720.
    static constexpr float kBannerScale = 1.5f;
    /// Seconds a toast stays on screen.
    static constexpr double kToastSeconds = 3.0;

    AdRenderer(Painter& painter, UiRenderer& ui);

    void Draw();

    /// Where the full-screen ad's close control was drawn in the last frame (output pixels);
    /// nullopt when no full-screen ad is showing.
    const std::optional<UiRenderer::ScreenRect>& closeControl() const { return close_; }

private:
    void DrawToast();

    Painter& painter_;
    UiRenderer& ui_;
    std::optional<UiRenderer::ScreenRect> close_;
};

}  // namespace app
