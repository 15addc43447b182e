/*
 * Get looks a text up by its key and, on a miss, renders it with a font from Font, uploads it as a
 * texture and stamps the entry with the current frame. EndFrame advances that frame count and
 * drops entries whose stamp is too old. Fonts stay open until the destructor, and failed fonts and
 * texts are remembered like good ones.
 */
#include "app/TextCache.h"

#include <algorithm>

#include "services/Log.h"
#include "services/SdlLibraries.h"

namespace app {

namespace {

// One byte per channel, red highest: {255, 240, 190, 255} gives 0xFFF0BEFF, so different colours
// never share a key.
uint32_t Pack(Rgba c) {
    return (static_cast<uint32_t>(c.r) << 24) | (static_cast<uint32_t>(c.g) << 16) |
           (static_cast<uint32_t>(c.b) << 8) | c.a;
}

// Sizes outside this range are drawn at the nearest end (pixels).
constexpr int kMinPixels = 6;
constexpr int kMaxPixels = 200;

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

// Must run while the renderer still exists, because SDL destroys a renderer's textures along with
// it.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture.texture) engine::Sdl().DestroyTexture(entry.texture.texture);
    for (auto& [key, font] : fonts_)
        if (font) engine::SdlTtf().CloseFont(font);
}

TTF_Font* TextCache::Font(int pixels, bool bold) {
    // Clamped before the lookup, so sizes 3 and 6 share one font.
    pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
    const auto key = std::make_pair(pixels, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = engine::SdlTtf().OpenFont(bold ? kBoldFont : kRegularFont, pixels);
    if (!font && !reportedMissingFont_) {
        engine::Log::Error("text: cannot open the font {} ({}); texts are not drawn",
                           bold ? kBoldFont : kRegularFont, engine::Sdl().GetError());
        reportedMissingFont_ = true;
    }
    // A null font is stored as well, so a failed open is not tried again for that size and weight.
    fonts_[key] = font;
    return font;
}

const TextCache::Texture& TextCache::Get(std::string_view text, int pixels, bool bold, Rgba colour) {
    static const Texture kNone;
    if (text.empty()) return kNone;
    Key key{std::string(text), pixels, bold, Pack(colour)};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry entry;
        if (TTF_Font* font = Font(pixels, bold)) {
            const SDL_Color sdl{colour.r, colour.g, colour.b, colour.a};
            if (SDL_Surface* surface =
                    engine::SdlTtf().RenderUTF8_Blended(font, std::get<0>(key).c_str(), sdl)) {
                entry.texture.texture = engine::Sdl().CreateTextureFromSurface(renderer_, surface);
                entry.texture.width = surface->w;
                entry.texture.height = surface->h;
                engine::Sdl().FreeSurface(surface);
                if (entry.texture.texture) {
                    engine::Sdl().SetTextureBlendMode(entry.texture.texture, SDL_BLENDMODE_BLEND);
                    if (colour.a != 255) engine::Sdl().SetTextureAlphaMod(entry.texture.texture, colour.a);
                }
            }
        }
        // Stored even when rendering failed: the empty entry spares a new attempt on each call.
        // Map nodes do not move, so the returned reference holds until EndFrame erases the entry.
        it = entries_.emplace(std::move(key), entry).first;
    }
    it->second.lastUse = frame_;
    return it->second.texture;
}

int TextCache::Measure(std::string_view text, int pixels, bool bold) {
    TTF_Font* font = Font(pixels, bold);
    if (!font || text.empty()) return 0;
    int w = 0, h = 0;
    // The copy supplies the terminating zero that a string_view need not have.
    engine::SdlTtf().SizeUTF8(font, std::string(text).c_str(), &w, &h);
    return w;
}

int TextCache::LineHeight(int pixels, bool bold) {
    TTF_Font* font = Font(pixels, bold);
    // Without a font the requested size stands in, so lines still get a height.
    return font ? engine::SdlTtf().FontHeight(font) : pixels;
}

int TextCache::Ascent(int pixels, bool bold) {
    TTF_Font* font = Font(pixels, bold);
    return font ? engine::SdlTtf().FontAscent(font) : pixels;
}

void TextCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry last used at frame 10 survives when the count reaches 310 and goes at 311.
        if (frame_ - it->second.lastUse > kKeepFrames) {
            if (it->second.texture.texture) engine::Sdl().DestroyTexture(it->second.texture.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace app
