#pragma once
// Text through SDL_ttf in the game's fonts (DejaVu Sans and Sans Bold). Each (text, pixel size, bold,
// colour) is rendered once into a texture and kept while it is drawn; entries not drawn for a few
// seconds of frames are let go, so a ticking clock does not pile up textures.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "app/Looks.h"

typedef struct _TTF_Font TTF_Font;

namespace app {

class TextCache final {
public:
    /// Regular and bold fonts of the game.
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// Frames an unused texture is kept.
    static constexpr long kKeepFrames = 300;

    /// SDL_ttf must be initialised (TTF_Init) for as long as the cache lives.
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    /// The rendered text, or an empty Texture when it cannot be drawn (no font, empty text).
    const Texture& Get(std::string_view text, int pixels, bool bold, Rgba colour);
    /// Width in pixels of `text` at that size, without rendering it.
    int Measure(std::string_view text, int pixels, bool bold);
    /// Line height and the baseline's distance from the top of a line, in pixels.
    int LineHeight(int pixels, bool bold);
    int Ascent(int pixels, bool bold);

    /// Lets go of textures not drawn for kKeepFrames frames; call once per drawn frame.
    void EndFrame();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Texture texture;
        long lastUse = 0;
    };
    using Key = std::tuple<std::string, int, bool, uint32_t>;

    TTF_Font* Font(int pixels, bool bold);

    SDL_Renderer* renderer_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::map<Key, Entry, std::less<>> entries_;
    long frame_ = 0;
    bool reportedMissingFont_ = false;
};

}  // namespace app
