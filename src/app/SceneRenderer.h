#pragma once
// Draws the world through the main camera: the sky gradient and the two scrolling layers of the
// level's theme, the terrain chains filled below with a lighter top band, the level's props and
// zones, the finish and checkpoint gates, the wreck of a crash (the thrown rider and the loose wheels,
// marked by WreckPart, in the selected bike's look), and every bike with its rider and boost flame:
// the player's in the selected look, each opponent's in its own (with its exhaust, health pips and
// emoji bubble, and its debris once it is wrecked); the rockets in flight and the blasts while shown.
//
// The theme is the number of the far layer's texture ("Far/3" → theme 3, wrapping round the
// themes of the look table); without a parallax rig the first theme is used.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/Looks.h"
#include "app/Painter.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Sprite.h"

namespace engine {
class Camera;
class Collider2D;
class SpriteRenderer;
class EdgeCollider2D;
class GameObject;
class Transform;
}  // namespace engine

class BikePartChanger;
class Bike_Controller;
class Bike_Controller_enemy;
class OpponentDebris;
class SetFalse;
class WreckPart;

namespace app {

class SceneRenderer final {
public:
    SceneRenderer(Painter& painter, const Looks& looks);

    /// The world as `camera` sees it; only the sky when there is no camera.
    void Draw(const engine::Camera* camera);

    /// Theme number named by a background texture ("Far/12" → 12); 0 for anything else.
    static int ThemeIndexOf(const std::string& texture);

    /// Bike `look` in `axle` (rear axle at (0, 0), front axle at (1, 0), y up): wheels of the given
    /// radii (pixels) turned by the given angles (degrees, rear then front), then the frame.
    static void DrawBikeLook(Painter& painter, const Looks& looks, const BikeLook& look,
                             const PictureFrame& axle, std::array<float, 2> wheelRadii,
                             std::array<float, 2> wheelDegrees);
    /// One wheel of bike `look`: tyre, rim, spokes and hub, `radius` pixels, turned by `degrees`.
    static void DrawWheel(Painter& painter, const BikeLook& look, engine::Vector2 centre, float radius,
                          float degrees);
    /// The seated rider of bike `look`, in its outfit if it has one, in `seat` (units, the seat at the
    /// origin, x forward).
    static void DrawRiderLook(Painter& painter, const Looks& looks, const BikeLook& look,
                              const PictureFrame& seat);
    /// Part sprite `sprite` ("bike_07/head", see content::ParseLookPartSprite) in `box`, the unit box
    /// of the part: a frame in its look's style, a wheel turned by `wheelDegrees`, or the part's
    /// picture, each in its look's colours with a rim `rim` pixels wide. False, drawing nothing, for a
    /// name that is no part sprite.
    static bool DrawLookPart(Painter& painter, const Looks& looks, std::string_view sprite,
                             const PictureFrame& box, float rim, float wheelDegrees = 0.0f);
    /// How far a blast has played (0–1): from its clip when it has one (`clipTime` into a clip
    /// `clipLength` long), else `shownFor` seconds into the `timer` that hides it; 0 with neither.
    static float BlastProgress(float shownFor, float timer, float clipTime, float clipLength);
    /// The rider's frame on a bike drawn in `axle` with `wheelbase` units between the axles.
    static PictureFrame SeatFrame(const PictureFrame& axle, float wheelbase);

    /// World → output pixels for one frame.
    struct View {
        engine::Vector2 centre;
        float pixelsPerUnit = 1.0f;
        float width = 0.0f;
        float height = 0.0f;
        engine::Vector2 ToScreen(engine::Vector2 world) const {
            return {width * 0.5f + (world.x - centre.x) * pixelsPerUnit,
                    height * 0.5f - (world.y - centre.y) * pixelsPerUnit};
        }
        float left() const { return centre.x - width * 0.5f / pixelsPerUnit; }
        float right() const { return centre.x + width * 0.5f / pixelsPerUnit; }
    };

private:
    /// A terrain chain in world coordinates, kept while its collider and pose stay the same.
    struct Chain {
        std::vector<engine::Vector2> points;
        std::vector<engine::Vector2> fill;  // triangles of a closed loop
        bool closed = false;
        float minX = 0.0f;
        float maxX = 0.0f;
        uint64_t signature = 0;
        long lastUse = 0;
    };

    void DrawSky(const ThemeLook& theme);
    /// Eases `horizonShift_` towards where the ground under the view's middle is on screen.
    void FollowHorizon(const ThemeLook& theme);
    /// A layer scrolled by `offset` texture widths and moved down by `shift` pixels.
    void DrawLayer(const LayerLook& layer, float offset, float shift);
    void DrawTerrain(const ThemeLook& theme);
    void DrawChain(const Chain& chain, Rgba fill, Rgba top, Rgba outline, bool band);
    /// Level objects; the pieces of a wreck and opponents' debris are gathered into `wreck_` and
    /// `debris_` instead.
    void DrawLevelObjects(const ThemeLook& theme);
    void DrawWreck();
    /// A wheel off its bike, its tyre the circle `collider`, in `look`.
    void DrawLooseWheel(const BikeLook& look, const engine::Collider2D& collider);
    /// The part sprites of `renderers` (active ones; null entries skipped), back to front by their
    /// sorting order.
    void DrawPartRenderers(std::vector<const engine::SpriteRenderer*> renderers);
    void DrawCollider(const engine::Collider2D& collider, const ThemeLook& theme);
    void DrawFinish(engine::Vector2 base, float height);
    void DrawSpawner(const SetFalse& spawner);
    void DrawCheckpoint(engine::Vector2 base, float height);
    /// One bike as the scene shows it: its wheels, its rider's frame, its look and what it has on.
    struct BikeDrawing {
        const engine::GameObject* rear = nullptr;
        const engine::GameObject* front = nullptr;
        /// The rider's own frame; nullptr: the seat of the axle frame.
        const engine::Transform* rider = nullptr;
        bool riderShown = true;
        const BikeLook* look = nullptr;
        /// The player's bike dressed by its skin applier: drawn from its part renderers, not `look`.
        const BikePartChanger* skin = nullptr;
        bool boosting = false;
        bool exhaust = false;
        bool headlight = false;
    };
    /// Where a drawn bike ended up on screen, for what is drawn over it.
    struct BikeOnScreen {
        PictureFrame axle;
        engine::Vector2 top;  // world point over the middle of the bike and rider
    };
    void DrawBikes();
    std::optional<BikeOnScreen> DrawBike(const BikeDrawing& bike);
    void DrawOpponent(const Bike_Controller_enemy& opponent);
    /// The health pips still shown, in a row over the bike.
    void DrawHealthPips(const Bike_Controller_enemy& opponent, engine::Vector2 top);
    /// An emoji in its bubble over a bike.
    void DrawEmoji(const engine::Sprite& emoji, engine::Vector2 top);
    /// The debris of destroyed opponents: loose wheels and frames, each in its opponent's look.
    void DrawDebris();
    void DrawRockets();
    void DrawBlasts();
    const Chain* ChainOf(const engine::EdgeCollider2D& edge);
    /// The objects drawn by their own pass rather than as level objects: bike rigs, opponents,
    /// rockets and blasts (with everything under them). Their passes, and the terrain's, draw from
    /// the lists found here, so each kind is looked up once a frame.
    void CollectOwnDrawn();
    bool OwnDrawn(const engine::GameObject& object) const;

    Painter& painter_;
    const Looks& looks_;
    View view_;
    float time_ = 0.0f;          // seconds of real time, for flicker
    float horizonShift_ = 0.0f;  // pixels the layers are moved down to meet the ground
    bool horizonKnown_ = false;
    long frame_ = 0;
    std::unordered_map<uint64_t, Chain> chains_;
    std::unordered_set<uint64_t> ownDrawn_;
    // This frame's bikes, opponents and rockets (player's and rivals'), found by CollectOwnDrawn.
    std::vector<const Bike_Controller*> bikes_;
    std::vector<const Bike_Controller_enemy*> opponents_;
    std::vector<const engine::GameObject*> playerRockets_;
    std::vector<const engine::GameObject*> rivalRockets_;
    // This frame's terrain: the enabled solid chains that belong to no bike or rocket.
    std::vector<const engine::EdgeCollider2D*> terrain_;
    struct WreckShape {
        const WreckPart* part;
        const engine::Collider2D* collider;
    };
    std::vector<WreckShape> wreck_;
    struct DebrisShape {
        const OpponentDebris* piece;
        const engine::Collider2D* collider;
    };
    std::vector<DebrisShape> debris_;
    std::vector<engine::Vector2> scratch_;
    std::vector<Painter::Column> columns_;
};

}  // namespace app
