// The headless software render: small scenes drawn into a 1280x720 PNG, read back pixel by pixel.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animation/SkeletonAnimation.h"
#include "app/Looks.h"
#include "app/Renderer.h"
#include "app/SceneRenderer.h"
#include "app/Screenshot.h"
#include "bike/Bike_Body_script.h"
#include "bike/Rider.h"
#include "bike/WreckPart.h"
#include "content/BikeLookRecords.h"
#include "core/Camera.h"
#include "core/GameObject.h"
#include "home/BikeSelection.h"
#include "home/MainManager.h"
#include "level_objects/BombEffectPooler.h"
#include "level_objects/GravityChanger.h"
#include "level_objects/HomingRocket.h"
#include "level_objects/SetFalse.h"
#include "opponents/Bike_Controller_enemy.h"
#include "opponents/Enemy_Rider.h"
#include "opponents/OpponentDebris.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/PathTerrain2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/WheelJoint2D.h"
#include "scenes/BikeParts.h"
#include "scenes/CupDisplay.h"
#include "scenes/GarageBike.h"
#include "scenes/OpponentBike.h"
#include "scenes/PlayerBike.h"
#include "scenes/RocketsAndBlasts.h"
#include "scenes/UiKit.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "storage/DataFolder.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

/// The pixel at (x, y) as 0xRRGGBB.
uint32_t Pixel(SDL_Surface& s, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(s.pixels) + y * s.pitch;
    const uint32_t value = *reinterpret_cast<const uint32_t*>(row + x * 4);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(value, s.format, &r, &g, &b);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}

uint32_t Hex(app::Rgba c) {
    return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

/// How many pixels of `image` are exactly `colour`.
int CountColour(SDL_Surface& image, uint32_t colour) {
    int count = 0;
    for (int y = 0; y < image.h; ++y)
        for (int x = 0; x < image.w; ++x) count += Pixel(image, x, y) == colour;
    return count;
}

class RenderTest : public testing_support::EngineFixture {
protected:
    /// A camera at (x, y) showing `halfHeight` units above and below the middle of the screen.
    static void PlaceCamera(float x, float y, float halfHeight) {
        engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.tag = "MainCamera";
        cameraObject.transform().SetPosition({x, y, -10.0f});
        cameraObject.AddComponent<engine::Camera>().orthographicSize = halfHeight;
    }
    /// What the main camera sees, rendered to a PNG and read back as 1280x720 ARGB.
    static Surface Render() {
        engine::DataFolder folder;
        const std::filesystem::path file = folder.Root() / "shot.png";
        EXPECT_TRUE(app::RenderToPng(file));
        Surface loaded(IMG_Load(file.string().c_str()));
        EXPECT_TRUE(loaded) << IMG_GetError();
        if (!loaded) return nullptr;
        Surface image(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        EXPECT_EQ(image->w, 1280);
        EXPECT_EQ(image->h, 720);
        return image;
    }
};

TEST_F(RenderTest, ASmallSceneRendersSkyAboveGround) {
    // A camera 5 units above flat ground at y = 0, showing 20 units top to bottom: the ground line
    // crosses the screen at 3/4 of its height.
    PlaceCamera(0.0f, 5.0f, 10.0f);
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.tag = "Ground";
    ground.AddComponent<engine::EdgeCollider2D>().SetPoints({{60.0f, 0.0f}, {-60.0f, 0.0f}});
    Frames(1);
    const Surface image = Render();
    ASSERT_TRUE(image);

    const uint32_t sky = Pixel(*image, 900, 60), ground1 = Pixel(*image, 900, 700),
                   ground2 = Pixel(*image, 200, 690);
    EXPECT_NE(sky, ground1);
    EXPECT_EQ(ground1, ground2) << "one ground fill across the screen";
    // Above the ground line nothing is the ground's colour; below it all is.
    EXPECT_NE(Pixel(*image, 900, 500), ground1);
    EXPECT_EQ(Pixel(*image, 640, 600), ground1);
    std::set<uint32_t> colours;
    for (int y = 0; y < 720; y += 16)
        for (int x = 0; x < 1280; x += 16) colours.insert(Pixel(*image, x, y));
    EXPECT_GT(colours.size(), 10u) << "sky gradient, layers, ground: not a blank frame";
}

TEST_F(RenderTest, AWreckIsDrawnAsTheRiderAndTheBikesWheelsNotAsDebris) {
    // The crash as the rider makes it: the ragdoll thrown from the rider, a wheel off its axle, the
    // bike gone. Close up (120 pixels per unit), in the look the garage last put on the bike (the saved
    // choice here, with no garage), whatever bike the home screen shows.
    PrefKeys::BikeNo.Set(6);
    MainManager::BikeSelect = 2;
    engine::GameObject& bike = engine::Instantiate(content::PlayerBikeTemplate(), {40.0f, 0.0f, 0.0f});
    Rider* rider = bike.GetComponentInChildren<Rider>();
    ASSERT_NE(rider, nullptr);
    Frames(1);  // dressed as it starts
    engine::Instantiate(rider->ragdoll, {0.0f, 0.0f, 0.0f}, 20.0f);
    engine::GameObject* wheel = rider->fr_Wheel.get();
    ASSERT_NE(wheel, nullptr);
    wheel->transform().SetParent(nullptr, true);
    bike.SetActive(false);
    Frames(1);
    wheel->transform().SetPosition({1.6f, -0.8f, 0.0f});
    PlaceCamera(0.5f, 0.0f, 3.0f);
    const Surface image = Render();
    ASSERT_TRUE(image);

    const app::BikeLook& look = app::Looks::Default().Bike(6);
    const uint32_t debris = Hex(app::Looks::Default().Theme(0).prop);
    const auto screen = [](engine::Vector3 world) {
        return engine::Vector2{640.0f + (world.x - 0.5f) * 120.0f, 360.0f - world.y * 120.0f};
    };
    int pieces = 0;
    for (const WreckPart* part : runtime().FindObjectsOfType<WreckPart>()) {
        // Where a piece shows its main colour: the middle of a rider piece, the tyre of a wheel.
        engine::Vector3 at = part->transform().position();
        const char* role = part->piece == WreckPiece::Head ? "helmet" : "suit";
        if (part->piece == WreckPiece::Wheel) {
            at.x += 0.87f * part->GetComponent<engine::CircleCollider2D>()->radius();
            role = "tyre";
        }
        const engine::Vector2 p = screen(at);
        const uint32_t pixel = Pixel(*image, static_cast<int>(p.x), static_cast<int>(p.y));
        SCOPED_TRACE(part->gameObject().name);
        EXPECT_NE(pixel, debris);
        EXPECT_EQ(pixel, Hex(look.Colour(role))) << role;
        ++pieces;
    }
    EXPECT_EQ(pieces, 6) << "head, chest, two arms, legs and the loose wheel";
}

/// An opponent bike as the templates build it: the driver on the body, wheels on wheel joints, the
/// rider, three health pips, the emoji bubble and the debris wheel, at the origin (wheelbase 1.8).
struct OpponentRig {
    engine::GameObject* root = nullptr;
    Bike_Controller_enemy* driver = nullptr;
    engine::GameObject* rider = nullptr;
    engine::GameObject* debrisWheel = nullptr;
};

OpponentRig BuildOpponent(int look) {
    OpponentRig rig;
    engine::GameObject& root = engine::GameObject::Create("OpponentBike");
    rig.root = &root;
    root.AddComponent<engine::Rigidbody2D>();
    for (const char* boost : {"Boost1", "Boost2"}) {
        engine::GameObject& flame = engine::GameObject::Create(boost);
        flame.transform().SetParent(&root.transform(), false);
        flame.SetActive(false);
    }
    auto& driver = root.AddComponent<Bike_Controller_enemy>();
    driver.look = look;
    for (const float x : {0.9f, -0.9f}) {
        engine::GameObject& wheel = engine::GameObject::Create(x > 0 ? "FrontWheel" : "RearWheel");
        wheel.transform().SetParent(&root.transform(), false);
        wheel.transform().SetLocalPosition({x, 0.0f, 0.0f});
        wheel.AddComponent<engine::CircleCollider2D>().SetRadius(0.35f);
        auto& joint = root.AddComponent<engine::WheelJoint2D>();
        joint.SetConnectedBody(&wheel.AddComponent<engine::Rigidbody2D>());
        (x > 0 ? driver.F_Tyre : driver.R_Tyre) = &joint;
    }
    engine::GameObject& rider = engine::GameObject::Create("Rider");
    rider.transform().SetParent(&root.transform(), false);
    rider.transform().SetLocalPosition({-0.1f, 0.45f, 0.0f});
    rider.AddComponent<Enemy_Rider>().Player = &root;
    rig.rider = &rider;
    engine::GameObject& bar = engine::GameObject::Create("HealthBar");
    bar.transform().SetParent(&root.transform(), false);
    for (size_t i = 0; i < driver.HealthBar.size(); ++i) {
        engine::GameObject& pip = engine::GameObject::Create("Pip");
        pip.transform().SetParent(&bar.transform(), false);
        driver.HealthBar[i] = &pip;
    }
    engine::GameObject& emoji = engine::GameObject::Create("Emoji");
    emoji.transform().SetParent(&root.transform(), false);
    emoji.SetActive(false);
    driver.EmojiSprite = &emoji;
    driver.EmojiShown = engine::Sprite{"emoji_rival_4"};
    engine::GameObject& debris = engine::GameObject::Create("fr_Wheel");
    debris.transform().SetParent(&root.transform(), false);
    debris.transform().SetLocalPosition({0.9f, 0.0f, 0.0f});
    debris.AddComponent<engine::CircleCollider2D>().SetRadius(0.35f);
    debris.AddComponent<OpponentDebris>(OpponentDebris::Piece::Wheel, look);
    debris.SetActive(false);
    driver.fr_Wheel = &debris;
    rig.debrisWheel = &debris;
    rig.driver = &driver;
    return rig;
}

/// One renderer kept across frames, as the window keeps it, drawing into a 1280x720 surface.
class KeptRenderer {
public:
    KeptRenderer()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888)),
          software_(SDL_CreateSoftwareRenderer(surface_.get())),
          renderer_(std::make_unique<app::Renderer>(software_)) {}
    ~KeptRenderer() {
        renderer_.reset();
        SDL_DestroyRenderer(software_);
    }
    SDL_Surface& Draw() {
        renderer_->DrawFrame();
        SDL_RenderFlush(software_);
        return *surface_;
    }

private:
    Surface surface_;
    SDL_Renderer* software_;
    std::unique_ptr<app::Renderer> renderer_;
};

TEST_F(RenderTest, AnOpponentIsDrawnInItsOwnLookWithWhatItHasOn) {
    // Close up, 120 pixels per unit, the bike's middle at the screen's middle (the view 1 unit up).
    const int lookIndex = 3;
    const OpponentRig rig = BuildOpponent(lookIndex);
    PlaceCamera(0.0f, 1.0f, 3.0f);
    const app::BikeLook& look = app::Looks::Default().Opponent(lookIndex);
    const auto screen = [](engine::Vector3 world) {
        return engine::Vector2{640.0f + world.x * 120.0f, 360.0f - (world.y - 1.0f) * 120.0f};
    };
    KeptRenderer renderer;

    // The rider's helmet (rider.json: its centre at (0.35, 0.96) of the rider's frame) in the look's colour.
    SDL_Surface& image = renderer.Draw();
    const engine::Vector2 helmet = screen(rig.rider->transform().TransformPoint({0.3f, 0.9f, 0.0f}));
    EXPECT_EQ(Pixel(image, static_cast<int>(helmet.x), static_cast<int>(helmet.y)),
              Hex(look.Colour("helmet")));
    EXPECT_EQ(CountColour(image, Hex(app::Looks::Default().Theme(0).prop)), 0)
        << "no part of the opponent is drawn as a level prop";

    // The pips still shown, one picture each; none once all are lost.
    const uint32_t pip = 0xE53935;  // health_pip's shield
    const int threePips = CountColour(renderer.Draw(), pip);
    EXPECT_GT(threePips, 300);
    rig.driver->HealthBar[2]->SetActive(false);
    const int twoPips = CountColour(renderer.Draw(), pip);
    EXPECT_NEAR(twoPips * 3.0, threePips * 2.0, threePips * 0.05);
    for (auto& shown : rig.driver->HealthBar) shown->SetActive(false);
    EXPECT_EQ(CountColour(renderer.Draw(), pip), 0);

    // The emoji bubble while shown, with the face it shows.
    const uint32_t face = 0xFFCC33;  // emoji_rival_4's face
    EXPECT_EQ(CountColour(renderer.Draw(), face), 0);
    rig.driver->EmojiSprite->SetActive(true);
    EXPECT_GT(CountColour(renderer.Draw(), face), 500);

    // The boost flame while children 0 and 1 are on.
    const uint32_t flame = 0xFFE65A;  // the flame's core
    EXPECT_EQ(CountColour(renderer.Draw(), flame), 0);
    rig.root->transform().GetChild(0).gameObject().SetActive(true);
    EXPECT_GT(CountColour(renderer.Draw(), flame), 20);
}

TEST_F(RenderTest, ThePlayersEmojiBubbleShowsWhileItsObjectIsOn) {
    engine::GameObject& bike = engine::Instantiate(content::PlayerBikeTemplate(), {0.0f, 0.0f, 0.0f});
    auto* body = bike.GetComponent<Bike_Body_script>();
    ASSERT_TRUE(body && body->P_Emoji);
    EXPECT_EQ(body->PEmojisList.size(), 8u);
    body->P_EmojiShown = body->PEmojisList[5];  // star-struck: an amber face
    PlaceCamera(0.0f, 1.0f, 3.0f);
    KeptRenderer renderer;
    const uint32_t face = 0xFFB300;
    EXPECT_EQ(CountColour(renderer.Draw(), face), 0);
    body->P_Emoji->SetActive(true);
    EXPECT_GT(CountColour(renderer.Draw(), face), 500);
}

TEST_F(RenderTest, AWreckedOpponentLeavesItsWheelInItsLook) {
    const OpponentRig rig = BuildOpponent(5);
    PlaceCamera(0.0f, 1.0f, 3.0f);
    KeptRenderer renderer;
    renderer.Draw();
    // What AfterEffect does: the debris off the bike and shown, the bike gone.
    rig.debrisWheel->transform().SetParent(nullptr, true);
    rig.debrisWheel->SetActive(true);
    runtime().DestroyImmediate(*rig.root);
    SDL_Surface& image = renderer.Draw();
    // On the tyre, right of the wheel's middle: the look's tyre, not a plain prop circle.
    const int x = 640 + static_cast<int>((0.9f + 0.87f * 0.35f) * 120.0f), y = 360 + 120;
    EXPECT_EQ(Pixel(image, x, y), Hex(app::Looks::Default().Opponent(5).Colour("tyre")));
}

TEST_F(RenderTest, ADestroyedOpponentsDebrisShowsInItsLookOnAFreshRenderer) {
    // A screenshot renderer never saw the opponent alive: the pieces alone say how to draw them.
    const int lookIndex = 4;
    content::OpponentProfile profile;
    profile.look = lookIndex;
    engine::GameObject& bike =
        engine::Instantiate(content::OpponentBikeTemplate(profile), {0.0f, 0.0f, 0.0f});
    auto* driver = bike.GetComponent<Bike_Controller_enemy>();
    ASSERT_NE(driver, nullptr);
    driver->AfterEffect();
    runtime().DestroyImmediate(bike);
    PlaceCamera(0.0f, 0.0f, 3.0f);
    const Surface image = Render();
    ASSERT_TRUE(image);

    const app::BikeLook& look = app::Looks::Default().Opponent(lookIndex);
    EXPECT_EQ(CountColour(*image, Hex(app::Looks::Default().Theme(0).prop)), 0)
        << "no piece is drawn as a plain prop";
    // On each loose tyre, right of its middle (120 pixels a unit).
    for (const engine::Vector2 axle : {content::kFrontAxle, content::kRearAxle}) {
        const int x = 640 + static_cast<int>((axle.x + 0.87f * content::kWheelRadius) * 120.0f);
        const int y = 360 - static_cast<int>(axle.y * 120.0f);
        EXPECT_EQ(Pixel(*image, x, y), Hex(look.Colour("tyre"))) << axle.x;
    }
    EXPECT_GT(CountColour(*image, Hex(look.Colour("body"))), 500) << "the bare frame in the look's paint";
}

TEST_F(RenderTest, ABlastGrowsByItsOwnTimeShownNotByTheRenderersMemory) {
    content::CreateRocketAndBlastPools();
    Frames(1);
    engine::GameObject& at = engine::GameObject::Create("Hit");
    ASSERT_NE(BombEffectPooler::ShowBlast(at.transform()), nullptr);
    PlaceCamera(0.0f, 0.0f, 3.0f);
    const uint32_t star = 0xFFC83D;  // the blast's inner star
    const Surface burst = Render();
    ASSERT_TRUE(burst);
    const int justShown = CountColour(*burst, star);
    EXPECT_GT(justShown, 1000);
    Seconds(content::kBlastSeconds * 0.5);
    // Each frame from a renderer of its own, as every screenshot is.
    const Surface swelled = Render();
    ASSERT_TRUE(swelled);
    EXPECT_GT(CountColour(*swelled, star), justShown * 3) << "halfway through, about twice as wide";
}

TEST_F(RenderTest, ARocketPointsAlongItsFlight) {
    // Flying right (its up axis turned to +x): the nose's red tip lies right of its middle.
    engine::GameObject& rocket = engine::GameObject::Create("HomingRocket");
    rocket.AddComponent<engine::Rigidbody2D>();
    rocket.AddComponent<HomingRocket>();
    rocket.transform().SetEulerZ(-90.0f);
    PlaceCamera(0.0f, 0.0f, 3.0f);
    KeptRenderer renderer;
    SDL_Surface& image = renderer.Draw();
    const uint32_t red = 0xE8452C, white = 0xF4F6F8;
    EXPECT_EQ(Pixel(image, 640 + static_cast<int>(0.55f * 120.0f), 360), red) << "the nose";
    EXPECT_EQ(Pixel(image, 640 + static_cast<int>(-0.3f * 120.0f), 360), white) << "the body behind it";
    rocket.SetActive(false);
    EXPECT_EQ(CountColour(renderer.Draw(), white), 0) << "a rocket back in its pool is not drawn";
}

TEST_F(RenderTest, ARocketSeenFromFarStaysLargeEnoughToRead) {
    engine::GameObject& rocket = engine::GameObject::Create("HomingRocket");
    rocket.AddComponent<engine::Rigidbody2D>();
    rocket.AddComponent<HomingRocket>();
    // 6 pixels a unit: at its own size the rocket would be under 3 pixels across.
    PlaceCamera(0.0f, 0.0f, 60.0f);
    const Surface image = Render();
    ASSERT_TRUE(image);
    EXPECT_GT(CountColour(*image, 0xF4F6F8), 40) << "its white body shows";
}

TEST_F(RenderTest, MinesShowUntilTheyBlowAndSpawnersMarkWhereARivalWillJoin) {
    PlaceCamera(0.0f, 0.0f, 3.0f);
    // A mine: a trigger with its sprite; its resting disc is no prop of its own.
    engine::GameObject& mine = engine::GameObject::Create("Mine");
    mine.AddComponent<engine::BoxCollider2D>().SetSize({0.8f, 0.5f});
    mine.GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto& blow = mine.AddComponent<SetFalse>();
    blow.Explose = true;
    engine::GameObject& image = engine::GameObject::Create("BombImage");
    image.transform().SetParent(&mine.transform(), false);
    blow.BombImage = &image;
    engine::GameObject& rest = engine::GameObject::Create("MineRest");
    rest.transform().SetParent(&mine.transform(), false);
    rest.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
    // A spawner: a tall gate zone, its rival released 2 units right of the screen's middle.
    engine::GameObject& gate = engine::GameObject::Create("Gate");
    gate.transform().SetPosition({-2.0f, 0.0f, 0.0f});
    gate.AddComponent<engine::BoxCollider2D>().SetSize({2.0f, 20.0f});
    gate.GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto& spawner = gate.AddComponent<SetFalse>();
    spawner.OppoActive = true;
    engine::GameObject& release = engine::GameObject::Create("OppoBikePosition");
    release.transform().SetPosition({2.0f, -1.0f, 0.0f});
    spawner.OppoBikePosition = &release;

    KeptRenderer renderer;
    const uint32_t mineBody = 0x4A4E58, pennant = 0xE53935, prop = Hex(app::Looks::Default().Theme(0).prop);
    SDL_Surface& image1 = renderer.Draw();
    EXPECT_GT(CountColour(image1, mineBody), 100);
    EXPECT_EQ(CountColour(image1, prop), 0) << "the resting disc is not drawn";
    EXPECT_GT(CountColour(image1, pennant), 200);
    // The post stands on the release point: 2 units right, 1 down, at 120 pixels a unit.
    EXPECT_EQ(Pixel(image1, 640 + 240, 360 + 120 - 60), 0xF4F6F8u);
    image.SetActive(false);
    spawner.OppoActive = false;
    SDL_Surface& image2 = renderer.Draw();
    EXPECT_EQ(CountColour(image2, mineBody), 0) << "a mine that blew is gone";
    EXPECT_EQ(CountColour(image2, pennant), 0) << "a spawner that released its rival shows nothing";
}

TEST_F(RenderTest, AFinishingCupShowsThePlaceItsSkinNames) {
    engine::GameObject& root = engine::GameObject::Create("Screens");
    engine::Canvas& canvas = content::ui::MakeCanvas("Results", root, content::ui::CanvasOrder::Results);
    // The cup fills 520–760 across and 240–480 down; its gold bowl spans about 273–384 down.
    engine::SkeletonAnimation& cup =
        content::FinishingCup(canvas.gameObject(), content::ui::Centre({}, {240.0f, 240.0f}));
    // Dark ink in a box of the screen.
    const auto inkIn = [](SDL_Surface& image, int left, int top, int right, int bottom) {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = Pixel(image, x, y);
                ink += (p >> 16) < 110 && ((p >> 8) & 0xFF) < 80 && (p & 0xFF) < 40;
            }
        return ink;
    };
    const auto shot = [this] {
        Frames(1);
        return Render();
    };
    Surface plain = shot();
    EXPECT_EQ(inkIn(*plain, 608, 290, 672, 345), 0) << "a cup with no place named is plain";
    for (const char* place : {"2", "10"}) {
        SCOPED_TRACE(place);
        ASSERT_TRUE(cup.skeleton().SetSkin(place));
        Surface image = shot();
        EXPECT_GT(inkIn(*image, 608, 290, 672, 345), 60) << "on the bowl";
        // Round the bowl only the cup's own outlines, as on the plain cup.
        EXPECT_EQ(inkIn(*image, 520, 240, 760, 272), inkIn(*plain, 520, 240, 760, 272)) << "over the rim";
        EXPECT_EQ(inkIn(*image, 520, 345, 760, 480), inkIn(*plain, 520, 345, 760, 480)) << "below the bowl";
    }
}

TEST(BlastTest, ABlastFollowsItsClipOrElseItsTimer) {
    const struct Case {
        float shownFor, timer, clipTime, clipLength, progress;
    } cases[] = {
        {0.0f, 1.0f, 0.0f, 0.0f, 0.0f},   // just shown, no clip
        {0.5f, 1.0f, 0.0f, 0.0f, 0.5f},   // halfway through its timer
        {0.5f, 2.0f, 0.0f, 0.0f, 0.25f},  // a longer timer plays slower
        {3.0f, 1.0f, 0.0f, 0.0f, 1.0f},   // held at the end
        {0.1f, 1.0f, 1.5f, 2.0f, 0.75f},  // the clip decides, not the time shown
        {9.0f, 1.0f, 0.0f, 2.0f, 0.0f},   // a clip just restarted
        {5.0f, 0.0f, 0.0f, 0.0f, 0.0f},   // neither: a steady burst
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(app::SceneRenderer::BlastProgress(c.shownFor, c.timer, c.clipTime, c.clipLength),
                        c.progress)
            << c.shownFor << " " << c.timer << " " << c.clipTime << " " << c.clipLength;
}

}  // namespace

TEST_F(RenderTest, TheVersusScreensRivalBikesAndFlagsEachDrawTheirOwnPicture) {
    engine::GameObject& root = engine::GameObject::Create("Screens");
    engine::Canvas& canvas = content::ui::MakeCanvas("LineUp", root, content::ui::CanvasOrder::LineUp);
    engine::Image& picture = content::ui::Paint(
        content::ui::Node("Picture", canvas.gameObject(), content::ui::Centre({}, {420, 290})),
        engine::Color::White(), false);
    picture.preserveAspect = true;
    const auto drawn = [&](std::string sprite) {
        picture.sprite.name = std::move(sprite);
        Frames(1);
        Surface image = Render();
        std::vector<uint32_t> pixels;
        for (int y = 215; y < 505; y += 3)
            for (int x = 430; x < 850; x += 3) pixels.push_back(Pixel(*image, x, y));
        return pixels;
    };
    const std::vector<uint32_t> blank = drawn("");
    const std::vector<uint32_t> firstRival = drawn("opponent_0");
    EXPECT_NE(firstRival, blank);
    EXPECT_NE(drawn("opponent_5"), firstRival) << "two rivals' looks are told apart";
    EXPECT_NE(drawn("bike_00"), firstRival) << "a rival is not drawn as the player's bike";
    std::vector<std::vector<uint32_t>> flags;
    for (int i = 0; i < 37; ++i) {
        SCOPED_TRACE(i);
        flags.push_back(drawn("flag_" + std::to_string(i)));
        EXPECT_NE(flags.back(), blank);
        for (int j = 0; j < i; ++j)
            EXPECT_NE(flags.back(), flags[static_cast<size_t>(j)]) << "same as flag " << j;
    }
}

/// The home's garage picture on a canvas filling the screen, with the persistent data it loads into.
class GarageRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        engine::GameObject::Create("DataManager").AddComponent<DataManager>();
        engine::GameObject& home = engine::GameObject::Create("Home");
        engine::Canvas& canvas = content::ui::MakeCanvas("Garage", home, content::ui::CanvasOrder::Hud);
        garage = &content::BuildGarageBike(canvas.gameObject(),
                                           content::ui::Centre({0.0f, 0.0f}, {700.0f, 620.0f}));
        Frames(1);
    }
    /// Bike `bike` shown as a bike change shows it, its entry clip played out, then rendered.
    Surface Show(int bike) {
        MainManager::BikeSelect = bike;
        garage->BikeActivateInGarage();
        Seconds(content::kGarageBikeClipSeconds + 0.1);
        return Render();
    }
    /// The screen pixel at the middle of an image of the picture, moved `along` x.
    static uint32_t Middle(SDL_Surface& image, const engine::Ref<engine::Image>& part, float along = 0.0f) {
        const engine::Rect r = engine::RectTransform::WorldRectOf(part->gameObject());
        return Pixel(image, static_cast<int>(r.x + r.width * (0.5f + along)),
                     static_cast<int>(720.0f - (r.y + r.height * 0.5f)));
    }
    BikeSelection* garage = nullptr;
};

TEST_F(GarageRenderTest, EachBikeDrawsInItsOwnPartsAndNoTwoLookAlike) {
    const engine::Rect picture = engine::RectTransform::WorldRectOf(garage->gameObject());
    std::vector<std::vector<uint32_t>> shown;
    for (int bike = 0; bike < content::BikeLookRecords::kRecordCount; ++bike) {
        SCOPED_TRACE(bike);
        const Surface image = Show(bike);
        ASSERT_TRUE(image);
        // Each part image draws its own part in this bike's colours.
        const app::BikeLook& look = app::Looks::Default().Bike(bike);
        EXPECT_EQ(Middle(*image, garage->bikerHead), Hex(look.Colour("helmet")));
        EXPECT_EQ(Middle(*image, garage->bikerBody), Hex(look.Colour("suit")));
        EXPECT_EQ(Middle(*image, garage->bikeRearWheel, 0.43f), Hex(look.Colour("tyre")));
        EXPECT_EQ(Middle(*image, garage->bikeFrontWheel, -0.43f), Hex(look.Colour("tyre")));
        std::vector<uint32_t> pixels;
        for (int y = static_cast<int>(720.0f - picture.y - picture.height); y < 720 - picture.y; y += 3)
            for (int x = static_cast<int>(picture.x); x < picture.x + picture.width; x += 3)
                pixels.push_back(Pixel(*image, x, y));
        shown.push_back(std::move(pixels));
    }
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b) {
            size_t differing = 0;
            for (size_t i = 0; i < shown[a].size(); ++i) differing += shown[a][i] != shown[b][i];
            EXPECT_GT(differing, shown[a].size() / 25) << "bikes " << a << " and " << b << " look alike";
        }
}

TEST_F(RenderTest, TheRaceBikeIsDrawnInTheLookItsSkinWearsNotTheHomesChoice) {
    // Two bikes dressed in two looks, whatever the home screen's bike: each draws its own.
    auto& data = engine::GameObject::Create("DataManager").AddComponent<DataManager>();
    MainManager::BikeSelect = 0;
    const auto shoot = [&](int look) {
        data.bikeUiReferencer = content::BikeLookRecords::Record(look);
        engine::GameObject& bike = engine::Instantiate(content::PlayerBikeTemplate(), {0.0f, 0.0f, 0.0f});
        bike.GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
        Frames(1);
        bike.transform().SetPosition({0.0f, 0.0f, 0.0f});
        Surface image = Render();
        engine::Destroy(bike);
        Frames(1);
        return image;
    };
    PlaceCamera(0.0f, 0.5f, 2.0f);
    const Surface first = shoot(3), second = shoot(24);
    ASSERT_TRUE(first && second);
    // The tyre under the rear axle, and the colours of the whole frame.
    const auto tyre = [](SDL_Surface& image) {
        const engine::Vector2 at{640.0f + content::kRearAxle.x * 180.0f,
                                 360.0f - (content::kRearAxle.y - 0.5f - 0.43f) * 180.0f};
        return Pixel(image, static_cast<int>(at.x), static_cast<int>(at.y));
    };
    EXPECT_EQ(tyre(*first), Hex(app::Looks::Default().Bike(3).Colour("tyre")));
    EXPECT_EQ(CountColour(*first, Hex(app::Looks::Default().Bike(24).Colour("body"))), 0);
    EXPECT_GT(CountColour(*first, Hex(app::Looks::Default().Bike(3).Colour("body"))), 500);
    EXPECT_GT(CountColour(*second, Hex(app::Looks::Default().Bike(24).Colour("body"))), 500);
    EXPECT_GT(CountColour(*second, Hex(app::Looks::Default().Bike(24).Colour("helmet"))), 200);
}

namespace {

/// Pixels of the window inside / outside the screen box [x0, x1) × [y0, y1) that differ between two
/// frames.
struct Changed {
    int inside = 0;
    int outside = 0;
};
Changed Compare(SDL_Surface& a, SDL_Surface& b, int x0, int y0, int x1, int y1) {
    Changed changed;
    for (int y = 0; y < a.h; y += 2)
        for (int x = 0; x < a.w; x += 2) {
            if (Pixel(a, x, y) == Pixel(b, x, y)) continue;
            (x >= x0 && x < x1 && y >= y0 && y < y1 ? changed.inside : changed.outside) += 1;
        }
    return changed;
}

Surface Copy(SDL_Surface& image) {
    return Surface(SDL_ConvertSurfaceFormat(&image, SDL_PIXELFORMAT_ARGB8888, 0));
}

TEST_F(RenderTest, AGravityZoneIsTintedWithArrowsThatDriftTheWayItPulls) {
    // 60 pixels a unit; the zone 8 × 6 units round the view's middle: screen x 400–880, y 180–540.
    PlaceCamera(0.0f, 0.0f, 6.0f);
    KeptRenderer renderer;
    const Surface empty = Copy(renderer.Draw());
    engine::GameObject& zone = engine::GameObject::Create("GravityChanger 0");
    zone.AddComponent<engine::BoxCollider2D>().SetSize({8.0f, 6.0f});
    zone.GetComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    zone.AddComponent<GravityChanger>().valueForGravity = {0.0f, -5.0f};
    Frames(1);
    const Surface first = Copy(renderer.Draw());
    const Changed shown = Compare(*empty, *first, 400, 180, 880, 540);
    EXPECT_GT(shown.inside, 20000) << "tinted all over";
    EXPECT_EQ(shown.outside, 0);
    Seconds(1.0);
    const Changed drifted = Compare(*first, renderer.Draw(), 400, 180, 880, 540);
    EXPECT_GT(drifted.inside, 200) << "the arrows moved";
    EXPECT_EQ(drifted.outside, 0);
}

TEST_F(RenderTest, AHiddenPathShowsAsAGhostUntilItsZoneOpensIt) {
    PlaceCamera(5.0f, 0.0f, 6.0f);
    KeptRenderer renderer;
    engine::GameObject& bridge = engine::GameObject::Create("PathTerrain 0");
    bridge.tag = "Ground";
    auto& path = bridge.AddComponent<engine::PathTerrain2D>();
    path.controlPoints = {{0.0f, 0.0f}, {5.0f, 1.0f}, {10.0f, 0.0f}};
    auto& edge = bridge.AddComponent<engine::EdgeCollider2D>();
    edge.SetEnabled(false);
    ASSERT_TRUE(path.Rebuild().ok);
    Frames(1);
    const uint32_t road = Hex(app::Looks::Default().Theme(0).prop);
    EXPECT_EQ(CountColour(renderer.Draw(), road), 0) << "hidden: no road yet";
    edge.SetEnabled(true);
    EXPECT_GT(CountColour(renderer.Draw(), road), 2000) << "open: the road along its curve";
}

}  // namespace
