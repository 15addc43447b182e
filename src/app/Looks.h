#pragma once
// The game's art as data: every picture is a few filled shapes in a look's colours, read from the
// JSON files in assets/looks/ (themes.json, bikes.json, rider.json, sprites.json; the format is in
// assets/looks/README.md). A file that is missing or broken is logged with what is wrong and the
// renderer carries on with plain built-in colours, so a bad edit never stops the game.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace app {

/// A colour as the renderer hands it to SDL (0–255 per channel, straight alpha).
struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;
    bool operator==(const Rgba&) const = default;
};

/// "#RRGGBB" or "#RRGGBBAA"; nullopt for anything else.
std::optional<Rgba> ParseColour(std::string_view text);
/// The colour with red, green and blue scaled by `factor` (0.6 gives an outline), alpha kept.
Rgba Shade(Rgba colour, float factor);
/// The colour moved towards white by `amount` (0–1), alpha kept.
Rgba Tint(Rgba colour, float amount);
/// Channel-wise product (a sprite tinted by a UI colour); alpha multiplied too.
Rgba Multiply(Rgba colour, const engine::Color& by);
Rgba FromColor(const engine::Color& colour);

enum class PartShape { Polygon, Circle, Line };

/// One filled shape of a picture, in the picture's own frame (see the README for each frame).
struct LookPart {
    PartShape shape = PartShape::Polygon;
    /// Polygon corners in order, or the two ends of a line.
    std::vector<engine::Vector2> points;
    /// The polygon cut into triangles, three points each (filled on load).
    std::vector<engine::Vector2> triangles;
    engine::Vector2 centre;
    float radius = 0.0f;
    /// Line thickness, in the frame's units.
    float width = 0.0f;
    /// Colour role ("body", "accent", "tint", ...) the picture's owner supplies; empty: `colour`.
    std::string role;
    Rgba colour{255, 255, 255, 255};
    /// Draw a darker rim around the shape.
    bool outline = true;
};

/// A picture: its parts, back to front.
using Picture = std::vector<LookPart>;

/// One scrolling background layer: a silhouette repeated across the screen.
struct LayerLook {
    /// "mountains", "hills", "dunes", "city", "pines" or "mesas".
    std::string shape = "hills";
    Rgba fill{120, 170, 120, 255};
    /// Snow caps, windows, tree tops: a second colour some shapes use.
    Rgba detail{90, 140, 95, 255};
    /// Screen height fractions from the top: the silhouette's lowest line and its tallest rise.
    float base = 0.75f;
    float height = 0.2f;
    /// Copies of the pattern across one texture width (the screen width).
    int repeats = 3;
};

/// A level theme: sky, the two layers and the ground.
struct ThemeLook {
    std::string name = "plain";
    Rgba skyTop{110, 190, 240, 255};
    Rgba skyBottom{215, 238, 250, 255};
    /// The sun (or moon) disc high in the sky.
    Rgba sun{255, 248, 220, 255};
    LayerLook far;
    LayerLook near;
    Rgba groundFill{122, 84, 52, 255};
    /// The lighter band along the ground's top edge (grass, snow, sand).
    Rgba groundTop{120, 190, 80, 255};
    Rgba groundOutline{70, 46, 30, 255};
    Rgba water{58, 143, 208, 200};
    /// Solid props without a picture of their own (planks, platforms).
    Rgba prop{176, 122, 70, 255};
};

/// One of the 28 bikes, or an opponent's bike: a frame style and the colours its roles take.
struct BikeLook {
    std::string name = "BIKE";
    std::string style;
    /// What the rider wears over the suit (a picture of rider.json's `outfits`); empty: nothing.
    std::string outfit;
    /// Role → colour: body, accent, seat, rim, tyre, metal, suit, helmet, visor, skin, boots, and
    /// crest for the outfit.
    std::map<std::string, Rgba, std::less<>> colours;
    /// Number on the plate.
    std::string number;

    /// The role's colour; mid grey for a role the look does not name.
    Rgba Colour(std::string_view role) const;
};

class Looks final {
public:
    /// Plain built-in looks (one theme, an unstyled bike, no sprites).
    Looks() = default;

    /// Reads every look file in `folder`; each fault is logged and appended to `errors` when given,
    /// and what the faulty file would have given stays at the built-in looks.
    static Looks Load(const std::filesystem::path& folder, std::vector<std::string>* errors = nullptr);
    /// The build's assets/looks/, read once on first use.
    static const Looks& Default();

    int themeCount() const { return static_cast<int>(themes_.size()); }
    /// Theme `index`, wrapping round the list (any index, negative too).
    const ThemeLook& Theme(int index) const;
    int bikeCount() const { return static_cast<int>(bikes_.size()); }
    /// Bike look `index` (0–27), wrapping round.
    const BikeLook& Bike(int index) const;
    int opponentCount() const { return static_cast<int>(opponents_.size()); }
    /// Opponent look `index`, wrapping round; the first player bike's look when the file has none.
    const BikeLook& Opponent(int index) const;
    /// The frame picture of a bike style; empty when the style is unknown.
    const Picture& BikeStyle(std::string_view style) const;
    /// The seated rider, in the same frame as the bikes.
    const Picture& Rider() const { return rider_; }
    /// A piece of the thrown rider ("head", "chest", "arm", "legs") in the unit box of the piece's
    /// collider; empty when the file has none.
    const Picture& RiderPiece(std::string_view piece) const;
    /// A part sprite's picture ("head", "shoulder", "front_shock": the words of
    /// content::kLookPartWords but the frame and the wheel, which are the style and the renderer's
    /// own wheel), in the unit box of the part, a limb running up from its far end; empty when the
    /// files have none.
    const Picture& Part(std::string_view part) const;
    /// An outfit worn over the seated rider, in the rider's frame; empty when the name is unknown.
    const Picture& Outfit(std::string_view outfit) const;

    /// The picture a sprite name stands for: the exact name, else the first alias whose word occurs
    /// in the name (case-insensitive); nullptr when none does.
    const Picture* Sprite(std::string_view name) const;
    /// The picture of a level object by its tag ("MissileCount") or by a kind word in its name
    /// ("Crate (3)"); nullptr when it has none (invisible zones).
    const Picture* ForLevelObject(std::string_view tag, std::string_view objectName) const;

private:
    void LoadThemes(const std::filesystem::path& file, std::vector<std::string>& errors);
    void LoadBikes(const std::filesystem::path& file, std::vector<std::string>& errors);
    void LoadRider(const std::filesystem::path& file, std::vector<std::string>& errors);
    void LoadSprites(const std::filesystem::path& file, std::vector<std::string>& errors);

    std::vector<ThemeLook> themes_{ThemeLook{}};
    std::vector<BikeLook> bikes_{BikeLook{}};
    std::vector<BikeLook> opponents_;
    std::map<std::string, Picture, std::less<>> styles_;
    Picture rider_;
    std::map<std::string, Picture, std::less<>> riderPieces_;
    std::map<std::string, Picture, std::less<>> outfits_;
    std::map<std::string, Picture, std::less<>> parts_;
    std::map<std::string, Picture, std::less<>> sprites_;
    /// (word, sprite) pairs tried in order on names without an exact sprite.
    std::vector<std::pair<std::string, std::string>> aliases_;
    std::map<std::string, std::string, std::less<>> tagSprites_;
    std::vector<std::pair<std::string, std::string>> kindSprites_;
};

}  // namespace app
