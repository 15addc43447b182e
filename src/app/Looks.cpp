#include "app/Looks.h"

#include <algorithm>
#include <cctype>

#include "physics/PolygonCollider2D.h"
#include "services/Log.h"
#include "storage/BoundedFile.h"
#include "storage/Json.h"

namespace app {

namespace {

using engine::Json;
using engine::Vector2;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

/// Collects the faults of one file as "file: path: message".
class Reader final {
public:
    Reader(const std::filesystem::path& file, std::vector<std::string>& errors)
        : file_(file.string()), errors_(errors) {}

    std::optional<Json> Open() {
        const engine::FileReadResult read = engine::ReadBoundedFile(file_, engine::kMaxJsonFileBytes);
        if (!read.ok()) {
            Fail("$", "cannot be read: " + read.error);
            return std::nullopt;
        }
        std::string error;
        auto json = engine::ParseJson(read.text, &error);
        if (!json) Fail("$", "is not valid JSON: " + error);
        return json;
    }

    void Fail(const std::string& path, const std::string& message) {
        errors_.push_back(file_ + ": " + path + ": " + message);
    }

    std::optional<Rgba> Colour(const Json& value, const std::string& path) {
        if (value.is_string())
            if (auto colour = ParseColour(value.get<std::string>())) return colour;
        Fail(path, "is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return std::nullopt;
    }
    void ColourInto(const Json& object, const char* key, const std::string& path, Rgba& out) {
        if (!object.contains(key)) return;
        if (auto colour = Colour(object[key], path + "." + key)) out = *colour;
    }
    std::optional<float> Number(const Json& value, const std::string& path) {
        if (value.is_number()) return value.get<float>();
        Fail(path, "is not a number");
        return std::nullopt;
    }
    void NumberInto(const Json& object, const char* key, const std::string& path, float& out) {
        if (!object.contains(key)) return;
        if (auto number = Number(object[key], path + "." + key)) out = *number;
    }
    std::optional<Vector2> Point(const Json& value, const std::string& path) {
        if (value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number())
            return Vector2{value[0].get<float>(), value[1].get<float>()};
        Fail(path, "is not a point [x, y]");
        return std::nullopt;
    }

    std::optional<LookPart> Part(const Json& value, const std::string& path) {
        if (!value.is_object()) {
            Fail(path, "is not a shape object");
            return std::nullopt;
        }
        LookPart part;
        if (value.contains("poly")) {
            part.shape = PartShape::Polygon;
            const Json& points = value["poly"];
            if (!points.is_array() || points.size() < 3) {
                Fail(path + ".poly", "needs at least 3 points");
                return std::nullopt;
            }
            for (size_t i = 0; i < points.size(); ++i) {
                auto p = Point(points[i], path + ".poly[" + std::to_string(i) + "]");
                if (!p) return std::nullopt;
                part.points.push_back(*p);
            }
            part.triangles = engine::PolygonCollider2D::Triangulate(part.points);
            if (part.triangles.empty()) {
                Fail(path + ".poly", "is not a simple polygon");
                return std::nullopt;
            }
        } else if (value.contains("circle")) {
            part.shape = PartShape::Circle;
            auto centre = Point(value["circle"], path + ".circle");
            if (!centre) return std::nullopt;
            part.centre = *centre;
            auto radius = value.contains("r") ? Number(value["r"], path + ".r") : std::nullopt;
            if (!radius || *radius <= 0.0f) {
                if (radius) Fail(path + ".r", "must be above 0");
                if (!value.contains("r")) Fail(path, "a circle needs \"r\"");
                return std::nullopt;
            }
            part.radius = *radius;
        } else if (value.contains("line")) {
            part.shape = PartShape::Line;
            const Json& ends = value["line"];
            if (!ends.is_array() || ends.size() != 2) {
                Fail(path + ".line", "needs exactly 2 points");
                return std::nullopt;
            }
            for (size_t i = 0; i < 2; ++i) {
                auto p = Point(ends[i], path + ".line[" + std::to_string(i) + "]");
                if (!p) return std::nullopt;
                part.points.push_back(*p);
            }
            auto width = value.contains("w") ? Number(value["w"], path + ".w") : std::nullopt;
            if (!width || *width <= 0.0f) {
                Fail(path + ".w", "a line needs a width above 0");
                return std::nullopt;
            }
            part.width = *width;
        } else {
            Fail(path, "needs one of \"poly\", \"circle\" or \"line\"");
            return std::nullopt;
        }
        if (!value.contains("fill") || !value["fill"].is_string()) {
            Fail(path + ".fill", "needs a colour or a colour role");
            return std::nullopt;
        }
        const std::string fill = value["fill"].get<std::string>();
        if (!fill.empty() && fill[0] == '#') {
            auto colour = Colour(value["fill"], path + ".fill");
            if (!colour) return std::nullopt;
            part.colour = *colour;
        } else {
            part.role = fill;
        }
        if (value.contains("outline")) {
            if (value["outline"].is_boolean())
                part.outline = value["outline"].get<bool>();
            else
                Fail(path + ".outline", "is not true or false");
        }
        return part;
    }

    Picture Parts(const Json& value, const std::string& path) {
        Picture picture;
        if (!value.is_array()) {
            Fail(path, "is not a list of shapes");
            return picture;
        }
        for (size_t i = 0; i < value.size(); ++i)
            if (auto part = Part(value[i], path + "[" + std::to_string(i) + "]"))
                picture.push_back(std::move(*part));
        return picture;
    }

    /// A list of [word, sprite] pairs.
    std::vector<std::pair<std::string, std::string>> Pairs(const Json& value, const std::string& path) {
        std::vector<std::pair<std::string, std::string>> out;
        if (!value.is_array()) {
            Fail(path, "is not a list of [word, sprite] pairs");
            return out;
        }
        for (size_t i = 0; i < value.size(); ++i) {
            const Json& pair = value[i];
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                out.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
            else
                Fail(path + "[" + std::to_string(i) + "]", "is not a [word, sprite] pair");
        }
        return out;
    }

private:
    std::string file_;
    std::vector<std::string>& errors_;
};

LayerLook ReadLayer(Reader& reader, const Json& value, const std::string& path) {
    LayerLook layer;
    if (!value.is_object()) {
        reader.Fail(path, "is not an object");
        return layer;
    }
    if (value.contains("shape")) {
        static constexpr std::string_view kShapes[] = {"mountains", "hills", "dunes",
                                                       "city",      "pines", "mesas"};
        const std::string shape = value["shape"].is_string() ? value["shape"].get<std::string>() : "";
        if (std::find(std::begin(kShapes), std::end(kShapes), shape) == std::end(kShapes))
            reader.Fail(path + ".shape", "is not one of mountains, hills, dunes, city, pines, mesas");
        else
            layer.shape = shape;
    }
    reader.ColourInto(value, "fill", path, layer.fill);
    reader.ColourInto(value, "detail", path, layer.detail);
    reader.NumberInto(value, "base", path, layer.base);
    reader.NumberInto(value, "height", path, layer.height);
    if (value.contains("repeats")) {
        if (value["repeats"].is_number_integer() && value["repeats"].get<int>() >= 1 &&
            value["repeats"].get<int>() <= 16)
            layer.repeats = value["repeats"].get<int>();
        else
            reader.Fail(path + ".repeats", "is not a whole number from 1 to 16");
    }
    return layer;
}

}  // namespace

std::optional<Rgba> ParseColour(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

Rgba Shade(Rgba colour, float factor) {
    return {Channel(colour.r * factor), Channel(colour.g * factor), Channel(colour.b * factor), colour.a};
}

Rgba Tint(Rgba colour, float amount) {
    const auto toward = [amount](uint8_t c) { return Channel(c + (255.0f - c) * amount); };
    return {toward(colour.r), toward(colour.g), toward(colour.b), colour.a};
}

Rgba Multiply(Rgba colour, const engine::Color& by) {
    return {Channel(colour.r * by.r), Channel(colour.g * by.g), Channel(colour.b * by.b),
            Channel(colour.a * by.a)};
}

Rgba FromColor(const engine::Color& colour) {
    return {Channel(colour.r * 255.0f), Channel(colour.g * 255.0f), Channel(colour.b * 255.0f),
            Channel(colour.a * 255.0f)};
}

Rgba BikeLook::Colour(std::string_view role) const {
    auto it = colours.find(role);
    return it != colours.end() ? it->second : Rgba{128, 128, 128, 255};
}

Looks Looks::Load(const std::filesystem::path& folder, std::vector<std::string>* errors) {
    std::vector<std::string> found;
    Looks looks;
    looks.LoadThemes(folder / "themes.json", found);
    looks.LoadBikes(folder / "bikes.json", found);
    looks.LoadRider(folder / "rider.json", found);
    looks.LoadSprites(folder / "sprites.json", found);
    for (const std::string& error : found) engine::Log::Error("looks: {}", error);
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    return looks;
}

const Looks& Looks::Default() {
    static const Looks looks = Load(std::filesystem::path(RIDGERIDER_ASSETS_DIR) / "looks");
    return looks;
}

const ThemeLook& Looks::Theme(int index) const {
    const int count = themeCount();
    return themes_[static_cast<size_t>(((index % count) + count) % count)];
}

const BikeLook& Looks::Bike(int index) const {
    const int count = bikeCount();
    return bikes_[static_cast<size_t>(((index % count) + count) % count)];
}

const Picture& Looks::BikeStyle(std::string_view style) const {
    static const Picture kNone;
    auto it = styles_.find(style);
    return it != styles_.end() ? it->second : kNone;
}

const Picture& Looks::RiderPiece(std::string_view piece) const {
    static const Picture kNone;
    auto it = riderPieces_.find(piece);
    return it != riderPieces_.end() ? it->second : kNone;
}

const Picture* Looks::Sprite(std::string_view name) const {
    if (name.empty()) return nullptr;
    if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
    const std::string lower = Lower(name);
    for (const auto& [word, sprite] : aliases_) {
        if (lower.find(word) == std::string::npos) continue;
        if (auto it = sprites_.find(sprite); it != sprites_.end()) return &it->second;
    }
    return nullptr;
}

const Picture* Looks::ForLevelObject(std::string_view tag, std::string_view objectName) const {
    if (auto it = tagSprites_.find(tag); it != tagSprites_.end())
        if (auto sprite = sprites_.find(it->second); sprite != sprites_.end()) return &sprite->second;
    const std::string lower = Lower(objectName);
    for (const auto& [word, sprite] : kindSprites_) {
        if (lower.find(word) == std::string::npos) continue;
        if (auto it = sprites_.find(sprite); it != sprites_.end()) return &it->second;
    }
    return nullptr;
}

void Looks::LoadThemes(const std::filesystem::path& file, std::vector<std::string>& errors) {
    Reader reader(file, errors);
    auto json = reader.Open();
    if (!json) return;
    if (!json->is_object() || !(*json)["themes"].is_array() || (*json)["themes"].empty()) {
        reader.Fail("$.themes", "needs a non-empty list of themes");
        return;
    }
    std::vector<ThemeLook> themes;
    const Json& list = (*json)["themes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string path = "$.themes[" + std::to_string(i) + "]";
        ThemeLook theme;
        if (!entry.is_object()) {
            reader.Fail(path, "is not an object");
            continue;
        }
        if (entry.contains("name") && entry["name"].is_string())
            theme.name = entry["name"].get<std::string>();
        if (entry.contains("sky")) {
            const Json& sky = entry["sky"];
            if (sky.is_array() && sky.size() == 2) {
                if (auto top = reader.Colour(sky[0], path + ".sky[0]")) theme.skyTop = *top;
                if (auto bottom = reader.Colour(sky[1], path + ".sky[1]")) theme.skyBottom = *bottom;
            } else {
                reader.Fail(path + ".sky", "needs two colours, top and bottom");
            }
        }
        reader.ColourInto(entry, "sun", path, theme.sun);
        if (entry.contains("far")) theme.far = ReadLayer(reader, entry["far"], path + ".far");
        if (entry.contains("near")) theme.near = ReadLayer(reader, entry["near"], path + ".near");
        if (entry.contains("ground")) {
            const Json& ground = entry["ground"];
            reader.ColourInto(ground, "fill", path + ".ground", theme.groundFill);
            reader.ColourInto(ground, "top", path + ".ground", theme.groundTop);
            reader.ColourInto(ground, "outline", path + ".ground", theme.groundOutline);
        }
        reader.ColourInto(entry, "water", path, theme.water);
        reader.ColourInto(entry, "prop", path, theme.prop);
        themes.push_back(std::move(theme));
    }
    if (!themes.empty()) themes_ = std::move(themes);
}

void Looks::LoadBikes(const std::filesystem::path& file, std::vector<std::string>& errors) {
    Reader reader(file, errors);
    auto json = reader.Open();
    if (!json) return;
    if (!json->is_object()) {
        reader.Fail("$", "is not an object");
        return;
    }
    if (json->contains("styles") && (*json)["styles"].is_object()) {
        for (const auto& [name, parts] : (*json)["styles"].items())
            styles_[name] = reader.Parts(parts, "$.styles." + name);
    } else {
        reader.Fail("$.styles", "needs an object of frame styles");
    }
    const Json& list = json->contains("bikes") ? (*json)["bikes"] : Json();
    if (!list.is_array() || list.empty()) {
        reader.Fail("$.bikes", "needs a non-empty list of bikes");
        return;
    }
    std::vector<BikeLook> bikes;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const std::string path = "$.bikes[" + std::to_string(i) + "]";
        BikeLook bike;
        if (!entry.is_object()) {
            reader.Fail(path, "is not an object");
            bikes.push_back(bike);
            continue;
        }
        if (entry.contains("name") && entry["name"].is_string()) bike.name = entry["name"].get<std::string>();
        if (entry.contains("number") && entry["number"].is_string())
            bike.number = entry["number"].get<std::string>();
        if (entry.contains("style") && entry["style"].is_string())
            bike.style = entry["style"].get<std::string>();
        if (!styles_.count(bike.style)) reader.Fail(path + ".style", "names no style in $.styles");
        if (entry.contains("colours") && entry["colours"].is_object()) {
            for (const auto& [role, value] : entry["colours"].items())
                if (auto colour = reader.Colour(value, path + ".colours." + role))
                    bike.colours[role] = *colour;
        } else {
            reader.Fail(path + ".colours", "needs an object of role colours");
        }
        bikes.push_back(std::move(bike));
    }
    bikes_ = std::move(bikes);
}

void Looks::LoadRider(const std::filesystem::path& file, std::vector<std::string>& errors) {
    Reader reader(file, errors);
    auto json = reader.Open();
    if (!json) return;
    if (!json->is_object() || !json->contains("rider")) {
        reader.Fail("$.rider", "needs the rider's list of shapes");
        return;
    }
    rider_ = reader.Parts((*json)["rider"], "$.rider");
    if (!json->contains("pieces")) return;
    const Json& pieces = (*json)["pieces"];
    if (!pieces.is_object()) {
        reader.Fail("$.pieces", "is not an object of named pictures");
        return;
    }
    for (const auto& [name, parts] : pieces.items())
        riderPieces_[name] = reader.Parts(parts, "$.pieces." + name);
}

void Looks::LoadSprites(const std::filesystem::path& file, std::vector<std::string>& errors) {
    Reader reader(file, errors);
    auto json = reader.Open();
    if (!json) return;
    if (!json->is_object() || !json->contains("sprites") || !(*json)["sprites"].is_object()) {
        reader.Fail("$.sprites", "needs an object of named pictures");
        return;
    }
    for (const auto& [name, parts] : (*json)["sprites"].items())
        sprites_[name] = reader.Parts(parts, "$.sprites." + name);
    const auto checkTarget = [&](const std::string& sprite, const std::string& path) {
        if (!sprites_.count(sprite)) reader.Fail(path, "names no sprite \"" + sprite + "\"");
    };
    if (json->contains("aliases")) {
        aliases_ = reader.Pairs((*json)["aliases"], "$.aliases");
        for (auto& [word, sprite] : aliases_) {
            word = Lower(word);
            checkTarget(sprite, "$.aliases");
        }
    }
    if (json->contains("kinds")) {
        kindSprites_ = reader.Pairs((*json)["kinds"], "$.kinds");
        for (auto& [word, sprite] : kindSprites_) {
            word = Lower(word);
            checkTarget(sprite, "$.kinds");
        }
    }
    if (json->contains("tags")) {
        const Json& tags = (*json)["tags"];
        if (tags.is_object()) {
            for (const auto& [tag, sprite] : tags.items()) {
                if (!sprite.is_string()) {
                    reader.Fail("$.tags." + tag, "is not a sprite name");
                    continue;
                }
                tagSprites_[tag] = sprite.get<std::string>();
                checkTarget(tagSprites_[tag], "$.tags." + tag);
            }
        } else {
            reader.Fail("$.tags", "is not an object of tag → sprite");
        }
    }
}

}  // namespace app
