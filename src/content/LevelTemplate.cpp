/*
 * Reads a level's JSON into a LevelTemplate, checks its values and writes a template back out as
 * JSON. Loading runs in stages, and errors in one stop the next: text to JSON, JSON to model
 * through the Read functions, then Validator over the finished model; the level is handed out when
 * no stage has left an error. The last two stages collect their problems with the path of each
 * instead of stopping at the first. Validator gathers the ids of zones and props before it
 * resolves the references between them, so that order must hold. Writing goes the other way:
 * ToJson builds an ordered tree and Pretty lays it out as text.
 */
#include "content/LevelTemplate.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <span>

#include <spdlog/fmt/fmt.h>

#include "services/Log.h"
#include "state/LevelKinds.h"
#include "state/Tags.h"
#include "storage/BoundedFile.h"
#include "storage/JsonReader.h"

namespace content {

namespace {

using engine::Json;
using engine::JsonNeed;
using engine::JsonNode;
using engine::OrderedJson;
using engine::Vector2;

// Tags the loader gives the gates and the finish from their own fields.
constexpr std::string_view kReservedTags[] = {Tags::Checkpoint, Tags::Finish};
// Surfaces the bike drives on or crashes into.
constexpr std::string_view kTerrainTags[] = {Tags::Ground, Tags::GroundProp, Tags::Water,
                                             Tags::playerCollide};
// Surfaces a spawn point may rest on.
constexpr std::string_view kSolidTags[] = {Tags::Ground, Tags::GroundProp};

constexpr float kMaxShapeSize = 1000.0f;   // box side or circle radius (units)
constexpr float kMinPointSpacing = 0.01f;  // Box2D merges chain points closer than its slop
// Applies to one chain, not to the whole terrain; a level may hold several chains of this length.
constexpr size_t kMaxChainPoints = 20000;
constexpr int kMaxParamDepth = 8;  // params are flat settings: a number, a pair
constexpr int kMaxBackgroundIndex = 15;
constexpr float kLengthTolerance = 1.0f;    // units between "length" and finish x − start x
constexpr float kSurfaceTolerance = 0.05f;  // a point this far under a surface still stands on it

bool Contains(std::span<const std::string_view> list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Paths of the validator's messages, in the reader's form.
std::string Key(const std::string& base, std::string_view key) {
    return engine::JsonMemberPath(base, key);
}
std::string At(const std::string& base, size_t index) {
    return engine::JsonItemPath(base, index);
}

// ---------------------------------------------------------------------------------------------
// Reading: the shape of the JSON (types, required and unknown fields) into the model.

// Names and tags are checked by value once read (against the tag lists, the name's length), where
// the message can quote them.
constexpr std::size_t kAnyLength = engine::kMaxJsonFileBytes;

// Sizes the list before reading, so a point that cannot be read keeps a default value at its own
// index and the later ones stay in step with the file. The callers here ignore the result: whether
// the template is usable is decided by the reader's error list at the end.
bool ReadPoints(const JsonNode& object, std::string_view key, std::vector<Vector2>& out) {
    const auto list = object.Member(key, JsonNeed::Required);
    if (!list || !list->IsArray()) return false;
    out.resize(list->json().size());
    list->Items([&](size_t i, const JsonNode& item) {
        if (const auto point = item.Point()) out[i] = *point;
    });
    return true;
}

// "shape" with its "size", "radius" or "points"; the fields of the other shapes are refused.
void ReadShape(const JsonNode& object, const std::string& shapeName, LevelShape& out) {
    // Ties a shape's name to its enum value and to the one field that gives its dimensions. A new
    // shape needs a row here and a case in the switch below, in Validator::Shape and in PutShape.
    struct Entry {
        std::string_view name;
        ShapeType type;
        std::string_view field;
    };
    static constexpr std::array<Entry, 3> kShapes = {{{"box", ShapeType::Box, "size"},
                                                      {"circle", ShapeType::Circle, "radius"},
                                                      {"polygon", ShapeType::Polygon, "points"}}};
    const auto entry =
        std::find_if(kShapes.begin(), kShapes.end(), [&](const Entry& e) { return e.name == shapeName; });
    if (entry == kShapes.end()) {
        // Fetches the member again so the message carries its path. The result can be dereferenced
        // unchecked because both callers come here after reading shapeName from this same member.
        object.Member("shape", JsonNeed::Required)
            ->Fail(fmt::format("unknown shape \"{}\" (box, circle or polygon)", engine::Excerpt(shapeName)));
        return;
    }
    out.type = entry->type;
    // A circle that also has a "size" gets "not used by a circle shape" on that "size". The
    // callers accept the fields of all three shapes in their own field lists, so this loop is what
    // tells them apart.
    for (const Entry& other : kShapes) {
        if (other.field == entry->field) continue;
        if (const auto unused = object.Member(other.field, JsonNeed::Optional))
            unused->Fail(fmt::format("not used by a {} shape", shapeName));
    }
    // The dimension field is required once the shape is named, so a box without "size" is an error
    // and does not fall back to whatever LevelShape starts with.
    switch (out.type) {
        case ShapeType::Box:
            object.Read("size", JsonNeed::Required, out.size);
            break;
        case ShapeType::Circle:
            object.Read("radius", JsonNeed::Required, out.radius);
            break;
        case ShapeType::Polygon:
            ReadPoints(object, "points", out.points);
            break;
    }
}

// Takes the object over as raw JSON, with no look at its members: which ones are expected depends
// on the kind, and Validator deals with them later. When "params" is absent or not an object, the
// output stays as it was.
void ReadParams(const JsonNode& object, Json& out) {
    const auto params = object.Member("params", JsonNeed::Optional);
    if (params && params->IsObject()) out = params->json();
}

TerrainChain ReadChain(const JsonNode& node) {
    TerrainChain chain;
    // A node that is not an object, or has a field outside this list, gives back a default chain.
    // ReadList still appends it, which does no harm because a template with reader errors is not
    // returned.
    if (!node.IsObjectOf({"tag", "points", "closed"})) return chain;
    // Any string is accepted here; Validator::Chains compares it with the tag lists.
    node.Read("tag", JsonNeed::Optional, chain.tag, kAnyLength);
    ReadPoints(node, "points", chain.points);
    node.Read("closed", JsonNeed::Optional, chain.closed);
    return chain;
}

// A gate must state its position and both respawn points; "size" and "last" keep the defaults of
// CheckpointGate when left out. That exactly one gate is last is a rule across gates, so it waits
// for Validator::Gates.
CheckpointGate ReadGate(const JsonNode& node) {
    CheckpointGate gate;
    if (!node.IsObjectOf({"position", "size", "playerRespawn", "opponentRespawn", "last"})) return gate;
    node.Read("position", JsonNeed::Required, gate.position);
    node.Read("size", JsonNeed::Optional, gate.size);
    node.Read("playerRespawn", JsonNeed::Required, gate.playerRespawn);
    node.Read("opponentRespawn", JsonNeed::Required, gate.opponentRespawn);
    node.Read("last", JsonNeed::Optional, gate.last);
    return gate;
}

LevelZone ReadZone(const JsonNode& node) {
    LevelZone zone;
    if (!node.IsObjectOf(
            {"id", "tag", "kind", "shape", "size", "radius", "points", "position", "rotation", "params"}))
        return zone;
    node.Read("id", JsonNeed::Optional, zone.id, kAnyLength);
    node.Read("tag", JsonNeed::Required, zone.tag, kAnyLength);
    node.Read("kind", JsonNeed::Optional, zone.kind, kAnyLength);
    std::string shapeName;
    // Dimensions are read after the shape's name is known, since the name decides which of "size",
    // "radius" and "points" is wanted and which are refused.
    if (node.Read("shape", JsonNeed::Required, shapeName, kAnyLength)) ReadShape(node, shapeName, zone.shape);
    node.Read("position", JsonNeed::Required, zone.position);
    node.Read("rotation", JsonNeed::Optional, zone.rotation);
    ReadParams(node, zone.params);
    return zone;
}

LevelProp ReadProp(const JsonNode& node) {
    LevelProp prop;
    if (!node.IsObjectOf({"id", "kind", "tag", "shape", "size", "radius", "points", "trigger", "position",
                          "rotation", "params"}))
        return prop;
    node.Read("id", JsonNeed::Optional, prop.id, kAnyLength);
    node.Read("kind", JsonNeed::Required, prop.kind, kAnyLength);
    node.Read("tag", JsonNeed::Optional, prop.tag, kAnyLength);
    std::string shapeName;
    // A prop may have no collider at all, unlike a zone, whose shape is required. hasShape records
    // the difference, and both Validator::Props and ToJson consult it before touching prop.shape.
    if (node.Read("shape", JsonNeed::Optional, shapeName, kAnyLength)) {
        prop.hasShape = true;
        ReadShape(node, shapeName, prop.shape);
    } else {
        // Collider fields mean nothing without a shape, so a prop with just "radius": 2 is refused
        // with a message on "radius" instead of quietly ending up without a collider.
        for (std::string_view field : {"size", "radius", "points", "trigger"})
            if (const auto orphan = node.Member(field, JsonNeed::Optional)) orphan->Fail("needs a \"shape\"");
    }
    node.Read("trigger", JsonNeed::Optional, prop.trigger);
    node.Read("position", JsonNeed::Required, prop.position);
    node.Read("rotation", JsonNeed::Optional, prop.rotation);
    ReadParams(node, prop.params);
    return prop;
}

/// Member `key` of `root`, a list, each item read with `read` into `out`.
template <class T, class ReadItem>
void ReadList(const JsonNode& root, std::string_view key, JsonNeed need, std::vector<T>& out, ReadItem read) {
    const auto list = root.Member(key, need);
    if (!list || !list->IsArray()) return;
    // One entry is appended per list item, readable or not, and reading goes on after a bad one,
    // so a single load reports the problems of all items.
    list->Items([&](size_t, const JsonNode& item) { out.push_back(read(item)); });
}

void ReadTemplate(const JsonNode& root, LevelTemplate& level) {
    if (!root.IsObjectOf({"format", "name", "length", "timeLimit", "background", "start", "terrain",
                          "checkpoints", "finish", "zones", "props"}))
        return;
    // If "format" is missing or has the wrong type, Read fails and the comparison is skipped, so
    // the 0 is not reported as an unsupported version on top. An unsupported version is recorded
    // but the rest is still read, so other errors may follow it in the list.
    int32_t format = 0;
    if (root.Read("format", JsonNeed::Required, format) && format != kLevelFormatVersion)
        root.Member("format", JsonNeed::Required)
            ->Fail(
                fmt::format("format {} is not supported (this build reads {})", format, kLevelFormatVersion));
    root.Read("name", JsonNeed::Optional, level.name, kAnyLength);
    root.Read("length", JsonNeed::Required, level.length);
    root.Read("timeLimit", JsonNeed::Required, level.timeLimit);
    // Far and near are read only when the object itself is well-formed; otherwise the messages
    // would pile up on fields of something that is not a background.
    if (const auto background = root.Member("background", JsonNeed::Required);
        background && background->IsObjectOf({"far", "near"})) {
        background->Read("far", JsonNeed::Required, level.background.far);
        background->Read("near", JsonNeed::Required, level.background.near);
    }
    root.Read("start", JsonNeed::Required, level.start);
    // Terrain has to be present, and Validator::Chains further demands at least one chain.
    // Checkpoints, zones and props may be left out, which means the same as an empty list.
    ReadList(root, "terrain", JsonNeed::Required, level.terrain, ReadChain);
    ReadList(root, "checkpoints", JsonNeed::Optional, level.checkpoints, ReadGate);
    if (const auto finish = root.Member("finish", JsonNeed::Required);
        finish && finish->IsObjectOf({"position", "size"})) {
        finish->Read("position", JsonNeed::Required, level.finish.position);
        finish->Read("size", JsonNeed::Optional, level.finish.size);
    }
    ReadList(root, "zones", JsonNeed::Optional, level.zones, ReadZone);
    ReadList(root, "props", JsonNeed::Optional, level.props, ReadProp);
}

// ---------------------------------------------------------------------------------------------
// Validation: the values of a well-formed template.

class Validator final {
public:
    // Keeps a reference to the level, and kinds_ holds views into its strings, so the level must
    // outlive the validator and stay unchanged while Run works.
    Validator(const LevelTemplate& level, std::string_view file) : level_(level), file_(file) {}

    // Good for one run per object: the errors are moved out at the end and kinds_ stays filled, so
    // a second run would report the ids as used twice.
    std::vector<LevelError> Run() {
        const LevelTemplate& l = level_;
        if (l.name.size() > 200) Fail("$.name", "longer than 200 characters");
        // Finite has already reported a NaN or huge value, and the && keeps the same number from
        // getting a second message.
        if (Finite(l.length, "$.length") && !(l.length > 0.0f))
            Fail("$.length", fmt::format("must be above 0, got {}", l.length));
        if (Finite(l.timeLimit, "$.timeLimit") &&
            (l.timeLimit < kMinTimeLimit || l.timeLimit > kMaxTimeLimit))
            Fail("$.timeLimit", fmt::format("must be between {} and {} seconds, got {}", kMinTimeLimit,
                                            kMaxTimeLimit, l.timeLimit));
        BackgroundIndex(l.background.far, "$.background.far");
        BackgroundIndex(l.background.near, "$.background.near");
        Chains();
        // The two flags stop later checks from comparing against broken coordinates. With a NaN
        // start, the span, the length and the gate range would all yield errors that say nothing
        // new.
        const bool startOk = Point(l.start, "$.start");
        const bool finishOk = Point(l.finish.position, "$.finish.position");
        Size(l.finish.size, "$.finish.size");
        if (startOk) GroundBelow(l.start, kMaxSpawnDrop, "$.start", "the start");
        if (finishOk) GroundBelow(l.finish.position, kMaxFinishDrop, "$.finish.position", "the finish");
        if (startOk && finishOk) {
            // The declared length has to agree with the layout along x. With the start at x = 10
            // and the finish at x = 260 the span is 250, so a length of 249.5 passes and 248
            // fails. A finish at or left of the start is reported once, without the length
            // message.
            const float span = l.finish.position.x - l.start.x;
            if (!(span > 0.0f))
                Fail("$.finish.position", "must lie to the right of the start");
            else if (std::isfinite(l.length) && std::fabs(span - l.length) > kLengthTolerance)
                Fail("$.length",
                     fmt::format("is {} but the finish lies {} right of the start", l.length, span));
        }
        Gates(startOk && finishOk);
        Zones();
        Props();
        // Has to come after Zones and Props, whose Id calls fill kinds_. Run earlier, it would
        // report valid references as naming no object; run last, it also lets an object refer to
        // one that appears later in the file.
        References();
        return std::move(errors_);
    }

private:
    // Records the problem and returns, so checking goes on. Callers that cannot continue with a
    // bad value must leave or skip by themselves.
    void Fail(std::string path, std::string message) {
        errors_.push_back({file_, std::move(path), std::move(message)});
    }

    // The bound is strict: a value equal to kLevelCoordinateLimit is refused. Besides coordinates
    // it guards the length and the time limit, which get their own range checks afterwards.
    bool Finite(float v, const std::string& path) {
        if (std::isfinite(v) && std::fabs(v) < kLevelCoordinateLimit) return true;
        Fail(path, fmt::format("must be a finite number within ±{}, got {}", kLevelCoordinateLimit, v));
        return false;
    }
    bool Point(Vector2 p, const std::string& path) {
        bool good = Finite(p.x, At(path, 0));
        // The call stands left of && so that y is tested even when x has failed; swapped, a point
        // with two bad coordinates would report just the first.
        return Finite(p.y, At(path, 1)) && good;
    }
    // The limit itself is allowed, zero is not. The isfinite test comes first to catch NaN and
    // infinity by name, although the comparisons would also turn them down.
    bool Positive(float v, float limit, const std::string& path) {
        if (std::isfinite(v) && v > 0.0f && v <= limit) return true;
        Fail(path, fmt::format("must be above 0 and at most {}, got {}", limit, v));
        return false;
    }
    void Size(Vector2 size, const std::string& path) {
        Positive(size.x, kMaxShapeSize, At(path, 0));
        Positive(size.y, kMaxShapeSize, At(path, 1));
    }
    void Rotation(float degrees, const std::string& path) {
        if (!std::isfinite(degrees) || std::fabs(degrees) > 360.0f)
            Fail(path, fmt::format("must be between -360 and 360 degrees, got {}", degrees));
    }
    void BackgroundIndex(int index, const std::string& path) {
        if (index < 0 || index > kMaxBackgroundIndex)
            Fail(path, fmt::format("must be between 0 and {}, got {}", kMaxBackgroundIndex, index));
    }
    // Unknown text is quoted through Excerpt because it comes from the file at almost any length;
    // a tag that matched one of the lists is a known short name and is printed whole.
    void ObjectTag(const std::string& tag, const std::string& path) {
        if (!Contains(Tags::Level, tag))
            Fail(path, fmt::format("unknown tag \"{}\"", engine::Excerpt(tag)));
        else if (Contains(kReservedTags, tag))
            Fail(path,
                 fmt::format("tag \"{}\" is reserved (gates and the finish have their own fields)", tag));
    }

    void Chains() {
        if (level_.terrain.empty()) Fail("$.terrain", "needs at least one chain");
        for (size_t i = 0; i < level_.terrain.size(); ++i) {
            const TerrainChain& chain = level_.terrain[i];
            const std::string at = At("$.terrain", i);
            // Two tests give two messages: a tag the game does not know at all, and one it knows
            // but that does not belong on terrain, where the advice is to use a zone. The surface
            // list already shuts out the reserved gate and finish tags, so there is no separate
            // test for them.
            if (!Contains(Tags::Level, chain.tag))
                Fail(Key(at, "tag"), fmt::format("unknown tag \"{}\"", engine::Excerpt(chain.tag)));
            else if (!Contains(kTerrainTags, chain.tag))
                Fail(Key(at, "tag"), fmt::format("\"{}\" is not a surface tag (Ground, GroundProp, Water, "
                                                 "playerCollide); make it a zone",
                                                 chain.tag));
            // A closed chain needs a third point: with two, the closing edge would run straight
            // back over the first one.
            const size_t minimum = chain.closed ? 3 : 2;
            const std::string points = Key(at, "points");
            if (chain.points.size() < minimum) {
                Fail(points, fmt::format("needs at least {} points, got {}", minimum, chain.points.size()));
                // Skipping is necessary, not just tidy: for an empty open chain size() - 1 below
                // would wrap round to a huge unsigned number, and the modulo would divide by zero.
                continue;
            }
            if (chain.points.size() > kMaxChainPoints)
                Fail(points, fmt::format("has {} points, at most {}", chain.points.size(), kMaxChainPoints));
            // Every point of the chain is tested so that each bad one gets its own message, then
            // the spacing test is skipped, as distances to a non-finite point mean nothing.
            bool finite = true;
            for (size_t p = 0; p < chain.points.size(); ++p)
                finite = Point(chain.points[p], At(points, p)) && finite;
            if (!finite) continue;
            // An open chain of 4 points has 3 edges. A closed one has 4, the last going from point
            // 3 to point (3 + 1) % 4 = 0, so a closing point that repeats the first is caught here
            // and reported at index 0.
            const size_t edges = chain.closed ? chain.points.size() : chain.points.size() - 1;
            for (size_t e = 0; e < edges; ++e) {
                const Vector2 a = chain.points[e], b = chain.points[(e + 1) % chain.points.size()];
                if (Vector2::Distance(a, b) < kMinPointSpacing)
                    Fail(At(points, (e + 1) % chain.points.size()),
                         fmt::format("closer than {} to the point before it", kMinPointSpacing));
            }
        }
    }

    // The nearest solid surface below `p` must lie at most `maxDrop` under it.
    void GroundBelow(Vector2 p, float maxDrop, const std::string& path, std::string_view what) {
        // Infinity stands for no surface found. It fails the comparison with maxDrop at the end
        // and also selects the "no ground below" message there.
        float best = std::numeric_limits<float>::infinity();
        for (const TerrainChain& chain : level_.terrain) {
            // Water and playerCollide chains do not count as something to stand on. Chains already
            // judged too short can still get here, because errors do not stop the run, and the
            // size test keeps n - 1 from wrapping for them.
            if (!Contains(kSolidTags, chain.tag) || chain.points.size() < 2) continue;
            const size_t n = chain.points.size();
            const size_t edges = chain.closed ? n : n - 1;
            for (size_t e = 0; e < edges; ++e) {
                const Vector2 a = chain.points[e], b = chain.points[(e + 1) % n];
                // A vertical edge has no single height at p.x and would make the interpolation
                // below divide by zero. The ends of the other edges count as part of them, so a
                // point exactly above a joint is covered.
                if (a.x == b.x || p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x)) continue;
                // Height of the edge at p.x by linear interpolation. With a = (0, 0), b = (10, 5)
                // and p = (4, 6), y is 0 + 5 * 4 / 10 = 2 and the drop is 4.
                const float y = a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x);
                const float drop = p.y - y;
                // Surfaces above the point are ignored, so a tunnel's roof is not taken for its
                // floor. A drop of -0.03 is within the tolerance and counts; -0.2 does not. The
                // smallest accepted drop wins, whichever chain it belongs to.
                if (drop >= -kSurfaceTolerance) best = std::min(best, drop);
            }
        }
        if (!(best <= maxDrop))
            Fail(path, std::isfinite(best)
                           ? fmt::format("no ground within {} units below {} (nearest is {} below)", maxDrop,
                                         what, best)
                           : fmt::format("no ground below {}", what));
    }

    // spanKnown is false when the start or the finish has bad coordinates; the gates' own values
    // are still checked, but not their place between the two.
    void Gates(bool spanKnown) {
        const std::string path = "$.checkpoints";
        // Path of the first gate marked last, and at the same time the flag that there was one: a
        // path is never empty, so an empty string means none so far.
        std::string firstLast;
        for (size_t i = 0; i < level_.checkpoints.size(); ++i) {
            const CheckpointGate& gate = level_.checkpoints[i];
            const std::string at = At(path, i);
            // Point is evaluated first, so bad coordinates are reported whether or not the span is
            // known. Both ends are excluded: a gate exactly at the start's or the finish's x is
            // refused.
            if (Point(gate.position, Key(at, "position")) && spanKnown &&
                (gate.position.x <= level_.start.x || gate.position.x >= level_.finish.position.x))
                Fail(Key(at, "position"), "must lie between the start and the finish");
            Size(gate.size, Key(at, "size"));
            // A respawn point has to rest above solid ground just like the start, with the same
            // kMaxSpawnDrop. It is skipped when its coordinates are bad, as there is no place to
            // look below.
            if (Point(gate.playerRespawn, Key(at, "playerRespawn")))
                GroundBelow(gate.playerRespawn, kMaxSpawnDrop, Key(at, "playerRespawn"), "the respawn point");
            if (Point(gate.opponentRespawn, Key(at, "opponentRespawn")))
                GroundBelow(gate.opponentRespawn, kMaxSpawnDrop, Key(at, "opponentRespawn"),
                            "the respawn point");
            if (!gate.last) continue;
            if (firstLast.empty())
                firstLast = at;
            else
                Fail(Key(at, "last"),
                     fmt::format("a second gate is marked last (the first is {})", firstLast));
        }
        // A level without gates is valid; the demand for a last one applies once there is at least
        // one gate.
        if (!level_.checkpoints.empty() && firstLast.empty())
            Fail(path, "no gate is marked last (exactly one must be)");
    }

    // Looks only at the field the shape's type uses. The others hold nothing from the file,
    // because ReadShape refuses them.
    void Shape(const LevelShape& shape, const std::string& at) {
        switch (shape.type) {
            case ShapeType::Box:
                Size(shape.size, Key(at, "size"));
                break;
            case ShapeType::Circle:
                Positive(shape.radius, kMaxShapeSize, Key(at, "radius"));
                break;
            case ShapeType::Polygon:
                Polygon(shape.points, Key(at, "points"));
                break;
        }
    }

    void Polygon(const std::vector<Vector2>& points, const std::string& path) {
        // Eight is also the number of vertices Box2D allows a polygon by default. Leaving here
        // keeps the modulo arithmetic below away from an empty list.
        if (points.size() < 3 || points.size() > 8) {
            Fail(path, fmt::format("a polygon needs 3 to 8 points, got {}", points.size()));
            return;
        }
        bool finite = true;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector2 p = points[i];
            // Corners are offsets from the object's position, so they are held to the shape size
            // and not to the level's coordinate limit.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > kMaxShapeSize ||
                std::fabs(p.y) > kMaxShapeSize) {
                Fail(At(path, i), fmt::format("corner must lie within ±{} of the position", kMaxShapeSize));
                finite = false;
            }
        }
        if (!finite) return;
        // Shoelace sum: twice the signed area, positive for counterclockwise corners. For (0, 0),
        // (2, 0), (2, 1), (0, 1) the terms are 0, 2, 2 and 0, so the sum is 4 and the area 2.
        // Doubles keep precision where large products nearly cancel.
        double area = 0.0;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector2 a = points[i], b = points[(i + 1) % points.size()];
            area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
        // Comes before the corner test, which relies on the sign of the sum; for corners on one
        // line that sign would be rounding noise or zero.
        if (std::fabs(area) * 0.5 < 0.01) {
            Fail(path, "polygon has no area");
            return;
        }
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector2 a = points[i], b = points[(i + 1) % points.size()],
                          c = points[(i + 2) % points.size()];
            // Cross product of the edges a-b and b-c: positive for a left turn, negative for a
            // right one. Multiplying by the area compares the two signs, so either winding is
            // accepted. A zero turn is refused too: in (0, 0), (1, 0), (2, 0), (1, 1) the corner
            // at (1, 0) lies on a straight edge.
            const double turn =
                static_cast<double>(b.x - a.x) * (c.y - b.y) - static_cast<double>(b.y - a.y) * (c.x - b.x);
            if (turn * area <= 0.0) {
                Fail(path, "polygon must be convex");
                return;
            }
        }
    }

    // Numbers inside params must be sane too: the components read them as floats.
    void ParamNumbers(const Json& value, const std::string& path, int depth = 0) {
        // Walks the whole params tree. Strings, booleans and nulls match no branch and pass, since
        // their meaning depends on the kind.
        if (value.is_number()) {
            const double v = value.get<double>();
            if (!std::isfinite(v) || std::fabs(v) >= kLevelCoordinateLimit)
                Fail(path,
                     fmt::format("must be a finite number within ±{}, got {}", kLevelCoordinateLimit, v));
        } else if (value.is_structured() && depth >= kMaxParamDepth) {
            // The params object itself is depth 0, a pair inside it depth 1 and the pair's numbers
            // depth 2. Containers are entered down to depth 7; one at depth 8 is reported and not
            // entered, which also bounds the recursion.
            Fail(path, fmt::format("nested deeper than {} levels", kMaxParamDepth));
        } else if (value.is_object()) {
            for (const auto& [key, member] : value.items()) ParamNumbers(member, Key(path, key), depth + 1);
        } else if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) ParamNumbers(value[i], At(path, i), depth + 1);
        }
    }

    // The camera rig takes the zoom as a whole orthographic size (0 or less shows nothing of the
    // world) and the offset as a pair; a value of another type would not even convert.
    void CameraFraming(const Json& params, const std::string& path) {
        if (const auto zoom = params.find("zoom"); zoom != params.end()) {
            // A number written as 5.0 counts as whole, while 5.5 does not. The type test must come
            // first, because get<double>() throws on a string, and the || in the next condition
            // protects its own conversion the same way.
            const bool whole = zoom->is_number() && std::isfinite(zoom->get<double>()) &&
                               zoom->get<double>() == std::floor(zoom->get<double>());
            if (!whole || zoom->get<double>() < 1.0)
                Fail(Key(path, "zoom"), fmt::format("must be a whole number of at least 1, got {}",
                                                    engine::Excerpt(zoom->dump())));
        }
        if (const auto offset = params.find("offset"); offset != params.end()) {
            // Type and size are tested before the elements are indexed. The range of the two
            // numbers is not repeated here, as ParamNumbers has been through them already.
            if (!offset->is_array() || offset->size() != 2 || !(*offset)[0].is_number() ||
                !(*offset)[1].is_number())
                Fail(Key(path, "offset"), "must be a point [x, y]");
        }
    }

    void Zones() {
        for (size_t i = 0; i < level_.zones.size(); ++i) {
            const LevelZone& zone = level_.zones[i];
            const std::string at = At("$.zones", i);
            // The kind goes into the id table even if it turns out to be unknown below, so a
            // reference to this zone is still judged by what the file says.
            Id(zone.id, zone.kind, Key(at, "id"));
            ObjectTag(zone.tag, Key(at, "tag"));
            // A zone may do without a kind and is then known by its tag. Props get no such
            // exemption in their own check.
            if (!zone.kind.empty() && !Contains(ZoneKinds::All, zone.kind))
                Fail(Key(at, "kind"), fmt::format("unknown zone kind \"{}\"", engine::Excerpt(zone.kind)));
            Shape(zone.shape, at);
            Point(zone.position, Key(at, "position"));
            Rotation(zone.rotation, Key(at, "rotation"));
            ParamNumbers(zone.params, Key(at, "params"));
            if (zone.kind == ZoneKinds::CameraZoomAndOffset && zone.params.is_object())
                CameraFraming(zone.params, Key(at, "params"));
        }
    }

    void Props() {
        for (size_t i = 0; i < level_.props.size(); ++i) {
            const LevelProp& prop = level_.props[i];
            const std::string at = At("$.props", i);
            Id(prop.id, prop.kind, Key(at, "id"));
            if (!Contains(PropKinds::All, prop.kind))
                Fail(Key(at, "kind"), fmt::format("unknown prop kind \"{}\"", engine::Excerpt(prop.kind)));
            ObjectTag(prop.tag, Key(at, "tag"));
            if (prop.hasShape) Shape(prop.shape, at);
            Point(prop.position, Key(at, "position"));
            Rotation(prop.rotation, Key(at, "rotation"));
            ParamNumbers(prop.params, Key(at, "params"));
        }
    }

    // Ids name objects for other objects' params; each must be well-formed and name one object.
    void Id(const std::string& id, std::string_view kind, const std::string& path) {
        // An empty id means the object has none. Such objects are not entered in kinds_, so many
        // of them can exist without clashing.
        if (id.empty()) return;
        // A malformed id is reported and not entered in kinds_, so references to it are reported
        // as well. For a well-formed one, emplace both registers it and detects a repeat; the
        // first object keeps the entry.
        const bool wellFormed =
            id.size() <= kMaxLevelIdLength && std::all_of(id.begin(), id.end(), [](char c) {
                // The cast matters: isalnum is undefined for negative values, which a plain char
                // can hold for bytes outside ASCII.
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
            });
        if (!wellFormed) {
            Fail(path, fmt::format("\"{}\" is not an id (1 to {} letters, digits, _ or -)",
                                   engine::Excerpt(id), kMaxLevelIdLength));
        } else if (!kinds_.emplace(id, kind).second) {
            Fail(path, fmt::format("id \"{}\" is used twice", id));
        }
    }

    // One id a reference param holds: it must name an object of the kind the param wants.
    void Target(const Json& value, const LevelReferences::Reference& reference, const std::string& path) {
        // Params arrive as raw JSON, so the type has to be tested before get<std::string>(), which
        // throws on anything but a string.
        if (!value.is_string()) {
            Fail(path, "must be the id of an object");
            return;
        }
        const std::string id = value.get<std::string>();
        // Three ways out: an id that is not in the table, an id of the wrong kind, and a match. An
        // empty reference.target accepts an object of any kind, and a zone without a kind is
        // called "plain zone" in the message, as its own name would be blank.
        const auto found = kinds_.find(id);
        if (found == kinds_.end()) {
            Fail(path, fmt::format("no object with id \"{}\"", engine::Excerpt(id)));
        } else if (!reference.target.empty() && found->second != reference.target) {
            Fail(path, fmt::format("\"{}\" is a {}, not a {}", id,
                                   found->second.empty() ? "plain zone" : found->second, reference.target));
        } else if (reference.target == PropKinds::PathTerrain) {
            // Noted for References, which has to know which paths were named by a GraelReferer.
            referencedPaths_.insert(id);
        }
    }

    // Applies the rows of LevelReferences::All that belong to this kind. A missing param is an
    // error just for a required row. A list that is present must have at least one id even when
    // the row is optional, so an unused one is to be left out, not written as [].
    void ReferencesOf(std::string_view kind, const Json& params, const std::string& at) {
        for (const LevelReferences::Reference& reference : LevelReferences::All) {
            if (reference.kind != kind) continue;
            const std::string path = Key(Key(at, "params"), reference.param);
            const auto member = params.find(reference.param);
            if (member == params.end()) {
                if (reference.required) Fail(path, "missing required field");
            } else if (!reference.list) {
                Target(*member, reference, path);
            } else if (!member->is_array() || member->empty()) {
                Fail(path, "must be a list of ids");
            } else {
                for (size_t i = 0; i < member->size(); ++i) Target((*member)[i], reference, At(path, i));
            }
        }
    }

    void References() {
        for (size_t i = 0; i < level_.zones.size(); ++i) {
            const LevelZone& zone = level_.zones[i];
            if (zone.params.is_object()) ReferencesOf(zone.kind, zone.params, At("$.zones", i));
        }
        // A path's ground is built by the referer that lists it: an unlisted one would never be there.
        std::set<std::string> listedPaths;
        for (size_t i = 0; i < level_.props.size(); ++i) {
            const LevelProp& prop = level_.props[i];
            if (prop.kind == PropKinds::GraelReferer) {
                // Cleared per referer so the set holds what this one names. Target also fills it
                // for other kinds that point at a path, but those entries are never merged into
                // listedPaths and so do not count as a listing.
                referencedPaths_.clear();
                if (prop.params.is_object()) ReferencesOf(prop.kind, prop.params, At("$.props", i));
                listedPaths.insert(referencedPaths_.begin(), referencedPaths_.end());
            } else if (prop.params.is_object()) {
                ReferencesOf(prop.kind, prop.params, At("$.props", i));
            }
        }
        // A separate pass, because a referer may stand after its paths in the file. A path without
        // an id is caught too: listedPaths takes its ids from kinds_, where empty ones are not
        // entered.
        for (size_t i = 0; i < level_.props.size(); ++i) {
            const LevelProp& prop = level_.props[i];
            if (prop.kind == PropKinds::PathTerrain && !listedPaths.contains(prop.id))
                Fail(At("$.props", i),
                     "a PathTerrain must have an id that a GraelReferer lists in its paths");
        }
    }

    // Ids seen so far, with the kind of the object each names (empty for a zone without a kind).
    std::map<std::string, std::string_view> kinds_;
    // PathTerrain ids that Target has matched since the last clear; scratch space between
    // ReferencesOf and References.
    std::set<std::string> referencedPaths_;

    const LevelTemplate& level_;
    std::string file_;
    std::vector<LevelError> errors_;
};

// ---------------------------------------------------------------------------------------------
// Writing.

constexpr int kWriteColumns = 110;

// Coordinates to 0.01; whole values as integers so the files stay short ("31" not "31.0").
OrderedJson Num(float value) {
    // 12.3456 becomes 1234.56, rounds to 1235 and gives 12.35. Working in double avoids printing
    // the long tail a float would show once widened.
    const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
    // The 1e9 bound keeps the cast well inside the range of long long; larger values are written
    // as floating-point numbers.
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e9) return static_cast<long long>(rounded);
    return rounded;
}
OrderedJson Pt(Vector2 p) {
    return OrderedJson::array({Num(p.x), Num(p.y)});
}
OrderedJson Pts(const std::vector<Vector2>& points) {
    // Starts as an explicit array so that an empty list is written as [], where a
    // default-constructed value would be null.
    OrderedJson list = OrderedJson::array();
    for (Vector2 p : points) list.push_back(Pt(p));
    return list;
}

// Writes the one dimension field that fits the type; adding another would make ReadShape refuse
// the file.
void PutShape(OrderedJson& out, const LevelShape& shape) {
    switch (shape.type) {
        case ShapeType::Box:
            out["shape"] = "box";
            out["size"] = Pt(shape.size);
            break;
        case ShapeType::Circle:
            out["shape"] = "circle";
            out["radius"] = Num(shape.radius);
            break;
        case ShapeType::Polygon:
            out["shape"] = "polygon";
            out["points"] = Pts(shape.points);
            break;
    }
}

void PutPlacement(OrderedJson& out, Vector2 position, float rotation, const Json& params) {
    out["position"] = Pt(position);
    if (rotation != 0.0f) out["rotation"] = Num(rotation);
    // Params are stored in a different JSON type than the ordered output, so they cross over as
    // text. The replace handler swaps invalid UTF-8 for a replacement character, where the default
    // one would throw. Null or empty params are left out.
    if (params.is_object() && !params.empty())
        out["params"] = OrderedJson::parse(params.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The order of the assignments is the order of the fields in the file, because OrderedJson keeps
// insertion order. A field added to the model has to be added here, in the matching Read function
// and in that function's list of accepted fields.
OrderedJson ToJson(const LevelTemplate& level) {
    OrderedJson root;
    root["format"] = kLevelFormatVersion;
    if (!level.name.empty()) root["name"] = level.name;
    root["length"] = Num(level.length);
    root["timeLimit"] = Num(level.timeLimit);
    // A braced list of pairs that each begin with a string becomes an object, not an array of
    // arrays.
    root["background"] = {{"far", level.background.far}, {"near", level.background.near}};
    root["start"] = Pt(level.start);
    root["terrain"] = OrderedJson::array();
    for (const TerrainChain& chain : level.terrain) {
        OrderedJson c;
        c["tag"] = chain.tag;
        if (chain.closed) c["closed"] = true;
        c["points"] = Pts(chain.points);
        root["terrain"].push_back(std::move(c));
    }
    root["checkpoints"] = OrderedJson::array();
    for (const CheckpointGate& gate : level.checkpoints) {
        OrderedJson g;
        g["position"] = Pt(gate.position);
        g["size"] = Pt(gate.size);
        g["playerRespawn"] = Pt(gate.playerRespawn);
        g["opponentRespawn"] = Pt(gate.opponentRespawn);
        g["last"] = gate.last;
        root["checkpoints"].push_back(std::move(g));
    }
    root["finish"] = {{"position", Pt(level.finish.position)}, {"size", Pt(level.finish.size)}};
    root["zones"] = OrderedJson::array();
    for (const LevelZone& zone : level.zones) {
        OrderedJson z;
        if (!zone.id.empty()) z["id"] = zone.id;
        z["tag"] = zone.tag;
        if (!zone.kind.empty()) z["kind"] = zone.kind;
        PutShape(z, zone.shape);
        PutPlacement(z, zone.position, zone.rotation, zone.params);
        root["zones"].push_back(std::move(z));
    }
    root["props"] = OrderedJson::array();
    for (const LevelProp& prop : level.props) {
        OrderedJson p;
        if (!prop.id.empty()) p["id"] = prop.id;
        p["kind"] = prop.kind;
        if (prop.tag != Tags::Untagged) p["tag"] = prop.tag;
        // "trigger" is written under the shape because ReadProp refuses it on a prop that has
        // none.
        if (prop.hasShape) {
            PutShape(p, prop.shape);
            if (prop.trigger) p["trigger"] = true;
        }
        PutPlacement(p, prop.position, prop.rotation, prop.params);
        root["props"].push_back(std::move(p));
    }
    return root;
}

// Also used for object keys, wrapped as a string value, so that they get the same quoting and
// escaping as other strings.
std::string Scalar(const OrderedJson& value) {
    return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

// One-line form with a space after each comma and colon, such as {"far": 3, "near": 1}, which
// dump() without an indent does not give.
std::string Inline(const OrderedJson& value) {
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            out += first ? "" : ", ";
            out += Scalar(OrderedJson(key)) + ": " + Inline(member);
            first = false;
        }
        return out + "}";
    }
    if (value.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Inline(value[i]);
        return out + "]";
    }
    return Scalar(value);
}

// Point lists stay on one line however long: a chain is read as one value, not line by line.
bool IsPointList(const OrderedJson& value) {
    // [[0, 0], [5, 1.5]] qualifies; a single point [5, 1.5] does not, as its elements are numbers,
    // and is left to the width rule in Pretty.
    return value.is_array() && !value.empty() && std::all_of(value.begin(), value.end(), [](const auto& p) {
               return p.is_array() &&
                      std::all_of(p.begin(), p.end(), [](const auto& v) { return v.is_number(); });
           });
}

void Pretty(const OrderedJson& value, int indent, std::string& out) {
    // Rendered first because its length decides the layout. A container that is split renders its
    // members again one level down, so deep nesting repeats work.
    const std::string flat = Inline(value);
    const bool container = value.is_object() || value.is_array();
    // The root, at indent 0, is split even when it would fit, which puts each top-level field on
    // its own line. Elsewhere indent plus text may reach 110: at indent 4, 106 characters stay on
    // one line and 107 are split. The key and the comma are not counted, so a line can run
    // somewhat over.
    if (!container || value.empty() || IsPointList(value) ||
        (indent > 0 && indent + static_cast<int>(flat.size()) <= kWriteColumns)) {
        out += flat;
        return;
    }
    const std::string pad(static_cast<size_t>(indent + 2), ' ');
    out += value.is_object() ? "{\n" : "[\n";
    size_t i = 0;
    // For an array, items() yields the index as the key, hence the test before a key is written.
    for (const auto& [key, member] : value.items()) {
        out += pad;
        if (value.is_object()) out += Scalar(OrderedJson(key)) + ": ";
        Pretty(member, indent + 2, out);
        // The count is raised before the comparison so the last member gets no comma, which JSON
        // would not allow.
        out += ++i < value.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(indent), ' ') + (value.is_object() ? "}" : "]");
}

}  // namespace

std::string LevelError::ToString() const {
    return fmt::format("{}: {}: {}", file, path, message);
}

// One line per error, each ending in a newline; empty when there are none.
std::string LevelResult::ErrorText() const {
    std::string text;
    for (const LevelError& error : errors) text += error.ToString() + "\n";
    return text;
}

// The caller gets either a level and no errors, or errors and no level. The file argument is just
// the label put on the messages; nothing is opened here.
LevelResult ParseLevelTemplate(std::string_view text, std::string_view file) {
    LevelResult result;
    std::string parseError;
    const auto json = engine::ParseJson(text, &parseError);
    if (!json) {
        result.errors.push_back({std::string(file), "$", "not valid JSON: " + parseError});
        return result;
    }
    auto level = std::make_shared<LevelTemplate>();
    engine::JsonReader reader(*json);
    try {
        ReadTemplate(reader.Root(), *level);
    } catch (const Json::exception& e) {
        // Every access above is checked first; this only keeps a missed case from escaping.
        reader.Fail("$", fmt::format("unreadable: {}", e.what()));
    }
    // Stops before validation, as a half-read template is full of default values and would add
    // misleading errors about them. The reader knows nothing of files, so the name is attached
    // here.
    if (!reader.ok()) {
        for (const engine::JsonError& error : reader.errors())
            result.errors.push_back({std::string(file), error.path, error.message});
        return result;
    }
    result.errors = ValidateLevelTemplate(*level, file);
    if (result.errors.empty()) result.level = std::move(level);
    return result;
}

// The size limit is applied while reading, before any parsing. Failures to read come back as an
// error on "$", in the same form as parse errors, so callers have one way to report them.
LevelResult ReadLevelTemplateFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    const engine::FileReadResult file = engine::ReadBoundedFile(path, engine::kMaxJsonFileBytes);
    if (!file.ok()) {
        LevelResult result;
        result.errors.push_back({name, "$",
                                 file.status == engine::FileReadStatus::Absent
                                     ? "file not found"
                                     : "cannot read the file: " + file.error});
        return result;
    }
    return ParseLevelTemplate(file.text, name);
}

// Works on a template from any source, not just a parsed file. An empty result means no rule was
// broken.
std::vector<LevelError> ValidateLevelTemplate(const LevelTemplate& level, std::string_view file) {
    return Validator(level, file).Run();
}

// Writes what it is given without validating it. Coordinates are rounded to 0.01, so reading the
// text back can give values about 0.005 away from the ones in memory.
std::string WriteLevelTemplate(const LevelTemplate& level) {
    std::string out;
    Pretty(ToJson(level), 0, out);
    out += "\n";
    return out;
}

}  // namespace content
