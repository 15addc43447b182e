/*
 * Paints simulated ads and the device's toast on top of the finished frame. Draw takes one
 * snapshot of the ad networks' screen and paints the banners first, then the full-screen ad over
 * them, and DrawToast last, so later layers cover earlier ones. It also records where the close
 * control was drawn, which closeControl() hands out until the next Draw. Positions are worked out
 * from the painter's current size on each call.
 */
#include "app/AdRenderer.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <string>

#include "core/Services.h"
#include "sdk/AdNetworks.h"
#include "services/Device.h"

namespace app {

namespace {

using engine::TextAnchor;
using engine::TextRun;
using engine::Vector2;

// Nothing important closer than this to an edge (pixels at 1280x720).
constexpr float kEdge = 24.0f;
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kInk{0.12f, 0.13f, 0.16f, 1};
const engine::Color kMuted{0.45f, 0.47f, 0.52f, 1};

std::string Upper(std::string text) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which bytes outside ASCII would give where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

AdRenderer::AdRenderer(Painter& painter, UiRenderer& ui) : painter_(painter), ui_(ui) {}

void AdRenderer::Draw() {
    // Cleared first, so a frame without a full-screen ad leaves no old close rectangle behind to
    // be hit.
    close_.reset();
    // The networks are only asked when the game made them: creating them here would draw from the
    // game's random source and change a seeded run.
    if (engine::Services::Has<engine::AdNetworks>()) {
        const engine::AdNetworkScreen screen = engine::Services::Get<engine::AdNetworks>().Screen();
        const float w = static_cast<float>(painter_.width()), h = static_cast<float>(painter_.height());
        for (const auto& banner : screen.banners) {
            // A 320 by 50 banner becomes 480 by 75 pixels.
            const float bw = banner.size.width * kBannerScale, bh = banner.size.height * kBannerScale;
            // Starts at bottom centre, and the switch changes only the coordinates that differ. On
            // a 1280x720 output the 480 by 75 banner starts at x 400, y 645.
            float x = (w - bw) * 0.5f, y = h - bh;
            switch (banner.position) {
                case engine::AdPosition::Top:
                    y = 0.0f;
                    break;
                case engine::AdPosition::Bottom:
                    break;
                case engine::AdPosition::TopLeft:
                    x = 0.0f;
                    y = 0.0f;
                    break;
                case engine::AdPosition::TopRight:
                    x = w - bw;
                    y = 0.0f;
                    break;
                case engine::AdPosition::BottomLeft:
                    x = 0.0f;
                    break;
                case engine::AdPosition::BottomRight:
                    x = w - bw;
                    break;
                case engine::AdPosition::Center:
                    y = (h - bh) * 0.5f;
                    break;
            }
            ui_.Panel({x, y, bw, bh}, Rgba{250, 250, 252, 255}, false);
            ui_.Panel({x + 10.0f, y + (bh - 26.0f) * 0.5f, 40.0f, 26.0f}, Rgba{255, 196, 0, 255}, false);
            // The text box spans the full banner height, so its middle falls on the middle of the
            // badge drawn above.
            ui_.DrawRuns({TextRun{"Ad", 16, false, true, kInk}}, {x + 10.0f, y, 40.0f, bh},
                         TextAnchor::MiddleCenter, 1.0f);
            // The text starts 60 px in, 10 px after the badge ends, and the width leaves 10 px
            // free on the right. Any size other than the medium rectangle is labelled as a banner.
            ui_.DrawRuns({TextRun{banner.network + "  ", 20, false, true, kInk},
                          TextRun{engine::AdFormatName(banner.size == engine::AdSize::MediumRectangle()
                                                           ? engine::AdFormat::MediumRectangle
                                                           : engine::AdFormat::Banner),
                                  18, false, false, kMuted}},
                         {x + 60.0f, y, bw - 70.0f, bh}, TextAnchor::MiddleLeft, 1.0f, false);
        }
        if (screen.fullScreen) {
            const auto& ad = *screen.fullScreen;
            painter_.FillRect(0.0f, 0.0f, w, h, Rgba{10, 12, 20, 235});
            // The card has a fixed size and is centred; at 1280x720 its corner lies at 260, 150.
            const float cw = 760.0f, ch = 420.0f, cx = (w - cw) * 0.5f, cy = (h - ch) * 0.5f;
            ui_.Panel({cx, cy, cw, ch}, Rgba{36, 44, 72, 255}, false);
            // The escaped bytes are the UTF-8 middle dot. Upper is applied to the network name
            // alone, as the rest is already in capitals.
            ui_.DrawRuns(
                {TextRun{"SPONSORED  \xC2\xB7  " + Upper(ad.network), 22, false, true, {0.7f, 0.78f, 1, 1}}},
                {cx, cy + 30.0f, cw, 30.0f}, TextAnchor::MiddleCenter, 1.0f);
            ui_.DrawRuns({TextRun{Upper(engine::AdFormatName(ad.kind)) + " AD", 40, false, true, kWhite}},
                         {cx, cy + 80.0f, cw, 60.0f}, TextAnchor::MiddleCenter, 1.0f);
            // A play badge in the middle of the card.
            const Vector2 centre{w * 0.5f, cy + 230.0f};
            painter_.Circle(centre, 58.0f, Rgba{255, 196, 0, 255});
            // The triangle reaches 18 px left and 30 px right of the centre. That puts its
            // centroid only 2 px off the middle of the disc, so it looks centred; an even 24 px
            // each way would put it 8 px off.
            painter_.Triangle({centre.x - 18.0f, centre.y - 28.0f}, {centre.x + 30.0f, centre.y},
                              {centre.x - 18.0f, centre.y + 28.0f}, Rgba{36, 44, 72, 255});
            std::string footer = "Simulated ad \xC2\xB7 no network traffic";
            if (ad.secondsUntilReward) {
                // Rounding up keeps the countdown honest: 0.2 s left still reads "Reward in 1 s",
                // and "Reward earned!" appears only at zero or below.
                const int seconds = static_cast<int>(std::ceil(*ad.secondsUntilReward));
                footer = seconds > 0 ? "Reward in " + std::to_string(seconds) + " s" : "Reward earned!";
            }
            ui_.DrawRuns({TextRun{footer, 26, false, true, {1, 0.85f, 0.3f, 1}}},
                         {cx, cy + ch - 90.0f, cw, 50.0f}, TextAnchor::MiddleCenter, 1.0f);
            // The close control, top right of the screen, 64 px, greyed until it works.
            const UiRenderer::ScreenRect close{w - kEdge - 64.0f, kEdge, 64.0f, 64.0f};
            const Rgba disc = ad.closeEnabled ? Rgba{250, 250, 252, 255} : Rgba{90, 94, 110, 255};
            // The 30 px disc drawn over this 32 px one leaves a 2 px rim.
            painter_.Circle({close.x + 32.0f, close.y + 32.0f}, 32.0f, Shade(disc, 0.6f));
            painter_.Circle({close.x + 32.0f, close.y + 32.0f}, 30.0f, disc);
            const Rgba cross = ad.closeEnabled ? Rgba{30, 32, 40, 255} : Rgba{150, 154, 170, 255};
            painter_.Line({close.x + 20.0f, close.y + 20.0f}, {close.x + 44.0f, close.y + 44.0f}, 6.0f,
                          cross);
            painter_.Line({close.x + 44.0f, close.y + 20.0f}, {close.x + 20.0f, close.y + 44.0f}, 6.0f,
                          cross);
            // Recorded even while the control is greyed, so a hit on this rectangle does not by
            // itself mean that the ad may close.
            close_ = close;
        }
    }
    // Outside the check for the networks, so toasts also appear in a game that never created them.
    DrawToast();
}

void AdRenderer::DrawToast() {
    if (!engine::Services::Has<engine::Device>()) return;
    const engine::Device& device = engine::Services::Get<engine::Device>();
    if (device.lastToast.empty()) return;
    // The steady clock is unaffected by changes to the system time, so a clock adjustment neither
    // hides a toast nor keeps it up.
    const double age =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - device.lastToastTime).count();
    if (age < 0.0 || age > kToastSeconds) return;
    const float w = static_cast<float>(painter_.width()), h = static_cast<float>(painter_.height());
    // Low in the middle, between the thumbs' controls.
    const float tw = std::min(w - 2 * kEdge, 600.0f), th = 64.0f;
    const UiRenderer::ScreenRect r{(w - tw) * 0.5f, h - kEdge - th, tw, th};
    ui_.Panel(r, Rgba{24, 26, 34, 225}, false);
    ui_.DrawRuns({TextRun{device.lastToast, 22, false, false, kWhite}}, r, TextAnchor::MiddleCenter, 1.0f);
}

}  // namespace app
