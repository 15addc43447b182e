/*
 * Finds gravity zones, paths, fans, boards and broken boxes in the running scene by their
 * components and paints them, keeping nothing about them between frames. The two public draw calls
 * each store the view first, because the private helpers cull and project through it; without a
 * current Runtime they draw nothing. Corners are laid out in an object's local units, taken to
 * world space through its transform and then to pixels through the view. Boards and broken boxes
 * share one point buffer, which is refilled for each polygon.
 */
#include "app/PropPainter.h"

#include <algorithm>
#include <cmath>

#include "animation/Animator.h"
#include "app/ColliderBounds.h"
#include "bike/Bike_Body_script.h"
#include "bike/LerpMe.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "level_objects/DisableCollider.h"
#include "level_objects/Fan_Fins_Script.h"
#include "level_objects/GivePath.h"
#include "level_objects/GravityChanger.h"
#include "physics/BoxCollider2D.h"
#include "physics/Collider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/PathTerrain2D.h"
#include "state/Tags.h"

namespace app {

namespace {

using engine::Vector2;

// Gravity zones: the tint, the arrows' spacing (units) and their drift per unit of pull (units/s per
// units/s²); a pull stronger than the level's is warm, a weaker one cool.
constexpr Rgba kWeakPull{120, 150, 255, 46};
constexpr Rgba kStrongPull{255, 120, 90, 46};
constexpr Rgba kArrow{255, 255, 255, 150};
constexpr float kArrowSpacing = 3.0f;
constexpr float kArrowSize = 0.6f;
// A pull of 10 units/s² moves the arrows 1.2 units/s.
constexpr float kDriftPerPull = 0.12f;
// Paths: the plank road's depth (units), its ghost while hidden.
constexpr float kRoadDepth = 0.5f;
constexpr Rgba kGhost{255, 255, 255, 70};
// Fans and scenery.
constexpr Vector2 kFanSize{3.0f, 3.0f};
constexpr Rgba kHousing{70, 76, 86, 255};
constexpr Rgba kBlade{205, 212, 222, 255};
constexpr Vector2 kBoardSize{4.0f, 0.7f};
constexpr Rgba kBoard{214, 176, 96, 255};
constexpr Rgba kBrokenBox{198, 160, 110, 110};

// Rounds down rather than towards zero, so negative input wraps as well: -0.25 gives 0.75. Arrows
// drifting left or down rely on this.
float Fract(float v) {
    return v - std::floor(v);
}

// Scales the colour's own alpha instead of replacing it: an alpha of 150 at 0.5 becomes 75. The
// clamp keeps the result within the byte.
Rgba WithAlpha(Rgba colour, float alpha) {
    colour.a = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * colour.a));
    return colour;
}

Vector2 World(const engine::Transform& t, Vector2 local) {
    const engine::Vector3 w = t.TransformPoint(engine::Vector3(local));
    return {w.x, w.y};
}

/// The pull of a zone the bike body or a GravityChanger gives, if it is a gravity zone.
std::optional<Vector2> PullOf(const engine::Collider2D& zone) {
    // A GravityChanger takes precedence over the tags, so a tagged zone that also has one shows
    // the changer's value.
    if (const auto* changer = zone.gameObject().GetComponent<GravityChanger>())
        return changer->valueForGravity;
    if (zone.CompareTag(Tags::Low_Gravity)) return Bike_Body_script::kLowGravity;
    if (zone.CompareTag(Tags::Semi_Low_Gravity)) return Bike_Body_script::kSemiLowGravity;
    return std::nullopt;
}

}  // namespace

// Must agree with DrawPaths, which looks for the same component; an edge reported here but not
// drawn there would be missing from the picture.
bool PropPainter::PaintsEdge(const engine::EdgeCollider2D& edge) {
    return edge.gameObject().GetComponent<engine::PathTerrain2D>() != nullptr;
}

void PropPainter::DrawZones(const SceneRenderer::View& view, float time) {
    view_ = view;
    auto* runtime = engine::Runtime::Exists() ? &engine::Runtime::Current() : nullptr;
    if (!runtime) return;
    for (const engine::Collider2D* zone : runtime->FindObjectsOfType<engine::Collider2D>()) {
        // Only a switched-on trigger can count as a zone; solid colliders are passed over even
        // when they carry a gravity tag.
        if (!zone->enabled() || !zone->isTrigger()) continue;
        if (const auto pull = PullOf(*zone)) DrawGravityZone(*zone, *pull, time);
    }
}

void PropPainter::DrawGravityZone(const engine::Collider2D& zone, Vector2 gravity, float time) {
    const engine::Transform& t = zone.transform();
    const LocalBox box = BoundsOf(zone);
    // A box without area has no axis to place arrows along, and the axis lengths are divisors
    // below.
    if (box.size.x <= 0.0f || box.size.y <= 0.0f) return;
    // The zone is described by one corner and two world-space side vectors, so a turned or scaled
    // zone keeps its true outline and the arrows can be placed by fractions of each side.
    const Vector2 origin = World(t, box.min);
    const Vector2 axisX = World(t, box.min + Vector2{box.size.x, 0.0f}) - origin;
    const Vector2 axisY = World(t, box.min + Vector2{0.0f, box.size.y}) - origin;
    // Any of the four corners can be the outermost once the zone is turned, so all of them are
    // compared.
    const float left =
        std::min({origin.x, origin.x + axisX.x, origin.x + axisY.x, origin.x + axisX.x + axisY.x});
    const float right =
        std::max({origin.x, origin.x + axisX.x, origin.x + axisY.x, origin.x + axisX.x + axisY.x});
    if (right < view_.left() || left > view_.right()) return;

    const float pull = gravity.magnitude();
    const float levelPull = Bike_Body_script::kGravity.magnitude();
    // A pull exactly as strong as the level's gets the weak tint, since the comparison is strict.
    painter_.Quad(view_.ToScreen(origin), view_.ToScreen(origin + axisX),
                  view_.ToScreen(origin + axisX + axisY), view_.ToScreen(origin + axisY),
                  pull > levelPull ? kStrongPull : kWeakPull);

    // Chevrons pointing the way the zone pulls, drifting that way as fast as it pulls, wrapped in the
    // zone; with no pull at all they stand still, pointing nowhere in particular (down).
    const Vector2 down = pull > 1e-3f ? gravity * (1.0f / pull) : Vector2{0.0f, -1.0f};
    // A quarter turn from the pull: for a pull straight down, (0, -1), this is (1, 0).
    const Vector2 across{-down.y, down.x};
    const Vector2 drift = down * (pull * kDriftPerPull * time);
    const float lengthX = axisX.magnitude(), lengthY = axisY.magnitude();
    // Turns the drift into a fraction of each side: the dot product over the length gives units
    // along the side, and the second division gives the share of it. A drift of 3 units along a
    // side of 6 gives 18 / 36 = 0.5.
    const Vector2 shift{Vector2::Dot(drift, axisX) / (lengthX * lengthX),
                        Vector2::Dot(drift, axisY) / (lengthY * lengthY)};
    // The cast rounds down, so a side of 10 units gets 3 arrows, and the lower limit gives a zone
    // smaller than the spacing one arrow.
    const int columns = std::max(1, static_cast<int>(lengthX / kArrowSpacing));
    const int rows = std::max(1, static_cast<int>(lengthY / kArrowSpacing));
    const float width = std::max(1.5f, 0.12f * view_.pixelsPerUnit);
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            // The half step centres the arrows in their cells: three columns start at 1/6, 1/2 and
            // 5/6. Adding the shift and keeping the fraction brings an arrow that leaves one side
            // back in at the opposite one.
            const float u = Fract((i + 0.5f) / columns + shift.x), v = Fract((j + 0.5f) / rows + shift.y);
            const Vector2 tip = origin + axisX * u + axisY * v;
            // Fading in and out at the zone's edges, so the wrap does not show.
            const float edge = std::min({u, 1.0f - u, v, 1.0f - v}) * 6.0f;
            // The factor reaches 1 at a sixth of the zone from the nearest side, and WithAlpha
            // clamps anything above. At 0.05 from a side it is 0.3, so the arrow's alpha of 150
            // drops to 45.
            const Rgba colour = WithAlpha(kArrow, edge);
            // Both strokes start one arrow size behind the tip and one to the side, which makes a
            // right-angled chevron.
            const Vector2 back = tip - down * kArrowSize;
            painter_.Line(view_.ToScreen(back + across * kArrowSize), view_.ToScreen(tip), width, colour);
            painter_.Line(view_.ToScreen(back - across * kArrowSize), view_.ToScreen(tip), width, colour);
        }
    }
}

void PropPainter::DrawProps(const SceneRenderer::View& view, const ThemeLook& theme) {
    view_ = view;
    auto* runtime = engine::Runtime::Exists() ? &engine::Runtime::Current() : nullptr;
    if (!runtime) return;
    DrawPaths(*runtime, theme);
    DrawFans(*runtime, theme);
    DrawSignboards(*runtime);
    DrawBrokenBoxes(*runtime);
}

void PropPainter::DrawPaths(engine::Runtime& runtime, const ThemeLook& theme) {
    for (const engine::PathTerrain2D* path : runtime.FindObjectsOfType<engine::PathTerrain2D>()) {
        // DrawPath needs at least one sample: it reads the first and last, and subtracts one from
        // the unsigned count.
        if (!path->gameObject().activeInHierarchy() || path->samples().empty()) continue;
        const auto* edge = path->GetComponent<engine::EdgeCollider2D>();
        // The share of the road to draw, from 0 (ghost only) to 1 (whole). It stays 1 when the
        // path has no edge collider or an enabled one.
        float shown = 1.0f;
        if (edge && !edge->enabled()) {
            // Hidden: a ghost until its zone opens it, then laid out from its start as the state plays.
            const auto* animator = path->GetComponent<engine::Animator>();
            // The clamp holds the share at 1 if the state's normalised time runs past its end. In
            // any other state, or without an animator, the path stays a ghost.
            shown = animator && animator->currentStateName() == GivePath::kOpenPathState
                        ? std::clamp(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f, 1.0f)
                        : 0.0f;
        }
        DrawPath(edge, path->samples(), path->transform(), shown, theme);
    }
}

void PropPainter::DrawFans(engine::Runtime& runtime, const ThemeLook& theme) {
    for (const Fan_Fins_Script* fan : runtime.FindObjectsOfType<Fan_Fins_Script>()) {
        if (!fan->isActiveAndEnabled()) continue;
        const engine::Transform& t = fan->transform();
        const auto* shape = fan->GetComponent<engine::Collider2D>();
        // Without a collider a 3 by 3 box centred on the object stands in.
        const LocalBox box = shape ? BoundsOf(*shape) : LocalBox{kFanSize * -0.5f, kFanSize};
        const Vector2 centre = view_.ToScreen(World(t, box.min + box.size * 0.5f));
        const float half = std::min(box.size.x, box.size.y) * 0.5f * view_.pixelsPerUnit;
        if (centre.x + half < 0.0f || centre.x - half > view_.width) continue;
        // The material's texture offset is what animates both looks below; without a material the
        // fan is drawn standing still.
        const Vector2 scroll = fan->material ? fan->material->mainTextureOffset : Vector2{};
        if (fan->material && fan->material->mainTexture == "water") {
            const Vector2 low = view_.ToScreen(World(t, box.min));
            const Vector2 high = view_.ToScreen(World(t, box.min + box.size));
            // Projection can swap which corner is left or upper, so the corners are sorted to give
            // the rectangle a positive size.
            const float x0 = std::min(low.x, high.x), x1 = std::max(low.x, high.x);
            const float y0 = std::min(low.y, high.y), y1 = std::max(low.y, high.y);
            painter_.FillRect(x0, y0, x1 - x0, y1 - y0, theme.water);
            // Crests moving with the surface.
            const float wave = view_.pixelsPerUnit * 1.5f;
            // Each wave is half crest and half gap. The loop starts up to one wave to the left, so
            // a new crest follows as the others move right: with a wave of 60 pixels, an offset of
            // 0.25 starts it 45 pixels before the edge.
            for (float x = x0 - wave + Fract(scroll.x) * wave; x < x1; x += wave)
                painter_.Line({std::max(x, x0), y0 + 2.0f}, {std::min(x + wave * 0.5f, x1), y0 + 2.0f}, 2.0f,
                              Tint(theme.water, 0.5f));
            continue;
        }
        painter_.Circle(centre, half, kHousing);
        // One full texture scroll is one full turn, so an offset of 0.25 turns the blades by 90
        // degrees and whole numbers look alike.
        const float turn = scroll.x * 360.0f;
        for (int blade = 0; blade < 4; ++blade)
            painter_.Pie(centre, half * 0.85f, turn + blade * 90.0f, 40.0f, kBlade);
        // Drawn after the blades, so the hub covers the point where they meet.
        painter_.Circle(centre, half * 0.18f, kHousing);
    }
}

void PropPainter::DrawSignboards(engine::Runtime& runtime) {
    for (const LerpMe* scenery : runtime.FindObjectsOfType<LerpMe>()) {
        if (!scenery->isActiveAndEnabled()) continue;
        const engine::Transform& t = scenery->transform();
        const Vector2 half = kBoardSize * 0.5f;
        // The board's size is fixed in local units; passing its corners through the transform
        // makes it tilt with the object.
        const Vector2 corners[] = {World(t, {-half.x, -half.y}), World(t, {half.x, -half.y}),
                                   World(t, {half.x, half.y}), World(t, {-half.x, half.y})};
        // The buffer still holds the previous polygon, so it must be emptied before each new one.
        scratch_.clear();
        for (const Vector2& c : corners) scratch_.push_back(view_.ToScreen(c));
        painter_.Outline(scratch_, 2.0f, Shade(kBoard, 0.55f));
        painter_.ConvexPolygon(scratch_, kBoard);
        // Marks the local origin, the point the board turns about.
        painter_.Circle(view_.ToScreen(World(t, {})), 0.18f * view_.pixelsPerUnit, Shade(kBoard, 0.45f));
    }
}

void PropPainter::DrawBrokenBoxes(engine::Runtime& runtime) {
    for (const DisableCollider* flimsy : runtime.FindObjectsOfType<DisableCollider>()) {
        const auto* box = flimsy->GetComponent<engine::BoxCollider2D>();
        // A box counts as broken when its collider is off while its object is still active; an
        // intact or deactivated one is skipped.
        if (!box || box->enabled() || !flimsy->gameObject().activeInHierarchy()) continue;
        // Given way: its two halves lie apart, faded.
        const engine::Transform& t = flimsy->transform();
        const Vector2 size = box->size(), at = box->offset();
        for (float side : {-1.0f, 1.0f}) {
            // For a box of 2 by 2 the halves are centred 0.6 to either side and 0.5 below the
            // middle. Each is 0.88 wide and high, which leaves a gap of 0.32 between their bottom
            // corners.
            const Vector2 c = at + Vector2{side * size.x * 0.3f, -size.y * 0.25f};
            const Vector2 h{size.x * 0.22f, size.y * 0.22f};
            // Shifts only the top corners, outwards on each side, so the halves seem to fall away
            // from each other.
            const float lean = side * 0.25f;
            const Vector2 corners[] = {c + Vector2{-h.x, -h.y}, c + Vector2{h.x, -h.y},
                                       c + Vector2{h.x + lean, h.y}, c + Vector2{-h.x + lean, h.y}};
            scratch_.clear();
            for (const Vector2& corner : corners) scratch_.push_back(view_.ToScreen(World(t, corner)));
            painter_.ConvexPolygon(scratch_, kBrokenBox);
        }
    }
}
void PropPainter::DrawPath(const engine::EdgeCollider2D* edge, const std::vector<Vector2>& local,
                           const engine::Transform& at, float shown, const ThemeLook& theme) {
    const Vector2 first = World(at, local.front()), last = World(at, local.back());
    if (std::max(first.x, last.x) < view_.left() - 10.0f || std::min(first.x, last.x) > view_.right() + 10.0f)
        return;
    // The samples do not include the collider's offset, so it is added to each point before the
    // transform to lay the road where the edge is.
    const Vector2 offset = edge ? edge->offset() : Vector2{};
    const size_t pieces = local.size() - 1;
    const float width = std::max(2.0f, 0.15f * view_.pixelsPerUnit);
    if (shown <= 0.0f) {
        // Hidden: every other piece as a faint dash, where the path will be.
        for (size_t i = 0; i < pieces; i += 2)
            painter_.Line(view_.ToScreen(World(at, local[i] + offset)),
                          view_.ToScreen(World(at, local[i + 1] + offset)), width, kGhost);
        return;
    }
    // Rounding up shows a piece as soon as the path starts to open: 0.3 of 8 pieces is 2.4, so 3
    // are drawn.
    const auto count = static_cast<size_t>(std::ceil(shown * static_cast<float>(pieces)));
    for (size_t i = 0; i < std::min(count, pieces); ++i) {
        const Vector2 a = World(at, local[i] + offset), b = World(at, local[i + 1] + offset);
        // The solid side is on the right walking the points: the road's depth hangs there.
        const Vector2 along = (b - a).normalized();
        // Turns the direction a quarter to the right: walking along (1, 0) gives (0, -1), so the
        // planks hang half a unit below the curve.
        const Vector2 depth = Vector2{along.y, -along.x} * kRoadDepth;
        painter_.Quad(view_.ToScreen(a), view_.ToScreen(b), view_.ToScreen(b + depth),
                      view_.ToScreen(a + depth), theme.prop);
        painter_.Line(view_.ToScreen(a), view_.ToScreen(b), width, theme.groundTop);
        painter_.Line(view_.ToScreen(a + depth), view_.ToScreen(b + depth), width * 0.6f,
                      Shade(theme.prop, 0.55f));
    }
}

}  // namespace app
