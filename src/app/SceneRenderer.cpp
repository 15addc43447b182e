#include "app/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "animation/Animator.h"
#include "animation/SkeletonAnimation.h"
#include "app/ColliderBounds.h"
#include "app/PropPainter.h"
#include "bike/BikePartChanger.h"
#include "bike/Bike_Body_script.h"
#include "bike/Bike_Controller.h"
#include "bike/LevelManager.h"
#include "bike/ParallaxBG.h"
#include "bike/Rider.h"
#include "bike/WreckPart.h"
#include "content/BikeLookRecords.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/SpriteRenderer.h"
#include "core/Time.h"
#include "home/MainManager.h"
#include "level_objects/BombEffectPooler.h"
#include "level_objects/Destroy.h"
#include "level_objects/HomingRocket.h"
#include "level_objects/HomingRocketEnemy.h"
#include "level_objects/SetFalse.h"
#include "opponents/Bike_Controller_enemy.h"
#include "opponents/Enemy_Rider.h"
#include "opponents/OpponentDebris.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/PolygonCollider2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"
#include "scenes/LevelProps.h"
#include "scenes/PlayerBike.h"
#include "state/Tags.h"

namespace app {

namespace {

using engine::Vector2;

constexpr float kTau = 2.0f * engine::Mathf::PI;
// Terrain top band and rim, in world units, kept within these pixel limits.
constexpr float kBandUnits = 0.45f;
constexpr float kBandMinPixels = 5.0f;
constexpr float kBandMaxPixels = 16.0f;
constexpr float kGroundRimPixels = 2.5f;
// The darker earth under the band reaches this many band widths down, in this shade of the fill.
constexpr float kStrataDepth = 2.2f;
constexpr float kStrataShade = 0.86f;
// Outline of level objects and bikes (pixels).
constexpr float kObjectRim = 2.0f;
// Bikes and riders: rims this many units wide, at least a pixel and at most kObjectRim, so a bike at
// race zoom keeps its colours rather than turning into outline.
constexpr float kPictureRimUnits = 0.06f;
// Finish gate and checkpoint flag sizes (units).
constexpr float kFinishHalfWidth = 3.2f;
constexpr float kFinishHeight = 7.5f;
constexpr float kCheckpointHeight = 5.0f;
// Horizontal sampling step of the background silhouettes (pixels).
constexpr float kLayerStep = 16.0f;
// Chains not drawn for this many frames are forgotten.
constexpr long kKeepChainFrames = 120;
// The background layers follow the ground line: the near layer's foot sits this far below it
// (pixels), moved at most this share of the screen height, closing this share of the gap per frame;
// the far layer moves this share as much.
constexpr float kHorizonBelowGround = 40.0f;
constexpr float kHorizonLimit = 0.3f;
constexpr float kHorizonEase = 0.12f;
constexpr float kFarLayerFollow = 0.6f;
// Where the rider sits in the axle frame when the bike has no rider object of its own.
constexpr Vector2 kSeat{0.43f, 0.45f};
// Health pips and emoji bubbles sit this many wheelbases above the middle of the bike (over the
// rider's head); pips are this many units wide, bubbles this many, each at least so many pixels.
constexpr float kOverBikeUnits = 0.95f;
constexpr float kPipUnits = 0.42f;
constexpr float kPipMinPixels = 12.0f;
constexpr float kEmojiUnits = 1.5f;
constexpr float kEmojiMinPixels = 40.0f;
// A rocket without a collider is drawn this size (units, across and along its flight).
constexpr Vector2 kRocketSize{0.45f, 1.3f};
// Zoomed far out a rocket is drawn at least this many pixels across, so it still reads as one.
constexpr float kRocketMinPixels = 9.0f;
// The marker where a rival joins the race (units across and up).
constexpr Vector2 kSpawnerSize{1.4f, 3.2f};
// A blast at full size (units across).
constexpr float kBlastUnits = 4.5f;

uint64_t ObjectKey(const engine::Object& o) {
    return (static_cast<uint64_t>(o.id().index) << 32) | o.id().generation;
}

float Fraction(float v) {
    return v - std::floor(v);
}
float TriangleWave(float u) {
    return 1.0f - std::fabs(2.0f * Fraction(u) - 1.0f);
}
float Hash(float n) {
    return Fraction(std::sin(n * 127.1f) * 43758.5453f);
}

/// Height (0–1) of a background silhouette at pattern phase `u` (one copy per unit of u).
float Profile(const std::string& shape, float u) {
    if (shape == "mountains") return 0.62f * TriangleWave(u) + 0.38f * TriangleWave(u * 2.0f + 0.37f);
    if (shape == "dunes") {
        const float f = Fraction(u);
        return f < 0.7f ? 0.5f - 0.5f * std::cos(f / 0.7f * engine::Mathf::PI)
                        : 0.5f + 0.5f * std::cos((f - 0.7f) / 0.3f * engine::Mathf::PI);
    }
    if (shape == "mesas") {
        const float s = std::sin(u * kTau) * 1.8f + 0.3f * std::sin(u * kTau * 3.0f);
        return std::clamp(s, -0.2f, 1.0f) * 0.6f + 0.35f;
    }
    if (shape == "pines") {
        const float trees = 9.0f;
        const float cell = std::floor(u * trees);
        const float tall = 0.55f + 0.45f * Hash(cell + 3.0f);
        return 0.18f + tall * 0.82f * TriangleWave(u * trees + 0.5f);
    }
    if (shape == "city") {
        const float blocks = 11.0f;
        const float cell = std::floor(Fraction(u) * blocks);
        return 0.3f + 0.7f * Hash(cell + 11.0f);
    }
    // hills
    return 0.5f + 0.32f * std::sin(u * kTau) + 0.18f * std::sin(u * kTau * 2.0f + 1.3f);
}

/// The rim of a bike or rider picture drawn at `pixelsPerUnit`.
float PictureRim(float pixelsPerUnit) {
    return std::clamp(pixelsPerUnit * kPictureRimUnits, 1.0f, kObjectRim);
}

/// A wheel's radius in world units, its object's scale included.
float WorldRadius(const engine::CircleCollider2D& circle) {
    const engine::Vector3 s = circle.transform().lossyScale();
    return circle.radius() * std::max(std::fabs(s.x), std::fabs(s.y));
}

/// The object at the top of `object`'s hierarchy.
const engine::GameObject& RootOf(const engine::GameObject& object) {
    const engine::Transform* t = &object.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject();
}

/// The screen frame of `box` (in `t`'s local units) as `view` shows it.
PictureFrame FrameOf(const engine::Transform& t, const LocalBox& box, const SceneRenderer::View& view) {
    const auto screen = [&](Vector2 local) {
        const engine::Vector3 w = t.TransformPoint(engine::Vector3(local));
        return view.ToScreen({w.x, w.y});
    };
    const Vector2 origin = screen(box.min);
    return {origin, screen(box.min + Vector2{box.size.x, 0.0f}) - origin,
            screen(box.min + Vector2{0.0f, box.size.y}) - origin};
}

/// The picture of a mine, push-up pad or ramp by what its flags make it do.
std::string_view SetFalsePicture(const SetFalse& prop) {
    if (prop.Explose) return "mine";
    if (prop.isPushingup) return "pushup";
    return "ramp";
}

/// Each part in the colour it names (pictures without roles).
Rgba OwnColour(const LookPart& part) {
    return part.colour;
}

/// A bike look's colour for each part of its pictures: the part's role, or its own colour.
PartColour LookColours(const BikeLook& look) {
    return [&look](const LookPart& part) { return part.role.empty() ? part.colour : look.Colour(part.role); };
}

/// The rider picture of a thrown piece (the two arms share one).
std::string_view RiderPieceName(WreckPiece piece) {
    switch (piece) {
        case WreckPiece::Head:
            return "head";
        case WreckPiece::Chest:
            return "chest";
        case WreckPiece::ArmBack:
        case WreckPiece::ArmFront:
            return "arm";
        case WreckPiece::Legs:
            return "legs";
        case WreckPiece::Wheel:
            break;
    }
    return "";
}

}  // namespace

SceneRenderer::SceneRenderer(Painter& painter, const Looks& looks) : painter_(painter), looks_(looks) {}

int SceneRenderer::ThemeIndexOf(const std::string& texture) {
    const size_t slash = texture.find('/');
    if (slash == std::string::npos || slash + 1 >= texture.size()) return 0;
    int value = 0;
    for (size_t i = slash + 1; i < texture.size(); ++i) {
        if (texture[i] < '0' || texture[i] > '9' || value > 100000) return 0;
        value = value * 10 + (texture[i] - '0');
    }
    return value;
}

void SceneRenderer::Draw(const engine::Camera* camera) {
    ++frame_;
    time_ = engine::Runtime::Exists() ? static_cast<float>(engine::Runtime::Current().clock().unscaledTime)
                                      : 0.0f;

    const ParallaxBG* parallax = ParallaxBG::Instance.ptr();
    const engine::Material* far = parallax && parallax->material[0] ? parallax->material[0].get() : nullptr;
    const engine::Material* near = parallax && parallax->material[1] ? parallax->material[1].get() : nullptr;
    const ThemeLook& theme = looks_.Theme(far ? ThemeIndexOf(far->mainTexture) : 0);

    if (camera) {
        const engine::Vector3 at = camera->transform().position();
        const float size = std::max(camera->orthographicSize, 0.01f);
        view_ = View{{at.x, at.y},
                     painter_.height() / (2.0f * size),
                     static_cast<float>(painter_.width()),
                     static_cast<float>(painter_.height())};
        CollectOwnDrawn();
        FollowHorizon(theme);
    }
    DrawSky(theme);
    // A layer whose texture the level cleared is not drawn; a scene without a rig shows both.
    if (!far || !far->mainTexture.empty())
        DrawLayer(looks_.Theme(far ? ThemeIndexOf(far->mainTexture) : 0).far,
                  far ? far->mainTextureOffset.x : 0.0f, horizonShift_ * kFarLayerFollow);
    if (!near || !near->mainTexture.empty())
        DrawLayer(looks_.Theme(near ? ThemeIndexOf(near->mainTexture) : 0).near,
                  near ? near->mainTextureOffset.x : 0.0f, horizonShift_);
    if (!camera) return;
    PropPainter props(painter_);
    props.DrawZones(view_, time_);
    DrawTerrain(theme);
    props.DrawProps(view_, theme);
    DrawLevelObjects(theme);
    DrawWreck();
    DrawDebris();
    DrawBikes();
    DrawRockets();
    DrawBlasts();
    if (frame_ % 60 == 0)
        std::erase_if(chains_,
                      [this](const auto& entry) { return frame_ - entry.second.lastUse > kKeepChainFrames; });
}

void SceneRenderer::FollowHorizon(const ThemeLook& theme) {
    // The ground under the middle of the view: the highest surface below the camera, else the
    // nearest one above it.
    const float x = view_.centre.x;
    std::optional<float> below, above;
    for (const engine::EdgeCollider2D* edge : terrain_) {
        const Chain* chain = ChainOf(*edge);
        if (!chain || chain->closed || x < chain->minX || x > chain->maxX) continue;
        for (size_t i = 0; i + 1 < chain->points.size(); ++i) {
            const Vector2 a = chain->points[i], b = chain->points[i + 1];
            if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x) || a.x == b.x) continue;
            const float y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
            if (y <= view_.centre.y)
                below = std::max(below.value_or(y), y);
            else
                above = std::min(above.value_or(y), y);
        }
    }
    const std::optional<float> ground = below ? below : above;
    if (!ground) return;
    // Keep the near layer's foot just under the ground line, within limits, easing towards it.
    const float h = view_.height;
    const float groundScreen = view_.ToScreen({x, *ground}).y;
    const float wanted = std::clamp(groundScreen + kHorizonBelowGround - theme.near.base * h,
                                    -kHorizonLimit * h, kHorizonLimit * h);
    // The first frame of a renderer (a screenshot) starts where the layers belong.
    horizonShift_ = horizonKnown_ ? horizonShift_ + (wanted - horizonShift_) * kHorizonEase : wanted;
    horizonKnown_ = true;
}

void SceneRenderer::DrawSky(const ThemeLook& theme) {
    painter_.VerticalGradient(0.0f, static_cast<float>(painter_.height()), theme.skyTop, theme.skyBottom);
    // A soft sun disc high on the left gives the sky a point of light.
    const float h = static_cast<float>(painter_.height());
    const Vector2 at{painter_.width() * 0.16f, h * 0.18f};
    Rgba halo = theme.sun;
    halo.a = static_cast<uint8_t>(halo.a * 0.35f);
    painter_.Circle(at, h * 0.085f, halo);
    painter_.Circle(at, h * 0.06f, theme.sun);
}

void SceneRenderer::DrawLayer(const LayerLook& layer, float offset, float shift) {
    const float w = static_cast<float>(painter_.width()), h = static_cast<float>(painter_.height());
    const float base = layer.base * h + shift, rise = layer.height * h;
    const float repeats = static_cast<float>(layer.repeats);
    const bool blocky = layer.shape == "city";
    const auto top = [&](float x) { return base - rise * Profile(layer.shape, (x / w + offset) * repeats); };
    if (blocky) {
        // Buildings: flat-topped blocks with a few lit windows.
        const float blockWidth = w / (repeats * 11.0f);
        const float scroll = Fraction(offset * repeats * 11.0f) * blockWidth;
        const float firstBlock = std::floor(offset * repeats * 11.0f);
        int block = 0;
        for (float x = -scroll; x < w; x += blockWidth, ++block) {
            const float y = top(x + blockWidth * 0.5f);
            painter_.FillRect(x, y, blockWidth + 0.5f, h - y, layer.fill);
            // Lit windows, the same ones on each building as it scrolls by.
            const float id = firstBlock + static_cast<float>(block);
            int row = 0;
            for (float wy = y + 10.0f; wy < base - 8.0f; wy += 18.0f, ++row) {
                int column = 0;
                for (float wx = x + 6.0f; wx + 6.0f < x + blockWidth - 4.0f; wx += 14.0f, ++column)
                    if (Hash(id * 7.3f + static_cast<float>(column) * 1.7f + static_cast<float>(row) * 3.1f) >
                        0.55f)
                        painter_.Quad({wx, wy}, {wx + 6.0f, wy}, {wx + 6.0f, wy + 8.0f}, {wx, wy + 8.0f},
                                      layer.detail);
            }
        }
        return;
    }
    const float capLine = base - rise * 0.78f;
    const bool caps = layer.shape == "mountains";
    columns_.clear();
    for (float x = 0.0f; x < w; x += kLayerStep) {
        const float x1 = std::min(x + kLayerStep, w);
        columns_.push_back({x, top(x), x1, top(x1), h});
    }
    painter_.Columns(columns_, layer.fill);
    for (float x = 0.0f; x < w; x += kLayerStep) {
        const float x1 = std::min(x + kLayerStep, w);
        const float y0 = top(x), y1 = top(x1);
        if (caps && (y0 < capLine || y1 < capLine)) {
            const float c0 = std::max(y0, capLine), c1 = std::max(y1, capLine);
            painter_.Quad({x, y0}, {x1, y1}, {x1, c1}, {x, c0}, layer.detail);
        }
        if (layer.shape == "pines" && y0 < base - rise * 0.5f && Hash(std::floor(x / kLayerStep)) > 0.7f)
            painter_.Quad({x, y0 + 4.0f}, {x1, y1 + 4.0f}, {x1, y1 + 8.0f}, {x, y0 + 8.0f}, layer.detail);
    }
}

const SceneRenderer::Chain* SceneRenderer::ChainOf(const engine::EdgeCollider2D& edge) {
    const engine::Transform& t = edge.transform();
    const engine::Vector3 p = t.position(), s = t.lossyScale();
    const Vector2 offset = edge.offset();
    // Changes of the pose, the offset or the points invalidate the cached world points.
    float parts[] = {p.x,
                     p.y,
                     t.eulerZ(),
                     s.x,
                     s.y,
                     offset.x,
                     offset.y,
                     static_cast<float>(edge.points().size()),
                     edge.points().empty() ? 0.0f : edge.points().front().x,
                     edge.points().empty() ? 0.0f : edge.points().back().y};
    uint64_t signature = 1469598103934665603ull;
    for (float f : parts) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        signature = (signature ^ bits) * 1099511628211ull;
    }
    Chain& chain = chains_[ObjectKey(edge)];
    chain.lastUse = frame_;
    if (chain.signature == signature && !chain.points.empty()) return &chain;
    chain = Chain{};
    chain.signature = signature;
    chain.lastUse = frame_;
    for (const Vector2& local : edge.points()) {
        const engine::Vector3 world = t.TransformPoint(engine::Vector3(local + offset));
        chain.points.push_back({world.x, world.y});
    }
    if (chain.points.empty()) return nullptr;
    // A chain whose ends meet is a loop (a floating platform): filled inside instead of below.
    chain.closed =
        chain.points.size() >= 4 && Vector2::Distance(chain.points.front(), chain.points.back()) < 0.05f;
    if (chain.closed) {
        std::vector<Vector2> ring(chain.points.begin(), chain.points.end() - 1);
        chain.fill = engine::PolygonCollider2D::Triangulate(ring);
        if (chain.fill.empty()) chain.closed = false;
    }
    chain.minX = chain.maxX = chain.points.front().x;
    for (const Vector2& q : chain.points) {
        chain.minX = std::min(chain.minX, q.x);
        chain.maxX = std::max(chain.maxX, q.x);
    }
    return &chain;
}

void SceneRenderer::DrawTerrain(const ThemeLook& theme) {
    for (const engine::EdgeCollider2D* edge : terrain_) {
        const Chain* chain = ChainOf(*edge);
        if (!chain || chain->maxX < view_.left() - 1.0f || chain->minX > view_.right() + 1.0f) continue;
        const std::string& tag = edge->gameObject().tag;
        if (tag == Tags::Water)
            DrawChain(*chain, theme.water, Tint(theme.water, 0.35f), Shade(theme.water, 0.7f), false);
        else if (tag == Tags::GroundProp)
            DrawChain(*chain, theme.prop, Tint(theme.prop, 0.25f), Shade(theme.prop, 0.55f), true);
        else
            DrawChain(*chain, theme.groundFill, theme.groundTop, theme.groundOutline, true);
    }
}

void SceneRenderer::DrawChain(const Chain& chain, Rgba fill, Rgba top, Rgba outline, bool band) {
    const float bottom = view_.height + 2.0f;
    const float bandPixels = std::clamp(kBandUnits * view_.pixelsPerUnit, kBandMinPixels, kBandMaxPixels);
    if (chain.closed)
        for (size_t i = 0; i + 2 < chain.fill.size(); i += 3)
            painter_.Triangle(view_.ToScreen(chain.fill[i]), view_.ToScreen(chain.fill[i + 1]),
                              view_.ToScreen(chain.fill[i + 2]), fill);

    // Only the stretch in view, with a segment of margin either side.
    const float left = view_.left() - 1.0f, right = view_.right() + 1.0f;
    const size_t n = chain.points.size();
    // Which side the earth is on: below a chain that runs to the right; a loop's inside.
    float orientation = chain.points.back().x >= chain.points.front().x ? 1.0f : -1.0f;
    if (chain.closed) {
        float area = 0.0f;
        for (size_t i = 0; i + 1 < n; ++i)
            area += chain.points[i].x * chain.points[i + 1].y - chain.points[i + 1].x * chain.points[i].y;
        orientation = area < 0.0f ? 1.0f : -1.0f;
    }
    // Inward normal of each edge (screen y grows down: for a rightward edge the earth is at +y).
    const auto inwardOf = [&](size_t i) {
        const Vector2 d =
            (view_.ToScreen(chain.points[i + 1]) - view_.ToScreen(chain.points[i])).normalized();
        return Vector2{-d.y, d.x} * orientation;
    };
    // The band's inner edge at a corner: along the mean of the two edges' normals, lengthened so the
    // band keeps its width round the bend (mitred, with a limit for sharp corners).
    const auto miter = [&](Vector2 before, Vector2 after) {
        const Vector2 mean = (before + after).normalized();
        const float along = std::max(0.35f, Vector2::Dot(mean, after));
        return mean.sqrMagnitude() > 0.0f ? mean * (bandPixels / along) : after * bandPixels;
    };
    const auto visible = [&](size_t i) {
        return std::max(chain.points[i].x, chain.points[i + 1].x) >= left &&
               std::min(chain.points[i].x, chain.points[i + 1].x) <= right;
    };
    // Fill first, then the band over it (a band's mitred corner reaches into the next edge's fill).
    if (!chain.closed) {
        columns_.clear();
        for (size_t i = 0; i + 1 < n; ++i) {
            if (!visible(i)) continue;
            const Vector2 a = view_.ToScreen(chain.points[i]), b = view_.ToScreen(chain.points[i + 1]);
            columns_.push_back({a.x, a.y, b.x, b.y, bottom});
        }
        painter_.Columns(columns_, fill);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!visible(i)) continue;
        const Vector2 a = view_.ToScreen(chain.points[i]), b = view_.ToScreen(chain.points[i + 1]);
        const Vector2 inward = inwardOf(i);
        if (!band || (chain.closed && inward.y <= 0.3f)) continue;
        const Vector2 before = i > 0 ? inwardOf(i - 1) : (chain.closed ? inwardOf(n - 2) : inward);
        const Vector2 after = i + 2 < n ? inwardOf(i + 1) : (chain.closed ? inwardOf(0) : inward);
        const Vector2 innerA = miter(before, inward), innerB = miter(inward, after);
        painter_.Quad(a, b, b + innerB, a + innerA, top);
        // A darker layer of earth under the top band gives the ground some depth.
        if (!chain.closed)
            painter_.Quad(a + innerA, b + innerB, b + innerB * kStrataDepth, a + innerA * kStrataDepth,
                          Shade(fill, kStrataShade));
    }
    for (size_t i = 0; i + 1 < n; ++i)
        if (visible(i))
            painter_.Line(view_.ToScreen(chain.points[i]), view_.ToScreen(chain.points[i + 1]),
                          kGroundRimPixels, outline);
}

void SceneRenderer::DrawLevelObjects(const ThemeLook& theme) {
    wreck_.clear();
    debris_.clear();
    auto* runtime = engine::Runtime::Exists() ? &engine::Runtime::Current() : nullptr;
    if (!runtime) return;
    for (engine::Collider2D* collider : runtime->FindObjectsOfType<engine::Collider2D>()) {
        if (!collider->enabled() || dynamic_cast<engine::EdgeCollider2D*>(collider)) continue;
        const engine::GameObject& object = collider->gameObject();
        if (OwnDrawn(object)) continue;
        // A prop's inner parts (a mine's resting disc, a ramp's sensor) are covered by its picture.
        if (const engine::Transform* parent = object.transform().parent();
            parent && parent->gameObject().GetComponent<SetFalse>())
            continue;
        if (const auto* prop = object.GetComponent<SetFalse>(); prop && prop->OppoBikePosition) {
            if (object.GetComponent<engine::Collider2D>() == collider) DrawSpawner(*prop);
            continue;
        }
        if (const auto* part = object.GetComponent<WreckPart>())
            wreck_.push_back({part, collider});
        else if (const auto* piece = object.GetComponent<OpponentDebris>())
            debris_.push_back({piece, collider});
        else
            DrawCollider(*collider, theme);
    }
}

void SceneRenderer::DrawWreck() {
    // Back to front: the far arm behind the body, the near arm over it, the wheels in front.
    std::stable_sort(wreck_.begin(), wreck_.end(),
                     [](const WreckShape& a, const WreckShape& b) { return a.part->piece < b.part->piece; });
    const BikeLook& look = looks_.Bike(MainManager::BikeSelect);
    for (const WreckShape& shape : wreck_) {
        // A piece the skin applier dressed shows its parts; an undressed one its piece of the look.
        std::vector<const engine::SpriteRenderer*> parts;
        for (const auto* part :
             shape.collider->gameObject().GetComponentsInChildren<engine::SpriteRenderer>())
            parts.push_back(part);
        if (!parts.empty()) {
            DrawPartRenderers(std::move(parts));
            continue;
        }
        if (shape.part->piece == WreckPiece::Wheel) {
            DrawLooseWheel(look, *shape.collider);
            continue;
        }
        const PictureFrame frame = FrameOf(shape.collider->transform(), BoundsOf(*shape.collider), view_);
        if (frame.origin.x < -200.0f || frame.origin.x > view_.width + 200.0f) continue;
        painter_.DrawPicture(looks_.RiderPiece(RiderPieceName(shape.part->piece)), frame, LookColours(look),
                             PictureRim(view_.pixelsPerUnit));
    }
}

void SceneRenderer::DrawLooseWheel(const BikeLook& look, const engine::Collider2D& collider) {
    const auto* tyre = dynamic_cast<const engine::CircleCollider2D*>(&collider);
    if (!tyre) return;
    const engine::Transform& t = collider.transform();
    const engine::Vector3 at = t.TransformPoint(engine::Vector3(tyre->offset()));
    const Vector2 centre = view_.ToScreen({at.x, at.y});
    if (centre.x < -200.0f || centre.x > view_.width + 200.0f) return;
    DrawWheel(painter_, look, centre, WorldRadius(*tyre) * view_.pixelsPerUnit, t.eulerZ());
}

void SceneRenderer::DrawPartRenderers(std::vector<const engine::SpriteRenderer*> renderers) {
    std::erase(renderers, nullptr);
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const auto* a, const auto* b) { return a->sortingOrder < b->sortingOrder; });
    for (const engine::SpriteRenderer* renderer : renderers) {
        if (!renderer->gameObject().activeInHierarchy()) continue;
        const engine::Transform& t = renderer->transform();
        const Vector2 size = renderer->WorldSize();
        const Vector2 low{-size.x * renderer->sprite.pivot.x, -size.y * renderer->sprite.pivot.y};
        const auto at = [&](Vector2 local) {
            const engine::Vector3 w = t.TransformPoint(engine::Vector3(local));
            return view_.ToScreen({w.x, w.y});
        };
        const Vector2 origin = at(low);
        if (origin.x < -400.0f || origin.x > view_.width + 400.0f) continue;
        const PictureFrame box{origin, at(low + Vector2{size.x, 0.0f}) - origin,
                               at(low + Vector2{0.0f, size.y}) - origin};
        DrawLookPart(painter_, looks_, renderer->sprite.name, box, PictureRim(view_.pixelsPerUnit),
                     t.eulerZ());
    }
}

void SceneRenderer::DrawCollider(const engine::Collider2D& collider, const ThemeLook& theme) {
    const engine::GameObject& object = collider.gameObject();
    const engine::Transform& t = object.transform();
    const LocalBox box = BoundsOf(collider);
    if (box.size.x <= 0.0f || box.size.y <= 0.0f) return;
    const auto world = [&](Vector2 local) {
        const engine::Vector3 w = t.TransformPoint(engine::Vector3(local));
        return Vector2{w.x, w.y};
    };
    const Vector2 w00 = world(box.min), w10 = world(box.min + Vector2{box.size.x, 0.0f}),
                  w01 = world(box.min + Vector2{0.0f, box.size.y});
    const float minX = std::min({w00.x, w10.x, w01.x, w10.x + w01.x - w00.x});
    const float maxX = std::max({w00.x, w10.x, w01.x, w10.x + w01.x - w00.x});
    if (maxX < view_.left() - 8.0f || minX > view_.right() + 8.0f) return;

    if (object.CompareTag(Tags::Finish)) {
        DrawFinish({(w00.x + w10.x) * 0.5f, std::min(w00.y, w10.y)}, kFinishHeight);
        return;
    }
    if (object.CompareTag(Tags::Checkpoint)) {
        DrawCheckpoint({(w00.x + w10.x) * 0.5f, std::min(w00.y, w10.y)}, kCheckpointHeight);
        return;
    }
    const Vector2 s00 = view_.ToScreen(w00);
    const PictureFrame frame{s00, view_.ToScreen(w10) - s00, view_.ToScreen(w01) - s00};
    const Picture* picture = looks_.ForLevelObject(object.tag, object.name);
    if (const auto* prop = object.GetComponent<SetFalse>()) {
        // A mine or ramp shows while its sprite does (it hides once exploded, or until touched);
        // one without a picture by name takes the one of its role, drawn once over its colliders.
        if (prop->BombImage && !prop->BombImage->activeInHierarchy()) return;
        if (!picture && object.GetComponent<engine::Collider2D>() == &collider)
            picture = looks_.Sprite(SetFalsePicture(*prop));
    }
    if (picture) {
        // A plank playing its breaking animation fades out as the animation runs.
        float opacity = 1.0f;
        if (const auto* animator = object.GetComponent<engine::Animator>();
            animator && animator->enabled() && animator->currentStateName() == content::kPlankBreakState)
            opacity = std::clamp(1.0f - animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f, 1.0f);
        painter_.DrawPicture(
            *picture, frame,
            [&](const LookPart& part) {
                Rgba colour = part.role == "prop"     ? theme.prop
                              : part.role == "ground" ? theme.groundFill
                                                      : part.colour;
                colour.a = static_cast<uint8_t>(std::lround(colour.a * opacity));
                return colour;
            },
            kObjectRim);
        return;
    }
    if (collider.isTrigger()) return;  // zones without a look are invisible
    // A solid without a picture of its own: its shape in the theme's prop colour.
    const Rgba fill = theme.prop, rim = Shade(theme.prop, 0.55f);
    if (dynamic_cast<const engine::CircleCollider2D*>(&collider)) {
        const Vector2 centre = frame.Map({0.5f, 0.5f});
        const float radius = (frame.axisX.magnitude() + frame.axisY.magnitude()) * 0.25f;
        painter_.Circle(centre, radius + kObjectRim, rim);
        painter_.Circle(centre, radius, fill);
        return;
    }
    scratch_.clear();
    if (auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(&collider)) {
        for (const Vector2& p : polygon->points())
            scratch_.push_back(view_.ToScreen(world(p + collider.offset())));
        const std::vector<Vector2> triangles = engine::PolygonCollider2D::Triangulate(scratch_);
        painter_.Outline(scratch_, kObjectRim * 2.0f, rim);
        painter_.Triangles(triangles, fill);
        return;
    }
    scratch_ = {frame.Map({0, 0}), frame.Map({1, 0}), frame.Map({1, 1}), frame.Map({0, 1})};
    painter_.Outline(scratch_, kObjectRim * 2.0f, rim);
    painter_.ConvexPolygon(scratch_, fill);
}

void SceneRenderer::DrawSpawner(const SetFalse& spawner) {
    // Its zone is only where it is set off: the marker stands where the rival will join the race,
    // until it has.
    const Picture* picture = looks_.Sprite("spawner");
    if (!picture || !spawner.OppoActive) return;
    const engine::Vector3 at = spawner.OppoBikePosition->transform().position();
    const Vector2 foot = view_.ToScreen({at.x, at.y});
    const Vector2 size = kSpawnerSize * view_.pixelsPerUnit;
    if (foot.x < -size.x || foot.x > view_.width + size.x) return;
    painter_.DrawPicture(*picture, {foot - Vector2{size.x * 0.5f, 0.0f}, {size.x, 0.0f}, {0.0f, -size.y}},
                         OwnColour, kObjectRim);
}

void SceneRenderer::DrawFinish(Vector2 base, float height) {
    const float ppu = view_.pixelsPerUnit;
    const Rgba pole{235, 235, 240, 255}, poleRim{60, 60, 70, 255};
    for (float side : {-1.0f, 1.0f}) {
        const Vector2 foot = view_.ToScreen({base.x + side * kFinishHalfWidth, base.y});
        const Vector2 head = view_.ToScreen({base.x + side * kFinishHalfWidth, base.y + height});
        painter_.Line(foot, head, 0.32f * ppu + kObjectRim * 2.0f, poleRim);
        painter_.Line(foot, head, 0.32f * ppu, pole);
    }
    // A checkered banner across the top of the gate.
    const float bannerTop = base.y + height, bannerBottom = base.y + height - 1.4f;
    const int columns = 12, rows = 2;
    const Vector2 tl = view_.ToScreen({base.x - kFinishHalfWidth, bannerTop});
    const Vector2 br = view_.ToScreen({base.x + kFinishHalfWidth, bannerBottom});
    painter_.FillRect(tl.x - kObjectRim, tl.y - kObjectRim, br.x - tl.x + 2 * kObjectRim,
                      br.y - tl.y + 2 * kObjectRim, poleRim);
    const float cw = (br.x - tl.x) / columns, ch = (br.y - tl.y) / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const Rgba colour = (r + c) % 2 == 0 ? Rgba{250, 250, 250, 255} : Rgba{30, 30, 36, 255};
            const Vector2 p{tl.x + c * cw, tl.y + r * ch};
            painter_.Quad(p, {p.x + cw, p.y}, {p.x + cw, p.y + ch}, {p.x, p.y + ch}, colour);
        }
}

void SceneRenderer::DrawCheckpoint(Vector2 base, float height) {
    const float ppu = view_.pixelsPerUnit;
    const Vector2 foot = view_.ToScreen(base), head = view_.ToScreen({base.x, base.y + height});
    const Rgba rim{60, 50, 40, 255};
    painter_.Line(foot, head, 0.2f * ppu + kObjectRim * 2.0f, rim);
    painter_.Line(foot, head, 0.2f * ppu, Rgba{230, 230, 230, 255});
    // The flag waves a little.
    const float wave = std::sin(time_ * 5.0f) * 0.15f;
    scratch_ = {head, view_.ToScreen({base.x + 2.2f, base.y + height - 0.7f + wave}),
                view_.ToScreen({base.x, base.y + height - 1.4f})};
    painter_.Outline(scratch_, kObjectRim * 2.0f, rim);
    painter_.ConvexPolygon(scratch_, Rgba{255, 140, 30, 255});
}

void SceneRenderer::CollectOwnDrawn() {
    ownDrawn_.clear();
    bikes_.clear();
    opponents_.clear();
    playerRockets_.clear();
    rivalRockets_.clear();
    terrain_.clear();
    auto* runtime = engine::Runtime::Exists() ? &engine::Runtime::Current() : nullptr;
    if (!runtime) return;
    for (const Bike_Controller* bike : runtime->FindObjectsOfType<Bike_Controller>()) {
        bikes_.push_back(bike);
        ownDrawn_.insert(ObjectKey(RootOf(bike->gameObject())));
    }
    for (const Bike_Controller_enemy* opponent : runtime->FindObjectsOfType<Bike_Controller_enemy>()) {
        opponents_.push_back(opponent);
        ownDrawn_.insert(ObjectKey(RootOf(opponent->gameObject())));
    }
    // Pooled copies live under their pool: the copy itself is marked, not the root.
    for (const HomingRocket* rocket : runtime->FindObjectsOfType<HomingRocket>())
        playerRockets_.push_back(&rocket->gameObject());
    for (const HomingRocketEnemy* rocket : runtime->FindObjectsOfType<HomingRocketEnemy>())
        rivalRockets_.push_back(&rocket->gameObject());
    for (const auto* rockets : {&playerRockets_, &rivalRockets_})
        for (const engine::GameObject* rocket : *rockets) ownDrawn_.insert(ObjectKey(*rocket));
    if (const BombEffectPooler* pool = BombEffectPooler::instance.ptr())
        for (const auto& blast : pool->ListBombs)
            if (blast) ownDrawn_.insert(ObjectKey(*blast));
    for (const engine::EdgeCollider2D* edge : runtime->FindObjectsOfType<engine::EdgeCollider2D>())
        if (edge->enabled() && !edge->isTrigger() && !OwnDrawn(edge->gameObject()) &&
            !PropPainter::PaintsEdge(*edge))
            terrain_.push_back(edge);
}

bool SceneRenderer::OwnDrawn(const engine::GameObject& object) const {
    if (ownDrawn_.empty()) return false;
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (ownDrawn_.count(ObjectKey(t->gameObject()))) return true;
    return false;
}

void SceneRenderer::DrawBikes() {
    // Opponents first: the player's bike stays in front where they meet.
    for (const Bike_Controller_enemy* opponent : opponents_) DrawOpponent(*opponent);
    const LevelManager* board = LevelManager::instance.ptr();
    const Bike_Body_script* body = Bike_Body_script::instance.ptr();
    for (const Bike_Controller* bike : bikes_) {
        const Rider* rider = bike->gameObject().GetComponentInChildren<Rider>();
        BikeDrawing drawing;
        drawing.rear = bike->rearWheel.get();
        drawing.front = bike->front_wheel.get();
        drawing.rider = rider ? &rider->transform() : nullptr;
        drawing.riderShown = !Rider::isPlayerDead;
        drawing.look = &looks_.Bike(MainManager::BikeSelect);
        drawing.skin = bike->gameObject().GetComponent<BikePartChanger>();
        drawing.boosting =
            (board && board->boostApplied) || (body && body->collector && body->collector->activeSelf());
        drawing.headlight = body && body->bikeLight && body->bikeLight->activeInHierarchy();
        const auto onScreen = DrawBike(drawing);
        if (onScreen && body && body->P_Emoji && body->P_Emoji->activeInHierarchy())
            DrawEmoji(body->P_EmojiShown, onScreen->top);
    }
}

std::optional<SceneRenderer::BikeOnScreen> SceneRenderer::DrawBike(const BikeDrawing& bike) {
    if (!bike.rear || !bike.front || !bike.look) return std::nullopt;
    const auto wheelRadius = [](const engine::GameObject& wheel) {
        const auto* circle = wheel.GetComponentInChildren<engine::CircleCollider2D>();
        return circle ? WorldRadius(*circle) : content::kWheelRadius;
    };
    const engine::Vector3 r3 = bike.rear->transform().position(), f3 = bike.front->transform().position();
    const Vector2 rw{r3.x, r3.y}, fw{f3.x, f3.y};
    const float wheelbase = Vector2::Distance(rw, fw);
    if (wheelbase < 0.05f) return std::nullopt;
    const Vector2 rs = view_.ToScreen(rw), fs = view_.ToScreen(fw);
    if (std::max(rs.x, fs.x) < -200.0f || std::min(rs.x, fs.x) > view_.width + 200.0f) return std::nullopt;

    // The axle frame: rear axle (0, 0), front axle (1, 0), y up, in wheelbase units.
    const Vector2 axisX = fs - rs;
    const PictureFrame axle{rs, axisX, {axisX.y, -axisX.x}};

    if (bike.boosting) {
        // Boost flame behind the exhaust.
        const float flicker = 0.85f + 0.15f * std::sin(time_ * 40.0f);
        const Vector2 pipe = axle.Map({0.05f, 0.36f});
        const Vector2 across = axle.axisY * 0.07f;
        // Long enough to show past the longest tail (the opponents' frames reach back to -0.24).
        painter_.Triangle(pipe + across, pipe - across, axle.Map({-0.7f * flicker, 0.40f}),
                          Rgba{255, 120, 20, 230});
        painter_.Triangle(pipe + across * 0.6f, pipe - across * 0.6f, axle.Map({-0.48f * flicker, 0.38f}),
                          Rgba{255, 230, 90, 255});
    } else if (bike.exhaust) {
        // A thin drift of exhaust smoke, puffs moving back from the pipe.
        for (int puff = 0; puff < 3; ++puff) {
            const float age = Fraction(time_ * 1.5f + static_cast<float>(puff) / 3.0f);
            const Vector2 at = axle.Map({0.02f - 0.4f * age, 0.34f + 0.12f * age});
            painter_.Circle(at, axle.axisX.magnitude() * (0.04f + 0.07f * age),
                            Rgba{200, 200, 205, static_cast<uint8_t>(110.0f * (1.0f - age))});
        }
    }
    if (bike.headlight) {
        // The headlight's beam ahead of the front wheel.
        const Vector2 lamp = axle.Map({1.05f, 0.42f});
        painter_.Triangle(lamp, axle.Map({3.2f, 0.95f}), axle.Map({3.2f, -0.05f}), Rgba{255, 244, 190, 70});
        painter_.Triangle(lamp, axle.Map({2.2f, 0.7f}), axle.Map({2.2f, 0.15f}), Rgba{255, 248, 210, 90});
    }
    const float ppu = view_.pixelsPerUnit;
    if (bike.skin) {
        const BikePartChanger& skin = *bike.skin;
        DrawPartRenderers({skin.rearTyre.get(), skin.frontTyre.get(), skin.body.get(), skin.rearShock.get(),
                           skin.frontShock.get()});
    } else {
        DrawBikeLook(painter_, looks_, *bike.look, axle,
                     {wheelRadius(*bike.rear) * ppu, wheelRadius(*bike.front) * ppu},
                     {bike.rear->transform().eulerZ(), bike.front->transform().eulerZ()});
    }

    // Over the middle of the bike, a rider's height up the bike's own up axis.
    const Vector2 middle = (rw + fw) * 0.5f;
    const Vector2 up = Vector2{-(fw - rw).y, (fw - rw).x} * (1.0f / wheelbase);
    const BikeOnScreen onScreen{axle, middle + up * (kOverBikeUnits * wheelbase)};
    if (!bike.riderShown) return onScreen;
    if (bike.skin) {
        const BikePartChanger& skin = *bike.skin;
        DrawPartRenderers({skin.thigh.get(), skin.leg.get(), skin.foot.get(), skin.chest.get(),
                           skin.head.get(), skin.shoulder.get(), skin.arm.get(), skin.hand.get()});
        return onScreen;
    }
    // The rider sits in its own object's frame, so its lean and animation show.
    PictureFrame seat = SeatFrame(axle, wheelbase);
    if (bike.rider) {
        const engine::Transform& t = *bike.rider;
        const auto at = [&](Vector2 local) {
            const engine::Vector3 w = t.TransformPoint(engine::Vector3(local));
            return view_.ToScreen({w.x, w.y});
        };
        const Vector2 origin = at({0.0f, 0.0f});
        seat = PictureFrame{origin, at({1.0f, 0.0f}) - origin, at({0.0f, 1.0f}) - origin};
    }
    DrawRiderLook(painter_, looks_, *bike.look, seat);
    return onScreen;
}

void SceneRenderer::DrawOpponent(const Bike_Controller_enemy& opponent) {
    // The wheels the joints drive; a template without joints names its wheel children.
    const auto wheel = [&](const engine::Ref<engine::WheelJoint2D>& joint, std::string_view child) {
        if (joint && joint->connectedBody()) return &joint->connectedBody()->gameObject();
        const engine::Transform* found = opponent.transform().Find(child);
        return found ? &found->gameObject() : static_cast<engine::GameObject*>(nullptr);
    };
    const engine::Transform& root = opponent.transform();
    const auto childOn = [&](int index) {
        return index < root.childCount() && root.GetChild(index).gameObject().activeSelf();
    };
    const Enemy_Rider* rider = opponent.gameObject().GetComponentInChildren<Enemy_Rider>();
    BikeDrawing drawing;
    drawing.rear = wheel(opponent.R_Tyre, "RearWheel");
    drawing.front = wheel(opponent.F_Tyre, "FrontWheel");
    drawing.rider = rider ? &rider->transform() : nullptr;
    drawing.look = &looks_.Opponent(opponent.look);
    drawing.boosting =
        childOn(0) || childOn(1) || (opponent.BoostEffect && opponent.BoostEffect->activeSelf());
    drawing.exhaust = opponent.CylinderEffect && opponent.CylinderEffect->activeSelf();
    const auto onScreen = DrawBike(drawing);
    if (!onScreen) return;
    DrawHealthPips(opponent, onScreen->top);
    if (opponent.EmojiSprite && opponent.EmojiSprite->activeInHierarchy())
        DrawEmoji(opponent.EmojiShown, onScreen->top);
}

void SceneRenderer::DrawHealthPips(const Bike_Controller_enemy& opponent, Vector2 top) {
    const Picture* pip = looks_.Sprite("health_pip");
    if (!pip) return;
    const float size = std::max(kPipUnits * view_.pixelsPerUnit, kPipMinPixels);
    // Clear of the helmet: the row's middle half a pip over the top of the bike.
    const Vector2 centre = view_.ToScreen(top) - Vector2{0.0f, size * 0.7f};
    const float step = size * 1.15f;
    const float left = centre.x - step * (static_cast<float>(opponent.HealthBar.size()) - 1.0f) * 0.5f;
    for (size_t i = 0; i < opponent.HealthBar.size(); ++i) {
        const auto& shown = opponent.HealthBar[i];
        if (!shown || !shown->activeInHierarchy()) continue;
        const Vector2 at{left + step * static_cast<float>(i) - size * 0.5f, centre.y + size * 0.5f};
        painter_.DrawPicture(*pip, {at, {size, 0.0f}, {0.0f, -size}}, OwnColour, 1.0f);
    }
}

void SceneRenderer::DrawEmoji(const engine::Sprite& emoji, Vector2 top) {
    const float size = std::max(kEmojiUnits * view_.pixelsPerUnit, kEmojiMinPixels);
    // Up and to the right of the rider, its tail pointing down at the bike.
    const Vector2 centre = view_.ToScreen(top) + Vector2{size * 0.85f, -size * 0.6f};
    const PictureFrame frame{centre + Vector2{-size * 0.5f, size * 0.5f}, {size, 0.0f}, {0.0f, -size}};
    const PartColour colours = OwnColour;
    if (const Picture* bubble = looks_.Sprite("emoji_bubble"))
        painter_.DrawPicture(*bubble, frame, colours, 1.5f);
    const Picture* face = looks_.Sprite(emoji.name);
    if (!face) return;
    const float inset = size * 0.12f;
    const PictureFrame inner{frame.origin + Vector2{inset, -inset * 0.6f},
                             {size - 2.0f * inset, 0.0f},
                             {0.0f, -(size - 2.0f * inset)}};
    painter_.DrawPicture(*face, inner, colours, 1.0f);
}

void SceneRenderer::DrawDebris() {
    for (const DebrisShape& shape : debris_) {
        const BikeLook& look = looks_.Opponent(shape.piece->look);
        if (shape.piece->piece == OpponentDebris::Piece::Wheel) {
            DrawLooseWheel(look, *shape.collider);
            continue;
        }
        // The frame alone, its axles at the ends of the piece's box (as long as the wheelbase),
        // level with its middle.
        const LocalBox box = BoundsOf(*shape.collider);
        if (box.size.x <= 0.0f) continue;
        const float middle = box.min.y + box.size.y * 0.5f;
        const PictureFrame frame =
            FrameOf(shape.collider->transform(), {{box.min.x, middle}, {box.size.x, box.size.x}}, view_);
        if (frame.origin.x < -400.0f || frame.origin.x > view_.width + 400.0f) continue;
        painter_.DrawPicture(looks_.BikeStyle(look.style), frame, LookColours(look),
                             PictureRim(view_.pixelsPerUnit));
    }
}

void SceneRenderer::DrawRockets() {
    const auto draw = [&](const engine::GameObject& rocket, std::string_view sprite) {
        const Picture* picture = looks_.Sprite(sprite);
        if (!picture || !rocket.activeInHierarchy()) return;
        const engine::Transform& t = rocket.transform();
        // Its collider's box when it has one; otherwise a rocket's usual size round its middle.
        LocalBox box{{-kRocketSize.x * 0.5f, -kRocketSize.y * 0.5f}, kRocketSize};
        if (const auto* collider = rocket.GetComponent<engine::Collider2D>()) box = BoundsOf(*collider);
        if (box.size.x <= 0.0f || box.size.y <= 0.0f) return;
        const float grow = kRocketMinPixels / (box.size.x * view_.pixelsPerUnit);
        if (grow > 1.0f) {
            const Vector2 middle = box.min + box.size * 0.5f;
            box.size = box.size * grow;
            box.min = middle - box.size * 0.5f;
        }
        painter_.DrawPicture(*picture, FrameOf(t, box, view_), OwnColour, 1.0f);
    };
    for (const engine::GameObject* rocket : playerRockets_) draw(*rocket, "rocket");
    for (const engine::GameObject* rocket : rivalRockets_) draw(*rocket, "rocket_rival");
}

float SceneRenderer::BlastProgress(float shownFor, float timer, float clipTime, float clipLength) {
    if (clipLength > 0.0f) return std::clamp(clipTime / clipLength, 0.0f, 1.0f);
    if (timer > 0.0f) return std::clamp(shownFor / timer, 0.0f, 1.0f);
    return 0.0f;
}

void SceneRenderer::DrawBlasts() {
    BombEffectPooler* pool = BombEffectPooler::instance.ptr();
    const Picture* picture = looks_.Sprite("blast");
    if (!pool || !picture) return;
    for (const auto& blast : pool->ListBombs) {
        if (!blast || !blast->activeInHierarchy()) continue;
        // How far it has played comes from the blast itself: its own clip, else the timer that
        // hides it again.
        float clipTime = 0.0f, clipLength = 0.0f, shownFor = 0.0f, timer = 0.0f;
        if (auto* skeleton = blast->GetComponentInChildren<engine::SkeletonAnimation>())
            if (const auto entry = skeleton->state().GetCurrent(0)) {
                clipTime = entry->AnimationTime();
                clipLength = entry->animationDuration();
            }
        if (const auto* hide = blast->GetComponent<Destroy>()) {
            shownFor = hide->ShownFor();
            timer = hide->timer;
        }
        const float progress = BlastProgress(shownFor, timer, clipTime, clipLength);
        // It bursts out fast, then swells slowly while it fades.
        const float grow = 0.5f + 0.7f * (1.0f - (1.0f - progress) * (1.0f - progress));
        const float fade = std::clamp((1.0f - progress) / 0.4f, 0.0f, 1.0f);
        const engine::Vector3 at = blast->transform().position();
        const float size = kBlastUnits * grow * view_.pixelsPerUnit;
        const Vector2 centre = view_.ToScreen({at.x, at.y});
        if (centre.x < -size || centre.x > view_.width + size) continue;
        painter_.DrawPicture(
            *picture, {centre + Vector2{-size * 0.5f, size * 0.5f}, {size, 0.0f}, {0.0f, -size}},
            [fade](const LookPart& part) {
                Rgba colour = part.colour;
                colour.a = static_cast<uint8_t>(std::lround(colour.a * fade));
                return colour;
            },
            1.0f);
    }
}

PictureFrame SceneRenderer::SeatFrame(const PictureFrame& axle, float wheelbase) {
    const float unit = 1.0f / std::max(wheelbase, 0.01f);
    return {axle.Map(kSeat), axle.axisX * unit, axle.axisY * unit};
}

void SceneRenderer::DrawBikeLook(Painter& painter, const Looks& looks, const BikeLook& look,
                                 const PictureFrame& axle, std::array<float, 2> wheelRadii,
                                 std::array<float, 2> wheelDegrees) {
    for (int i = 0; i < 2; ++i)
        DrawWheel(painter, look, axle.Map({static_cast<float>(i), 0.0f}), wheelRadii[static_cast<size_t>(i)],
                  wheelDegrees[static_cast<size_t>(i)]);
    // The wheels are content::kWheelRadius units: their size in pixels gives the bike's scale.
    painter.DrawPicture(looks.BikeStyle(look.style), axle, LookColours(look),
                        PictureRim(wheelRadii[0] / content::kWheelRadius));
}

void SceneRenderer::DrawWheel(Painter& painter, const BikeLook& look, Vector2 centre, float radius,
                              float degrees) {
    const Rgba tyre = look.Colour("tyre"), rim = look.Colour("rim");
    // Screen y points down, so a counter-clockwise wheel turns the other way on screen.
    const float spin = -degrees * engine::Mathf::Deg2Rad;
    painter.Circle(centre, radius + PictureRim(radius / content::kWheelRadius), Shade(tyre, 0.5f));
    painter.Circle(centre, radius, tyre);
    // A lighter sidewall keeps the rim apart from a dark tyre at race zoom.
    painter.Ring(centre, radius * 0.74f, radius * 0.82f, Tint(tyre, 0.22f));
    painter.Ring(centre, radius * 0.62f, radius * 0.74f, rim);
    for (int spoke = 0; spoke < 5; ++spoke) {
        const float angle = spin + kTau * static_cast<float>(spoke) / 5.0f;
        const Vector2 d{std::cos(angle), std::sin(angle)};
        painter.Line(centre + d * (radius * 0.16f), centre + d * (radius * 0.66f),
                     std::max(1.5f, radius * 0.09f), rim, false);
    }
    painter.Circle(centre, radius * 0.2f, Shade(rim, 0.8f));
}

bool SceneRenderer::DrawLookPart(Painter& painter, const Looks& looks, std::string_view sprite,
                                 const PictureFrame& box, float rim, float wheelDegrees) {
    const auto part = content::ParseLookPartSprite(sprite);
    if (!part) return false;
    const BikeLook& look = looks.Bike(part->look);
    switch (part->part) {
        case content::LookPartKind::Frame: {
            // The box stands for content's frame box in the axle frame.
            const PictureFrame axle{box.Map({-content::kFrameBoxLeft / content::kFrameBoxWidth,
                                             -content::kFrameBoxBottom / content::kFrameBoxHeight}),
                                    box.axisX * (1.0f / content::kFrameBoxWidth),
                                    box.axisY * (1.0f / content::kFrameBoxHeight)};
            painter.DrawPicture(looks.BikeStyle(look.style), axle, LookColours(look), rim);
            break;
        }
        case content::LookPartKind::Wheel:
            DrawWheel(painter, look, box.Map({0.5f, 0.5f}),
                      std::min(box.axisX.magnitude(), box.axisY.magnitude()) * 0.5f, wheelDegrees);
            break;
        default:
            painter.DrawPicture(looks.Part(content::kLookPartWords[static_cast<size_t>(part->part)]), box,
                                LookColours(look), rim);
    }
    return true;
}

void SceneRenderer::DrawRiderLook(Painter& painter, const Looks& looks, const BikeLook& look,
                                  const PictureFrame& seat) {
    const float rim = PictureRim(seat.Scale());
    painter.DrawPicture(looks.Rider(), seat, LookColours(look), rim);
    if (!look.outfit.empty()) painter.DrawPicture(looks.Outfit(look.outfit), seat, LookColours(look), rim);
}

}  // namespace app
