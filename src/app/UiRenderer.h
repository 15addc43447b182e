#pragma once
// Draws the UI canvases over the world, in their sorting order: images as rounded panels (or their
// sprite's picture), buttons with a drop shadow, texts in the rich-text runs of the Text component
// (size, bold, superscript, colour), wrapped to their rectangles and aligned, and a ring round the
// button that has keyboard and pad focus while the focus ring shows. Canvas units are scaled to the
// output the way each canvas's scaler says.

#include <map>
#include <string>
#include <vector>

#include "app/Looks.h"
#include "app/Painter.h"
#include "app/TextCache.h"
#include "app/WebPictureTextures.h"
#include "ui/RichText.h"
#include "ui/Text.h"

namespace engine {
class Button;
class Canvas;
class Image;
}  // namespace engine

namespace app {

class UiRenderer final {
public:
    UiRenderer(Painter& painter, TextCache& text, const Looks& looks);

    /// Every enabled root canvas, back to front.
    void Draw();

    /// A rectangle in output pixels (top-left origin, y down).
    struct ScreenRect {
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
    };
    /// Draws `runs` (sizes in canvas units, `scale` pixels per unit) wrapped to `rect`'s width and
    /// placed by `alignment`. Also used for the front end's own captions.
    void DrawRuns(const std::vector<engine::TextRun>& runs, const ScreenRect& rect,
                  engine::TextAnchor alignment, float scale, bool wrap = true);

    /// The panel style of the game (rounded, with a darker rim when opaque); `raised` adds a drop
    /// shadow and a lighter top (buttons). A panel covering the output is drawn square.
    void Panel(const ScreenRect& rect, Rgba colour, bool raised);

private:
    struct Piece {
        std::string text;
        int pixels = 0;
        bool bold = false;
        bool superscript = false;
        Rgba colour;
        float x = 0.0f;    // from the line's left end
        float top = 0.0f;  // from the line's top (pixels; superscripts sit higher)
        int width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0.0f;
        float height = 0.0f;
        float ascent = 0.0f;
    };
    struct Layout {
        std::vector<Line> lines;
        float height = 0.0f;
        long lastUse = 0;
    };

    void DrawImage(const engine::Image& image, float scale);
    /// The place a finishing cup in `r` stands for, on its bowl; nothing on any other image.
    void DrawCupPlace(const engine::Image& cup, const ScreenRect& r, float scale);
    void DrawFocusRing(const engine::Button& button, float scale);
    void DrawText(const engine::Text& text, float scale);
    ScreenRect ToScreen(const engine::Rect& rect, float scale) const;
    const Layout& LayoutFor(const std::vector<engine::TextRun>& runs, float maxWidth, float scale, bool wrap);
    /// Lays `run` out word by word after what `layout` holds, starting a new line at a line break and,
    /// when `wrapWidth` is above 0, where a word would pass it.
    void AddRun(Layout& layout, const engine::TextRun& run, float wrapWidth, float scale,
                int emptyLinePixels);
    /// Gives an empty line the height of `emptyLinePixels` type and drops the trailing spaces.
    void FinishLine(Line& line, int emptyLinePixels);
    void ForgetUnusedLayouts();

    Painter& painter_;
    TextCache& text_;
    const Looks& looks_;
    std::map<std::string, Layout, std::less<>> layouts_;
    long frame_ = 0;
    std::map<std::string, bool, std::less<>> reportedSprites_;
    WebPictureTextures webPictures_;
};

}  // namespace app
