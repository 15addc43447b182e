/*
 * Reads the game's looks from four JSON files, then answers lookups on them. ReadLookFile parses a
 * file and hands its root to a callback that fills the maps and lists of Looks; faults gather in
 * the reader and come back as text, so one bad entry does not stop the rest. Load keeps a fixed
 * order of files, since bikes are checked against the outfits already read, and within a file the
 * names come before whatever refers to them. Afterwards the const lookups wrap an index or search
 * by name, and an unknown name gives an empty picture, a grey or null.
 */
#include "app/Looks.h"

#include <algorithm>
#include <cctype>

#include "physics/PolygonCollider2D.h"
#include "services/Log.h"
#include "storage/BoundedFile.h"
#include "storage/Json.h"
#include "storage/JsonReader.h"

namespace app {

namespace {

using engine::Vector2;

// Takes either case, so 'c' and 'C' both give 12; -1 marks a character that is no hex digit, which
// ParseColour tests before it uses the value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Rounds to nearest: the cast cuts off the fraction, so adding 0.5 first turns 127.6 into 128.
// Clamping comes before that, so the largest sum is 255.5, which still cuts to 255 and cannot
// overflow the byte.
uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

using engine::JsonNeed;
using engine::JsonNode;

// Names of styles, roles, sprites and tags are a word or two.
constexpr std::size_t kMaxNameBytes = 100;

/// Reads `file` and hands its root to `read`; every fault goes to `errors` as "file: path: message".
template <class ReadFn>
void ReadLookFile(const std::filesystem::path& file, std::vector<std::string>& errors, ReadFn read) {
    const std::string name = file.string();
    const engine::FileReadResult text = engine::ReadBoundedFile(file, engine::kMaxJsonFileBytes);
    // An unreadable file or bad JSON ends here with one message and `read` is never called, so
    // whatever the caller would have filled keeps its earlier value. "$" stands for the document
    // root, as no member can be named yet.
    if (!text.ok()) {
        errors.push_back(name + ": $: cannot be read: " + text.error);
        return;
    }
    std::string parseError;
    const auto json = engine::ParseJson(text.text, &parseError);
    if (!json) {
        errors.push_back(name + ": $: is not valid JSON: " + parseError);
        return;
    }
    engine::JsonReader reader(*json);
    read(reader.Root());
    // Messages are fetched only after `read` returns, because the nodes report their faults while
    // it runs.
    for (const std::string& message : reader.Messages()) errors.push_back(name + ": " + message);
}

// A value of the wrong type and a string that does not parse end in the same message, so callers
// need only test the result and add no fault of their own.
std::optional<Rgba> Colour(const JsonNode& value) {
    if (value.json().is_string())
        if (auto colour = ParseColour(value.json().get<std::string>())) return colour;
    value.Fail("is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return std::nullopt;
}

// `out` is written only by a colour that parsed; an absent or faulty member leaves the default the
// caller's struct started with.
void ColourInto(const JsonNode& object, const char* key, Rgba& out) {
    if (const auto member = object.Member(key, JsonNeed::Optional))
        if (auto colour = Colour(*member)) out = *colour;
}

/// Member `key` of `object`, a list of at least `minPoints` points.
std::optional<std::vector<Vector2>> Points(const JsonNode& object, const char* key, std::size_t minPoints,
                                           std::size_t maxPoints) {
    const auto list = object.Member(key, JsonNeed::Required);
    if (!list || !list->IsArray(minPoints, maxPoints)) return std::nullopt;
    std::vector<Vector2> points;
    list->Items([&](std::size_t, const JsonNode& item) {
        if (const auto point = item.Point()) points.push_back(*point);
    });
    // An item that is no point was not pushed, so the counts differ and the whole list is refused:
    // four corners with one bad give 3 against 4. Going on with the rest would draw another shape
    // than the file describes.
    if (points.size() != list->json().size()) return std::nullopt;
    return points;
}

/// Member `key` of `object`, a number above 0.
std::optional<float> Positive(const JsonNode& object, const char* key) {
    const auto member = object.Member(key, JsonNeed::Required);
    if (!member) return std::nullopt;
    const auto number = member->Float();
    // Zero and negative numbers are reported here, since they pass as floats but would give a
    // circle or line without size.
    if (number && *number <= 0.0f) member->Fail("must be above 0");
    if (!number || *number <= 0.0f) return std::nullopt;
    return number;
}

/// The outline of `part` from the member that names its shape; false when it is missing or faulty.
bool ReadOutline(const JsonNode& value, LookPart& part) {
    // The shapes are tried in the order poly, circle, line and the first one present decides; a
    // part with both "poly" and "circle" is read as a polygon and its circle is not looked at.
    if (value.json().contains("poly")) {
        part.shape = PartShape::Polygon;
        auto points = Points(value, "poly", 3, std::numeric_limits<std::size_t>::max());
        if (!points) return false;
        part.points = std::move(*points);
        part.triangles = engine::PolygonCollider2D::Triangulate(part.points);
        // Having three good points is not enough: an outline that yields no triangles cannot be
        // filled, so the fault is put on the "poly" member and the part is refused.
        if (part.triangles.empty()) value.Member("poly", JsonNeed::Required)->Fail("is not a simple polygon");
        return !part.triangles.empty();
    }
    if (value.json().contains("circle")) {
        part.shape = PartShape::Circle;
        const bool centred = value.Read("circle", JsonNeed::Required, part.centre);
        // The radius is read even when the centre was faulty, so one load reports both faults; the
        // line branch below does the same with its ends and width.
        const auto radius = Positive(value, "r");
        if (radius) part.radius = *radius;
        return centred && radius;
    }
    if (value.json().contains("line")) {
        part.shape = PartShape::Line;
        auto ends = Points(value, "line", 2, 2);
        const auto width = Positive(value, "w");
        if (!ends || !width) return false;
        part.points = std::move(*ends);
        part.width = *width;
        return true;
    }
    value.Fail("needs one of \"poly\", \"circle\" or \"line\"");
    return false;
}

// Builds one part, or nothing when its outline or fill is faulty. A fill starting with '#' is a
// fixed colour and leaves `role` empty; other text becomes the role, to be coloured by the
// picture's owner, and is not checked against a list of known roles.
std::optional<LookPart> Part(const JsonNode& value) {
    if (!value.IsObject()) return std::nullopt;
    LookPart part;
    if (!ReadOutline(value, part)) return std::nullopt;
    const auto fillNode = value.Member("fill", JsonNeed::Required);
    const auto fill = fillNode ? fillNode->String(kMaxNameBytes) : std::nullopt;
    if (!fill) return std::nullopt;
    if (!fill->empty() && (*fill)[0] == '#') {
        auto colour = Colour(*fillNode);
        if (!colour) return std::nullopt;
        part.colour = *colour;
    } else {
        part.role = *fill;
    }
    // The result is not tested, so a faulty "outline" does not cost the picture this part.
    value.Read("outline", JsonNeed::Optional, part.outline);
    return part;
}

// Faulty parts are dropped and the good ones keep their order, which matters because a picture is
// drawn back to front. A value that is no list gives an empty picture.
Picture Parts(const JsonNode& value) {
    Picture picture;
    if (!value.IsArray()) return picture;
    value.Items([&](std::size_t, const JsonNode& item) {
        if (auto part = Part(item)) picture.push_back(std::move(*part));
    });
    return picture;
}

/// Every member of `value`, an object of named pictures.
void NamedPictures(const JsonNode& value, std::map<std::string, Picture, std::less<>>& out) {
    if (!value.IsObject()) return;
    // Assigning through out[name] replaces a picture of the same name and leaves other entries
    // alone, which lets two files fill one map. A name whose parts were all faulty is still
    // stored, with an empty picture, and so still counts as known when bikes or aliases refer to
    // it.
    value.Members([&](const std::string& name, const JsonNode& parts) { out[name] = Parts(parts); });
}

/// A sprite name that `sprites` holds.
std::optional<std::string> SpriteName(const JsonNode& value,
                                      const std::map<std::string, Picture, std::less<>>& sprites) {
    // Sprites must already be filled when this runs, as a name is good only if the map holds it at
    // that moment.
    auto name = value.String(kMaxNameBytes);
    if (name && !sprites.count(*name)) {
        value.Fail("names no sprite \"" + engine::Excerpt(*name) + "\"");
        return std::nullopt;
    }
    return name;
}

/// A list of [word, sprite] pairs, the words in lower case.
std::vector<std::pair<std::string, std::string>> Pairs(
    const JsonNode& value, const std::map<std::string, Picture, std::less<>>& sprites) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!value.IsArray()) return out;
    value.Items([&](std::size_t, const JsonNode& pair) {
        if (!pair.IsArray(2, 2)) return;
        // Word and sprite are both read before either is tested, so a pair with two faults reports
        // both.
        const auto word = pair.Item(0)->String(kMaxNameBytes);
        const auto sprite = SpriteName(*pair.Item(1), sprites);
        // The list keeps the file's order, and lookups take the first word that fits, so a
        // specific word has to stand before a general one it contains. Words are lowered here
        // because the searched names are lowered too.
        if (word && sprite) out.emplace_back(Lower(*word), *sprite);
    });
    return out;
}

LayerLook ReadLayer(const JsonNode& value) {
    LayerLook layer;
    if (!value.IsObject()) return layer;
    if (const auto shape = value.Member("shape", JsonNeed::Optional)) {
        static constexpr std::string_view kShapes[] = {"mountains", "hills", "dunes",
                                                       "city",      "pines", "mesas"};
        // A shape that is not a string becomes an empty name, which is not in the list, so it gets
        // the same message as an unknown word and the layer keeps its default shape.
        const std::string name = shape->json().is_string() ? shape->json().get<std::string>() : "";
        if (std::find(std::begin(kShapes), std::end(kShapes), name) == std::end(kShapes))
            shape->Fail("is not one of mountains, hills, dunes, city, pines, mesas");
        else
            layer.shape = name;
    }
    ColourInto(value, "fill", layer.fill);
    ColourInto(value, "detail", layer.detail);
    value.Read("base", JsonNeed::Optional, layer.base);
    value.Read("height", JsonNeed::Optional, layer.height);
    value.Read("repeats", JsonNeed::Optional, layer.repeats, 1, 16);
    return layer;
}

// Starts from ThemeLook's defaults and overwrites only what the entry gives correctly, so a theme
// may be partial. A "far" or "near" layer that is present starts from LayerLook's defaults in the
// same way.
ThemeLook ReadTheme(const JsonNode& entry) {
    ThemeLook theme;
    entry.Read("name", JsonNeed::Optional, theme.name, kMaxNameBytes);
    if (const auto sky = entry.Member("sky", JsonNeed::Optional); sky && sky->IsArray(2, 2)) {
        // Each end of the sky stands alone: a bad top colour still lets the bottom one through.
        if (auto top = Colour(*sky->Item(0))) theme.skyTop = *top;
        if (auto bottom = Colour(*sky->Item(1))) theme.skyBottom = *bottom;
    }
    ColourInto(entry, "sun", theme.sun);
    if (const auto far = entry.Member("far", JsonNeed::Optional)) theme.far = ReadLayer(*far);
    if (const auto near = entry.Member("near", JsonNeed::Optional)) theme.near = ReadLayer(*near);
    if (const auto ground = entry.Member("ground", JsonNeed::Optional); ground && ground->IsObject()) {
        ColourInto(*ground, "fill", theme.groundFill);
        ColourInto(*ground, "top", theme.groundTop);
        ColourInto(*ground, "outline", theme.groundOutline);
    }
    ColourInto(entry, "water", theme.water);
    ColourInto(entry, "prop", theme.prop);
    return theme;
}

/// The bike looks of `list`, whose styles and outfits must be among `styles` and `outfits`.
std::vector<BikeLook> BikeList(const JsonNode& list,
                               const std::map<std::string, Picture, std::less<>>& styles,
                               const std::map<std::string, Picture, std::less<>>& outfits) {
    std::vector<BikeLook> bikes;
    list.Items([&](std::size_t, const JsonNode& entry) {
        // The slot is added before the entry is checked, so a faulty entry stays in the list as a
        // plain BikeLook and the bikes after it keep their index. With entry 3 broken, entry 4 is
        // still bike 4.
        BikeLook& bike = bikes.emplace_back();
        if (!entry.IsObject()) return;
        entry.Read("name", JsonNeed::Optional, bike.name, kMaxNameBytes);
        entry.Read("number", JsonNeed::Optional, bike.number, kMaxNameBytes);
        if (const auto style = entry.Member("style", JsonNeed::Required)) {
            // An unknown style is reported and `style` stays empty, but the bike keeps its other
            // members. The outfit below follows the same rule.
            if (const auto name = style->String(kMaxNameBytes); name && !styles.count(*name))
                style->Fail("names no style in $.styles");
            else if (name)
                bike.style = *name;
        }
        if (const auto outfit = entry.Member("outfit", JsonNeed::Optional)) {
            if (const auto name = outfit->String(kMaxNameBytes); name && !outfits.count(*name))
                outfit->Fail("names no outfit in rider.json");
            else if (name)
                bike.outfit = *name;
        }
        if (const auto colours = entry.Member("colours", JsonNeed::Required);
            colours && colours->IsObject()) {
            colours->Members([&](const std::string& role, const JsonNode& value) {
                // A role with a bad colour is left out of the map, so BikeLook::Colour later gives
                // mid grey for it.
                if (auto colour = Colour(value)) bike.colours[role] = *colour;
            });
        }
    });
    return bikes;
}

}  // namespace

std::optional<Rgba> ParseColour(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    uint8_t channels[4] = {0, 0, 0, 255};
    // Each step reads the two digits after position i, skipping the '#'. For "#FF8000" i runs 0,
    // 2, 4 and gives 255, 128, 0; at 6 the test 7 < 7 ends the loop and alpha keeps its preset
    // 255. Nine characters allow one more step, which fills alpha.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

// A channel of 200 with factor 0.6 becomes 120; factors above 1 lighten until Channel stops the
// result at 255.
Rgba Shade(Rgba colour, float factor) {
    return {Channel(colour.r * factor), Channel(colour.g * factor), Channel(colour.b * factor), colour.a};
}

Rgba Tint(Rgba colour, float amount) {
    // Adds the given share of the distance left to 255: 100 with amount 0.5 is 100 + 77.5, rounded
    // to 178. Amount 0 changes nothing and 1 gives white.
    const auto toward = [amount](uint8_t c) { return Channel(c + (255.0f - c) * amount); };
    return {toward(colour.r), toward(colour.g), toward(colour.b), colour.a};
}

// The channels of `by` act as factors, with 1 leaving a channel unchanged: 200 by 0.5 gives 100.
Rgba Multiply(Rgba colour, const engine::Color& by) {
    return {Channel(colour.r * by.r), Channel(colour.g * by.g), Channel(colour.b * by.b),
            Channel(colour.a * by.a)};
}

// Scales 0–1 up to 0–255, so 0.5 becomes 127.5 and rounds to 128; values outside that range are
// clamped.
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
    // The rider first: the bikes name its outfits.
    looks.LoadRider(folder / "rider.json", found);
    // Coming after the rider also means that a part named in both files takes its picture from
    // bikes.json, as both fill parts_.
    looks.LoadBikes(folder / "bikes.json", found);
    looks.LoadSprites(folder / "sprites.json", found);
    for (const std::string& error : found) engine::Log::Error("looks: {}", error);
    // Appends, so messages the caller already had in `errors` stay in front.
    if (errors) errors->insert(errors->end(), found.begin(), found.end());
    return looks;
}

const Looks& Looks::Default() {
    // A function-local static is built once, on the first call, even with several threads, so the
    // returned reference stays good until the program shuts down. No error list is passed; faults
    // show up only in the log.
    static const Looks looks = Load(std::filesystem::path(RIDGERIDER_ASSETS_DIR) / "looks");
    return looks;
}

const ThemeLook& Looks::Theme(int index) const {
    const int count = themeCount();
    // The remainder of a negative number is negative in C++, hence the added count: with 5 themes,
    // -1 gives -1, then 4, the last theme. The count is never 0, because the list starts with one
    // theme and LoadThemes replaces it only with a list that has entries.
    return themes_[static_cast<size_t>(((index % count) + count) % count)];
}

const BikeLook& Looks::Bike(int index) const {
    const int count = bikeCount();
    return bikes_[static_cast<size_t>(((index % count) + count) % count)];
}

const BikeLook& Looks::Opponent(int index) const {
    const int count = opponentCount();
    // Opponents are optional, so the list can be empty, and a remainder by 0 would be undefined.
    if (count == 0) return bikes_.front();
    return opponents_[static_cast<size_t>(((index % count) + count) % count)];
}

const Picture& Looks::BikeStyle(std::string_view style) const {
    // Static, because the caller gets a reference that must outlive this call; the other picture
    // lookups by name do likewise.
    static const Picture kNone;
    auto it = styles_.find(style);
    return it != styles_.end() ? it->second : kNone;
}

const Picture& Looks::RiderPiece(std::string_view piece) const {
    static const Picture kNone;
    auto it = riderPieces_.find(piece);
    return it != riderPieces_.end() ? it->second : kNone;
}

const Picture& Looks::Part(std::string_view part) const {
    static const Picture kNone;
    auto it = parts_.find(part);
    return it != parts_.end() ? it->second : kNone;
}

const Picture& Looks::Outfit(std::string_view outfit) const {
    static const Picture kNone;
    auto it = outfits_.find(outfit);
    return it != outfits_.end() ? it->second : kNone;
}

// The exact name is tried first and minds case; only then is the lowered name searched for alias
// words, in file order. The pointer leads into this object's map, so it must not be kept longer
// than the Looks it came from.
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

// The tag wins over the name and must match exactly. Without a tagged sprite the lowered name is
// searched for kind words, so "Crate (3)" fits the word "crate". The aliases used by Sprite play
// no part here.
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
    ReadLookFile(file, errors, [&](const JsonNode& root) {
        if (!root.IsObject()) return;
        const auto list = root.Member("themes", JsonNeed::Required);
        if (!list || !list->IsArray(1)) return;
        std::vector<ThemeLook> themes;
        list->Items([&](std::size_t, const JsonNode& entry) {
            // Unlike a bike, an entry that is no object is skipped, so the themes after it move
            // down one index.
            if (entry.IsObject()) themes.push_back(ReadTheme(entry));
        });
        if (!themes.empty()) themes_ = std::move(themes);
    });
}

void Looks::LoadBikes(const std::filesystem::path& file, std::vector<std::string>& errors) {
    ReadLookFile(file, errors, [&](const JsonNode& root) {
        if (!root.IsObject()) return;
        // Styles have to be in place before the bike lists are read, because BikeList refuses a
        // style that is not yet in the map.
        if (const auto styles = root.Member("styles", JsonNeed::Required)) NamedPictures(*styles, styles_);
        if (const auto parts = root.Member("parts", JsonNeed::Optional)) NamedPictures(*parts, parts_);
        const auto list = root.Member("bikes", JsonNeed::Required);
        // A missing or empty list leaves the one built-in bike, so Bike and Opponent always have
        // an entry to return.
        if (list && list->IsArray(1)) bikes_ = BikeList(*list, styles_, outfits_);
        if (const auto opponents = root.Member("opponents", JsonNeed::Optional);
            opponents && opponents->IsArray(1))
            opponents_ = BikeList(*opponents, styles_, outfits_);
    });
}

void Looks::LoadRider(const std::filesystem::path& file, std::vector<std::string>& errors) {
    ReadLookFile(file, errors, [&](const JsonNode& root) {
        if (!root.IsObject()) return;
        if (const auto rider = root.Member("rider", JsonNeed::Required)) rider_ = Parts(*rider);
        if (const auto pieces = root.Member("pieces", JsonNeed::Optional))
            NamedPictures(*pieces, riderPieces_);
        if (const auto outfits = root.Member("outfits", JsonNeed::Optional))
            NamedPictures(*outfits, outfits_);
        if (const auto parts = root.Member("parts", JsonNeed::Optional)) NamedPictures(*parts, parts_);
    });
}

void Looks::LoadSprites(const std::filesystem::path& file, std::vector<std::string>& errors) {
    ReadLookFile(file, errors, [&](const JsonNode& root) {
        if (!root.IsObject()) return;
        const auto sprites = root.Member("sprites", JsonNeed::Required);
        if (!sprites || !sprites->IsObject()) return;
        // Aliases, kinds and tags are checked against this map, so it is filled first; without a
        // valid "sprites" object none of them are read.
        NamedPictures(*sprites, sprites_);
        if (const auto aliases = root.Member("aliases", JsonNeed::Optional))
            aliases_ = Pairs(*aliases, sprites_);
        if (const auto kinds = root.Member("kinds", JsonNeed::Optional))
            kindSprites_ = Pairs(*kinds, sprites_);
        const auto tags = root.Member("tags", JsonNeed::Optional);
        if (!tags || !tags->IsObject()) return;
        tags->Members([&](const std::string& tag, const JsonNode& value) {
            if (auto sprite = SpriteName(value, sprites_)) tagSprites_[tag] = std::move(*sprite);
        });
    });
}

}  // namespace app
