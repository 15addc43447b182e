#include "app/UiRenderer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "animation/SkeletonAnimation.h"
#include "app/SceneRenderer.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "opponents/Bike_Controller_enemy.h"
#include "services/Log.h"
#include "services/SdlLibraries.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/FocusNavigator.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/RichText.h"
#include "ui/Selectable.h"

namespace app {

namespace {

using engine::Vector2;

// Superscripts are drawn at this share of their run's size, raised by this share of the line's ascent.
constexpr float kSuperscriptSize = 0.6f;
constexpr float kSuperscriptRaise = 0.45f;
// A panel covering this share of the output in both directions is a backdrop: square, no rim.
constexpr float kBackdropShare = 0.97f;
// Rim and shadow of panels and buttons (pixels at 1280x720).
constexpr float kRim = 2.0f;
constexpr float kShadowDrop = 4.0f;
constexpr Rgba kShadow{0, 0, 0, 70};
// The focus ring (pixels at 1280x720): a light band this far outside the button, a dark edge round
// it so it reads on the dim backdrops and on light buttons alike, and a soft glow beyond.
constexpr float kFocusGap = 4.0f;
constexpr float kFocusBand = 5.0f;
constexpr float kFocusEdge = 2.0f;
constexpr float kFocusGlow = 5.0f;
constexpr Rgba kFocusColour{255, 240, 190, 255};
constexpr Rgba kFocusEdgeColour{20, 16, 8, 200};
constexpr Rgba kFocusGlowColour{255, 200, 80, 110};
// Layouts not used for this many frames are dropped.
constexpr long kKeepLayoutFrames = 300;
// The place on a finishing cup: its number this share of the cup's height, dark on the gold bowl.
constexpr float kPlaceSize = 0.26f;
/// The rim round the part pictures of the garage bike (canvas units).
constexpr float kPartRim = 1.5f;
constexpr engine::Color kPlaceColour{0.30f, 0.18f, 0.0f, 1.0f};

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

/// The look index a sprite name made of `prefix` and a number pictures: "bike_07" is a catalogue
/// bike's picture, "opponent_03" a race opponent's (the line-up screen's rival bikes).
std::optional<int> LookIndex(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    int index = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9' || index > 1000) return std::nullopt;
        index = index * 10 + (c - '0');
    }
    return index;
}

/// The place a finishing cup stands for: its skeleton's skin names it ("2" → 2nd).
std::optional<int> FinishingPlace(const engine::GameObject& cup) {
    const auto* skeleton = cup.GetComponent<engine::SkeletonAnimation>();
    if (!skeleton) return std::nullopt;
    const std::string& skin = skeleton->skeleton().skinName();
    int place = 0;
    const auto [end, error] = std::from_chars(skin.data(), skin.data() + skin.size(), place);
    if (error != std::errc() || end != skin.data() + skin.size() || place < 1) return std::nullopt;
    return place;
}

}  // namespace

UiRenderer::UiRenderer(Painter& painter, TextCache& text, const Looks& looks)
    : painter_(painter), text_(text), looks_(looks), webPictures_(painter.sdl()) {}

UiRenderer::ScreenRect UiRenderer::ToScreen(const engine::Rect& rect, float scale) const {
    return {rect.x * scale, static_cast<float>(painter_.height()) - (rect.y + rect.height) * scale,
            rect.width * scale, rect.height * scale};
}

void UiRenderer::Draw() {
    ++frame_;
    // Asked only while the ring shows, so a run nobody steers by keys never looks for focus.
    engine::FocusNavigator& focus = engine::Services::Get<engine::FocusNavigator>();
    const engine::Button* focused = focus.ringShown() ? focus.Focused() : nullptr;
    for (engine::Canvas* canvas : engine::Canvas::RootCanvasesInDrawOrder()) {
        const float scale = canvas->scaleFactor();
        for (engine::Graphic* graphic : canvas->GraphicsInDrawOrder()) {
            if (auto* image = dynamic_cast<engine::Image*>(graphic))
                DrawImage(*image, scale);
            else if (auto* text = dynamic_cast<engine::Text*>(graphic))
                DrawText(*text, scale);
        }
        // Over its menu, under the canvases drawn after it.
        if (focused && focused->transform().IsChildOf(canvas->transform())) DrawFocusRing(*focused, scale);
    }
    if (frame_ % 60 == 0) ForgetUnusedLayouts();
}

void UiRenderer::Panel(const ScreenRect& r, Rgba colour, bool raised) {
    if (colour.a == 0 || r.w <= 0.0f || r.h <= 0.0f) return;
    const bool backdrop =
        r.w >= painter_.width() * kBackdropShare && r.h >= painter_.height() * kBackdropShare;
    if (backdrop) {
        painter_.FillRect(r.x, r.y, r.w, r.h, colour);
        return;
    }
    const float radius = std::clamp(std::min(r.w, r.h) * 0.25f, 4.0f, 22.0f);
    // The shadow only where it shows: a band under the lower edge.
    if (raised) painter_.RoundedRect(r.x, r.y + r.h - radius, r.w, radius + kShadowDrop, radius, kShadow);
    if (colour.a >= 160) painter_.RoundedRim(r.x, r.y, r.w, r.h, radius, kRim, Shade(colour, 0.6f));
    painter_.RoundedRect(r.x, r.y, r.w, r.h, radius, colour);
    // A lighter upper part gives a raised control a little body.
    if (raised && colour.a >= 160 && r.h >= 24.0f)
        painter_.RoundedRect(r.x + 3.0f, r.y + 3.0f, r.w - 6.0f, std::min(r.h * 0.42f, 40.0f),
                             std::max(2.0f, radius - 3.0f), Rgba{255, 255, 255, 28});
}

void UiRenderer::DrawFocusRing(const engine::Button& button, float scale) {
    const ScreenRect r = ToScreen(engine::RectTransform::WorldRectOf(button.gameObject()), scale);
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    // Rounded like the button it rings (see Panel); each rim lies just outside the rect grown by `out`.
    const float radius = std::clamp(std::min(r.w, r.h) * 0.25f, 4.0f, 22.0f);
    const auto rim = [&](float out, float width, Rgba colour) {
        painter_.RoundedRim(r.x - out, r.y - out, r.w + 2.0f * out, r.h + 2.0f * out, radius + out, width,
                            colour);
    };
    const float gap = kFocusGap * scale, band = kFocusBand * scale, edge = kFocusEdge * scale;
    rim(gap, band, kFocusColour);
    rim(gap + band, edge, kFocusEdgeColour);
    rim(gap + band + edge, kFocusGlow * scale, kFocusGlowColour);
}

void UiRenderer::DrawImage(const engine::Image& image, float scale) {
    Rgba colour = FromColor(image.color);
    const engine::Selectable* control = image.gameObject().GetComponent<engine::Selectable>();
    if (control && !control->IsInteractable()) colour.a = static_cast<uint8_t>(colour.a / 2);
    if (colour.a == 0) return;
    const ScreenRect r = ToScreen(image.DrawRect(), scale);
    if (r.w <= 0.0f || r.h <= 0.0f) return;

    const auto bike = LookIndex(image.sprite.name, "bike_");
    const auto rival = bike ? std::nullopt : LookIndex(image.sprite.name, "opponent_");
    if (bike || rival) {
        const BikeLook& look = bike ? looks_.Bike(*bike) : looks_.Opponent(*rival);
        // Side view with the rider, wheels on the rect's lower part (wheelbase units: the bike is
        // about 1.5 long and 1.4 tall with its rider).
        const float unit = std::min(r.w / 1.6f, r.h / 1.5f);
        const Vector2 rear{r.x + r.w * 0.5f - unit * 0.5f, r.y + r.h * 0.5f + unit * 0.42f};
        const PictureFrame axle{rear, {unit, 0.0f}, {0.0f, -unit}};
        SceneRenderer::DrawBikeLook(painter_, looks_, look, axle, {unit * 0.23f, unit * 0.23f}, {0.0f, 0.0f});
        SceneRenderer::DrawRiderLook(painter_, looks_, look, SceneRenderer::SeatFrame(axle, 2.2f));
        return;
    }
    const float degrees = image.transform().eulerZ();
    // The unit box of the picture, turned with the object about the rect's centre.
    const auto unitBox = [&] {
        const float rad = -degrees * engine::Mathf::Deg2Rad;
        const Vector2 ax{std::cos(rad) * r.w, std::sin(rad) * r.w};
        const Vector2 ay{std::sin(rad) * r.h, -std::cos(rad) * r.h};
        const Vector2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        return PictureFrame{centre - ax * 0.5f - ay * 0.5f, ax, ay};
    };
    if (SceneRenderer::DrawLookPart(painter_, looks_, image.sprite.name, unitBox(), kPartRim * scale)) return;
    if (!image.sprite.empty() && webPictures_.Has(image.sprite.name)) {
        painter_.Flush();  // the picture is a texture: the shapes batched before it go first
        // A downloaded picture keeps its own colours: the image's colour is the empty slot's.
        webPictures_.Draw(image.sprite.name, {r.x, r.y, r.w, r.h}, {255, 255, 255, colour.a});
        return;
    }
    const Picture* picture = nullptr;
    if (!image.sprite.empty()) {
        picture = looks_.Sprite(image.sprite.name);
        if (!picture && !reportedSprites_[image.sprite.name]) {
            reportedSprites_[image.sprite.name] = true;
            engine::Log::Info("ui: no look for sprite \"{}\"; drawn as a plain panel", image.sprite.name);
        }
    }

    if (image.type == engine::ImageType::Filled && image.fillAmount() < 1.0f) {
        const float fill = image.fillAmount();
        switch (image.fillMethod) {
            case engine::FillMethod::Horizontal:
                Panel({r.x, r.y, r.w * fill, r.h}, colour, false);
                return;
            case engine::FillMethod::Vertical:
                Panel({r.x, r.y + r.h * (1.0f - fill), r.w, r.h * fill}, colour, false);
                return;
            case engine::FillMethod::Radial360:
                painter_.Pie({r.x + r.w * 0.5f, r.y + r.h * 0.5f}, std::min(r.w, r.h) * 0.5f, 0.0f,
                             (image.fillClockwise ? 360.0f : -360.0f) * fill, colour);
                return;
        }
    }

    if (picture) {
        const PictureFrame frame = unitBox();
        const engine::Color tint = image.color;
        const Rgba tintColour = colour;
        painter_.DrawPicture(
            *picture, frame,
            [&](const LookPart& part) {
                return part.role == "tint" ? tintColour : Multiply(part.colour, tint);
            },
            std::clamp(std::min(r.w, r.h) * 0.03f, 1.0f, 2.5f));
        DrawCupPlace(image, r, scale);
        return;
    }
    if (std::fabs(degrees) > 0.5f) {
        const float rad = -degrees * engine::Mathf::Deg2Rad;
        const Vector2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        const Vector2 ax = Vector2{std::cos(rad), std::sin(rad)} * (r.w * 0.5f);
        const Vector2 ay = Vector2{-std::sin(rad), std::cos(rad)} * (r.h * 0.5f);
        painter_.Quad(c - ax - ay, c + ax - ay, c + ax + ay, c - ax + ay, colour);
        return;
    }
    Panel(r, colour, control != nullptr);
}

void UiRenderer::DrawCupPlace(const engine::Image& cup, const ScreenRect& r, float scale) {
    const std::optional<int> place = FinishingPlace(cup.gameObject());
    if (!place) return;
    engine::TextStyle style;
    style.bold = true;
    style.color = kPlaceColour;
    std::vector<engine::TextRun> runs =
        engine::RichText::Parse(Bike_Controller_enemy::PositionText(*place), style);
    // On the bowl (the icon's upper part), between its rims, on one line: smaller when it is wide.
    const ScreenRect bowl{r.x + r.w * 0.31f, r.y + r.h * 0.16f, r.w * 0.38f, r.h * 0.36f};
    const auto sizeRuns = [&](float size) {
        for (engine::TextRun& run : runs) run.size = std::max(1, static_cast<int>(std::lround(size)));
    };
    float size = r.h * kPlaceSize / scale;
    sizeRuns(size);
    const float width = LayoutFor(runs, 0.0f, scale, false).lines.front().width;
    if (width > bowl.w) sizeRuns(size * bowl.w / width);
    DrawRuns(runs, bowl, engine::TextAnchor::MiddleCenter, scale, false);
}

void UiRenderer::DrawText(const engine::Text& text, float scale) {
    if (text.color.a <= 0.0f) return;
    // Scale tweens (banners growing in, press punches) grow the type with the rect.
    const float grown = std::fabs(text.transform().lossyScale().y);
    if (grown < 0.05f) return;
    scale *= grown;
    std::vector<engine::TextRun> runs = text.Runs();
    if (runs.empty()) return;
    if (text.fontStyle == engine::FontStyle::Bold || text.fontStyle == engine::FontStyle::BoldAndItalic)
        for (engine::TextRun& run : runs) run.bold = true;
    DrawRuns(runs, ToScreen(text.WorldRect(), scale / grown), text.alignment, scale);
}

const UiRenderer::Layout& UiRenderer::LayoutFor(const std::vector<engine::TextRun>& runs, float maxWidth,
                                                float scale, bool wrap) {
    std::string key = fmt::format("{:.1f}|{:.3f}|{}", wrap ? maxWidth : -1.0f, scale, wrap);
    for (const engine::TextRun& run : runs)
        key += fmt::format("|{}:{}:{}:{},{},{},{}:{}", run.size, run.superscript, run.bold, run.color.r,
                           run.color.g, run.color.b, run.color.a, run.text);
    if (auto it = layouts_.find(key); it != layouts_.end()) {
        it->second.lastUse = frame_;
        return it->second;
    }

    Layout layout;
    layout.lines.emplace_back();
    const int emptyLinePixels =
        std::max(1, static_cast<int>(std::lround((runs.empty() ? 22 : runs[0].size) * scale)));
    for (const engine::TextRun& run : runs)
        AddRun(layout, run, wrap ? maxWidth : 0.0f, scale, emptyLinePixels);
    FinishLine(layout.lines.back(), emptyLinePixels);
    for (Line& line : layout.lines) {
        for (Piece& piece : line.pieces) {
            const float ownAscent = static_cast<float>(text_.Ascent(piece.pixels, piece.bold));
            // Baseline-aligned; superscripts raised above it.
            const float baseline = piece.superscript ? line.ascent * (1.0f - kSuperscriptRaise) : line.ascent;
            piece.top = std::max(0.0f, baseline - ownAscent);
        }
        layout.height += line.height;
    }
    layout.lastUse = frame_;
    return layouts_.emplace(std::move(key), std::move(layout)).first->second;
}

void UiRenderer::AddRun(Layout& layout, const engine::TextRun& run, float wrapWidth, float scale,
                        int emptyLinePixels) {
    const int runPixels = std::max(1, static_cast<int>(std::lround(run.size * scale)));
    const int pixels = run.superscript
                           ? std::max(1, static_cast<int>(std::lround(runPixels * kSuperscriptSize)))
                           : runPixels;
    const Rgba colour = FromColor(run.color);
    size_t at = 0;
    while (at <= run.text.size()) {
        // One word with the spaces after it, or a line break.
        if (at < run.text.size() && run.text[at] == '\n') {
            FinishLine(layout.lines.back(), emptyLinePixels);
            layout.lines.emplace_back();
            ++at;
            continue;
        }
        size_t end = at;
        while (end < run.text.size() && !IsSpace(run.text[end]) && run.text[end] != '\n') ++end;
        while (end < run.text.size() && IsSpace(run.text[end])) ++end;
        if (end == at) break;
        Piece piece{run.text.substr(at, end - at), pixels, run.bold, run.superscript, colour, 0.0f, 0.0f, 0};
        piece.width = text_.Measure(piece.text, pixels, run.bold);
        Line* line = &layout.lines.back();
        std::string word = piece.text;
        while (!word.empty() && IsSpace(word.back())) word.pop_back();
        const float wordWidth = static_cast<float>(text_.Measure(word, pixels, run.bold));
        if (wrapWidth > 0.0f && !line->pieces.empty() && line->width + wordWidth > wrapWidth + 0.5f) {
            FinishLine(*line, emptyLinePixels);
            layout.lines.emplace_back();
            line = &layout.lines.back();
        }
        piece.x = line->width;
        line->width += static_cast<float>(piece.width);
        if (!run.superscript) {
            line->height = std::max(line->height, static_cast<float>(text_.LineHeight(pixels, run.bold)));
            line->ascent = std::max(line->ascent, static_cast<float>(text_.Ascent(pixels, run.bold)));
        }
        line->pieces.push_back(std::move(piece));
        at = end;
    }
}

void UiRenderer::FinishLine(Line& line, int emptyLinePixels) {
    if (line.height == 0.0f) {
        line.height = static_cast<float>(text_.LineHeight(emptyLinePixels, false));
        line.ascent = static_cast<float>(text_.Ascent(emptyLinePixels, false));
    }
    // Trailing spaces take no room at a line's end.
    while (!line.pieces.empty() && !line.pieces.back().text.empty() &&
           IsSpace(line.pieces.back().text.back())) {
        Piece& last = line.pieces.back();
        while (!last.text.empty() && IsSpace(last.text.back())) last.text.pop_back();
        last.width = text_.Measure(last.text, last.pixels, last.bold);
        line.width = last.x + static_cast<float>(last.width);
        if (last.text.empty()) line.pieces.pop_back();
    }
}

void UiRenderer::DrawRuns(const std::vector<engine::TextRun>& runs, const ScreenRect& rect,
                          engine::TextAnchor alignment, float scale, bool wrap) {
    const Layout& layout = LayoutFor(runs, rect.w, scale, wrap);
    const int anchor = static_cast<int>(alignment);
    const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float y = rect.y;
    if (row == 1) y = rect.y + (rect.h - layout.height) * 0.5f;
    if (row == 2) y = rect.y + rect.h - layout.height;
    painter_.Flush();
    for (const Line& line : layout.lines) {
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.w - line.width) * 0.5f;
        if (column == 2) x = rect.x + rect.w - line.width;
        for (const Piece& piece : line.pieces) {
            const TextCache::Texture& texture = text_.Get(piece.text, piece.pixels, piece.bold, piece.colour);
            if (!texture.texture) continue;
            const SDL_FRect to{std::round(x + piece.x), std::round(y + piece.top),
                               static_cast<float>(texture.width), static_cast<float>(texture.height)};
            engine::Sdl().RenderCopyF(painter_.sdl(), texture.texture, nullptr, &to);
        }
        y += line.height;
    }
}

void UiRenderer::ForgetUnusedLayouts() {
    std::erase_if(layouts_,
                  [this](const auto& entry) { return frame_ - entry.second.lastUse > kKeepLayoutFrames; });
}

}  // namespace app
