// The skin appliers: the race bike, the rider on it and the thrown rider wear the look the garage
// last showed, part by part, and the figures with their own skin wear that.
#include <gtest/gtest.h>

#include <string>

#include "bike/BikeCharChanger.h"
#include "bike/BikePartChanger.h"
#include "bike/BikeRagdollChanger.h"
#include "bike/Rider.h"
#include "content/BikeLookRecords.h"
#include "core/GameObject.h"
#include "core/SpriteRenderer.h"
#include "home/BikeSelection.h"
#include "home/MainManager.h"
#include "scenes/GarageBike.h"
#include "scenes/PlayerBike.h"
#include "scenes/UiKit.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"
#include "ui/Image.h"

namespace {

using content::LookPartKind;
using content::LookPartSpriteName;

// Each test gets its own DataManager, whose bikeUiReferencer carries the look from the garage to
// the race. One test lets the garage fill it, one leaves it empty and one fills it by hand before
// a bike is built.
class SkinChangerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // The base set-up goes first, because the DataManager object is created in the engine it
        // prepares.
        EngineFixture::SetUp();
        data = &engine::GameObject::Create("DataManager").AddComponent<DataManager>();
    }
    // Builds the garage picture alone on a canvas, without the home scene, so the tests drive
    // BikeSelection directly. The picture is placed at (0, 0), the resting point the clip test
    // measures from.
    static BikeSelection& BuildGarage() {
        engine::GameObject& root = engine::GameObject::Create("Home");
        engine::Canvas& canvas = content::ui::MakeCanvas("Garage", root, content::ui::CanvasOrder::Hud);
        return content::BuildGarageBike(canvas.gameObject(),
                                        content::ui::Centre({0.0f, 0.0f}, {600.0f, 500.0f}));
    }
    // An empty slot gives a text no part name can equal, so the comparison fails with a readable
    // message instead of dereferencing null.
    static std::string Sprite(const engine::Ref<engine::SpriteRenderer>& renderer) {
        return renderer ? renderer->sprite.name : "(no renderer)";
    }
    DataManager* data = nullptr;
};

TEST_F(SkinChangerTest, TheRaceBikeAndItsRidersWearTheBikeTheGarageShowed) {
    // The garage picture shows bike 9 after a change; the race that follows rides bike 9.
    BikeSelection& garage = BuildGarage();
    // BikeNo is set after the picture is built but before the first frame, so the check below also
    // shows that the starting look is taken when the frame runs, not during the build.
    PrefKeys::BikeNo.Set(2);
    Frames(1);
    EXPECT_EQ(garage.bikerHead->sprite.name, LookPartSpriteName(2, LookPartKind::Head)) << "starts on BikeNo";
    // BikeActivateInGarage takes no argument: the bike to show reaches it through BikeSelect,
    // which must therefore be set first.
    MainManager::BikeSelect = 9;
    garage.BikeActivateInGarage();
    // The shared record is checked as well as the picture, since the race bike built below has no
    // link to this garage object.
    EXPECT_EQ(data->bikeUiReferencer.bikeBody, LookPartSpriteName(9, LookPartKind::Frame));
    EXPECT_EQ(garage.bikeFrontWheel->sprite.name, LookPartSpriteName(9, LookPartKind::Wheel));
    EXPECT_EQ(garage.bikerLeftUpperLeg->sprite.name, LookPartSpriteName(9, LookPartKind::Thigh));

    engine::GameObject& bike = engine::Instantiate(content::PlayerBikeTemplate(), {0.0f, 0.0f, 0.0f});
    Frames(1);
    const BikePartChanger* skin = bike.GetComponent<BikePartChanger>();
    ASSERT_NE(skin, nullptr);
    // The table points at the slots rather than the renderers, so an unset one is still reported
    // by Sprite. Both tyres expect the same Wheel sprite, while the two shocks have a kind each.
    const std::pair<const engine::Ref<engine::SpriteRenderer>*, LookPartKind> raceParts[] = {
        {&skin->body, LookPartKind::Frame},
        {&skin->rearShock, LookPartKind::RearShock},
        {&skin->frontShock, LookPartKind::FrontShock},
        {&skin->rearTyre, LookPartKind::Wheel},
        {&skin->frontTyre, LookPartKind::Wheel},
        {&skin->chest, LookPartKind::Chest},
        {&skin->head, LookPartKind::Head},
        {&skin->shoulder, LookPartKind::Shoulder},
        {&skin->arm, LookPartKind::Arm},
        {&skin->hand, LookPartKind::Hand},
        {&skin->thigh, LookPartKind::Thigh},
        {&skin->leg, LookPartKind::Leg},
        {&skin->foot, LookPartKind::Foot}};
    for (const auto& [renderer, part] : raceParts) EXPECT_EQ(Sprite(*renderer), LookPartSpriteName(9, part));
    // The tyres are the wheels' own, so a wheel thrown off keeps its look.
    EXPECT_EQ(&skin->rearTyre->gameObject(), &bike.transform().Find("RearWheel")->gameObject());

    Rider* rider = bike.GetComponentInChildren<Rider>();
    ASSERT_NE(rider, nullptr);
    // The thrown figure comes from the rider's own ragdoll reference, so this also covers the link
    // from the bike to its ragdoll.
    engine::GameObject& ragdoll = engine::Instantiate(rider->ragdoll, {0.0f, 0.0f, 0.0f});
    Frames(1);
    const BikeRagdollChanger* thrown = ragdoll.GetComponent<BikeRagdollChanger>();
    ASSERT_NE(thrown, nullptr);
    // Fourteen slots share eight kinds: chest and head are single, and the six limb parts come in
    // pairs whose two sides wear the same sprite.
    const std::pair<const engine::Ref<engine::SpriteRenderer>*, LookPartKind> ragdollParts[] = {
        {&thrown->chest, LookPartKind::Chest},       {&thrown->head, LookPartKind::Head},
        {&thrown->shoulder, LookPartKind::Shoulder}, {&thrown->shoulder2, LookPartKind::Shoulder},
        {&thrown->arm, LookPartKind::Arm},           {&thrown->arm2, LookPartKind::Arm},
        {&thrown->hand, LookPartKind::Hand},         {&thrown->hand2, LookPartKind::Hand},
        {&thrown->thigh, LookPartKind::Thigh},       {&thrown->thigh2, LookPartKind::Thigh},
        {&thrown->leg, LookPartKind::Leg},           {&thrown->leg2, LookPartKind::Leg},
        {&thrown->foot, LookPartKind::Foot},         {&thrown->foot2, LookPartKind::Foot}};
    for (const auto& [renderer, part] : ragdollParts)
        EXPECT_EQ(Sprite(*renderer), LookPartSpriteName(9, part));
    // Both limbs of a pair are drawn, not one renderer twice.
    EXPECT_NE(thrown->arm.get(), thrown->arm2.get());
    EXPECT_NE(thrown->foot.get(), thrown->foot2.get());
}

TEST_F(SkinChangerTest, ARaceReachedBeforeTheGarageShowedABikeWearsTheSavedChoice) {
    PrefKeys::BikeNo.Set(5);
    // An empty bikeBody is the precondition: no garage has filled the look, so bike 5 can only
    // come from BikeNo.
    ASSERT_TRUE(data->bikeUiReferencer.bikeBody.empty());
    engine::GameObject& bike = engine::Instantiate(content::PlayerBikeTemplate(), {0.0f, 0.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(Sprite(bike.GetComponent<BikePartChanger>()->body), LookPartSpriteName(5, LookPartKind::Frame));
    // The head is no part of the frame checked above, so finding it in the shared record shows
    // that the saved bike's look was stored there and not just drawn on this bike.
    EXPECT_EQ(data->bikeUiReferencer.characterHead, LookPartSpriteName(5, LookPartKind::Head))
        << "the look loaded stays the race look";
}

TEST_F(SkinChangerTest, FiguresWithTheirOwnSkinWearIt) {
    // Filling the record by hand stands in for a garage visit. The looks 1, 20 and 14 differ so
    // that each sprite name tells which source it came from.
    data->bikeUiReferencer = content::BikeLookRecords::Record(1);
    engine::GameObject& bike = engine::Instantiate(content::PlayerBikeTemplate(), {0.0f, 0.0f, 0.0f});
    Frames(1);
    BikePartChanger& skin = *bike.GetComponent<BikePartChanger>();
    // Its own bike skin changes the bike and leaves the rider in the chosen look.
    skin.bikeSkin = content::BikeLookRecords::Record(20);
    // The frame, tyre and shock must move to look 20 while the chest stays at look 1, so the call
    // may touch only the bike's parts.
    skin.UpdateBikeSkin();
    EXPECT_EQ(Sprite(skin.body), LookPartSpriteName(20, LookPartKind::Frame));
    EXPECT_EQ(Sprite(skin.frontTyre), LookPartSpriteName(20, LookPartKind::Wheel));
    EXPECT_EQ(Sprite(skin.rearShock), LookPartSpriteName(20, LookPartKind::RearShock));
    EXPECT_EQ(Sprite(skin.chest), LookPartSpriteName(1, LookPartKind::Chest));

    // This figure has no bike and is wired by hand. No frame runs after it is made, so its sprites
    // must come from the explicit UpdateSkin call.
    engine::GameObject& figure = engine::GameObject::Create("Figure");
    auto& character = figure.AddComponent<BikeCharChanger>();
    // names, slots and parts are matched by index and must keep one order: index 4, for example,
    // is the hand in all three.
    const char* names[] = {"Chest", "Head", "Shoulder", "Arm", "Hand", "Thigh", "Leg", "Foot"};
    engine::Ref<engine::SpriteRenderer>* slots[] = {&character.chest, &character.head, &character.shoulder,
                                                    &character.arm,   &character.hand, &character.thigh,
                                                    &character.leg,   &character.foot};
    for (size_t i = 0; i < 8; ++i)
        *slots[i] = engine::GameObject::Create(names[i]).AddComponent<engine::SpriteRenderer>();
    character.bikerSkin = content::BikeLookRecords::Record(14).bikerSkin;
    character.UpdateSkin();
    const LookPartKind parts[] = {LookPartKind::Chest, LookPartKind::Head, LookPartKind::Shoulder,
                                  LookPartKind::Arm,   LookPartKind::Hand, LookPartKind::Thigh,
                                  LookPartKind::Leg,   LookPartKind::Foot};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(Sprite(*slots[i]), LookPartSpriteName(14, parts[i])) << names[i];
}

TEST_F(SkinChangerTest, TheGarageClipsTheLookNamesPlayOnThePicture) {
    BikeSelection& garage = BuildGarage();
    Frames(1);
    // The second pass starts with the picture still off to the right, where the first leaving clip
    // left it, so bike 9's entry must also bring it back to the left side.
    for (int bike : {0, 9}) {
        SCOPED_TRACE(bike);
        MainManager::BikeSelect = bike;
        garage.BikeActivateInGarage();
        const Bike_UI_Refrencer& look = content::BikeLookRecords::Record(bike);
        EXPECT_TRUE(garage.animationOnBike->IsPlaying(look.entryAnimation));
        // It drives in from the left and comes to rest where it was placed.
        Frames(2);
        EXPECT_LT(garage.transform().localPosition().x, -100.0f);
        // The extra 0.1 seconds carries the wait past the end of the clip, so the resting place is
        // measured and not a point on the way.
        Seconds(content::kGarageBikeClipSeconds + 0.1);
        EXPECT_NEAR(garage.transform().localPosition().x, 0.0f, 0.01f);
        garage.BikeLeavingAnimation();
        EXPECT_TRUE(garage.animationOnBike->IsPlaying(look.leavingAnimation));
        Seconds(content::kGarageBikeClipSeconds + 0.1);
        // The picture is 600 wide, so at rest it spans -300 to 300. With its centre past 600 its
        // left edge is past 300, clear of the place it stood in.
        EXPECT_GT(garage.transform().localPosition().x, 600.0f) << "gone off to the right";
    }
    // Guards the choice of bikes: if both records named the same entry clip, the loop would try
    // only one way of coming in.
    EXPECT_NE(content::BikeLookRecords::Record(0).entryAnimation,
              content::BikeLookRecords::Record(9).entryAnimation)
        << "the two bikes come in differently";
}

}  // namespace
