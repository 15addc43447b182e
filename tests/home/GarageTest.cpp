// The garage on the home controller: browsing with its timings and wrap-around, the button and stat
// panel of the shown bike, upgrades by cards and by video, unlocks by gems and by video, and the
// saves each change makes.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "HomeControllerFixture.h"
#include "ads/RewardDispatch.h"
#include "core/Services.h"
#include "home/BikeSelection.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"

using Selection = MainManager::Selection;

namespace {

/// Bikes of the tiers the tests need, picked from the catalogue's layout of tiers.
class GarageTest : public home_testing::HomeControllerFixture {
public:
    // The scene builder registered here runs when the home scene is entered, not during SetUp, so
    // a test can still change records and preferences that the home reads on its start. The bike
    // picture is added after the home objects within the same build.
    void SetUp() override {
        HomeControllerFixture::SetUp();
        PrefKeys::firsttimelaunch.Set(1);
        runtime().RegisterScene(scene::Home, "Home", [this] {
            BuildHome();
            BuildBikePicture();
        });
    }

    /// The garage bike picture, its clip player holding every look's entry and leaving clips.
    void BuildBikePicture() {
        auto& picture = engine::GameObject::Create("BikePicture").AddComponent<BikeSelection>();
        auto& player = engine::GameObject::Create("BikePictureClips").AddComponent<engine::Animation>();
        // Without this a clip could be running before the controller asked for one, and the
        // ClipPlaying checks would prove nothing.
        player.playAutomatically = false;
        for (int bike = 0; bike < MainManager::kGarageBikes; ++bike) {
            // Appends rather than replaces: if the home is built again, another full set follows
            // the first, and the indexes 0 to 27 still reach the first set.
            looks.push_back(BikeSelection::LoadLook(bike));
            for (const std::string& clip : {looks.back().entryAnimation, looks.back().leavingAnimation}) {
                // Both keys hold the horizontal scale at 1, so the clip has a duration and can be
                // seen playing without changing the picture.
                player.AddClip({clip,
                                engine::WrapMode::Once,
                                {{engine::AnimatedProperty::ScaleX, {{0, 1}, {1, 1}}}},
                                {}});
            }
        }
        picture.animationOnBike = &player;
    }
    // Goes through the static Instance, so the home scene must have been built before this is
    // called.
    bool ClipPlaying(const std::string& clip) {
        return BikeSelection::Instance->animationOnBike->IsPlaying(clip);
    }

    // Dereferenced without a check. Tests call it before entering the home, so the data manager
    // has to exist once SetUp is done.
    static DataManager& data() { return *DataManager::Instance.ptr(); }
    // Returns a reference into the live catalogue: writing through it changes what the garage
    // shows and sells. The index must lie within the list, as a negative one would turn into a
    // huge size.
    static SeralizedBikes& record(int bike) { return data().Bikes[static_cast<size_t>(bike)]; }

    /// Bike `bike` owned at `level` with `cards`, in the save record and its catalogue mirror.
    static void Own(int bike, int level, int cards) {
        // Both copies are written because the tests read either one, and an upgrade is expected to
        // move them together. Nothing goes to disk here, so what a test later finds in the saved
        // file was put there by the garage. Call it before OpenGarageOn, so that the panel is
        // filled from these values.
        const auto i = static_cast<size_t>(bike);
        data().bikeData.bikeUnlock[i] = true;
        data().bikeData.bikeLevel[i] = level;
        data().bikeData.bikeCards[i] = cards;
        record(bike).unlocked = true;
        record(bike).level = level;
        record(bike).cardAmount = cards;
    }

    /// The home scene with bike `bike` selected, and the garage open on it.
    void OpenGarageOn(int bike) {
        // The preference comes first because the home picks its shown bike from it on start. A
        // test that calls this repeatedly must put CurrentSelect back to the main menu before each
        // call, since that static outlives the scene.
        PrefKeys::BikeNo.Set(bike);
        EnterHome();
        manager().ForwardBtnClick(MainManager::kGarageMove);
        Frames(1);
    }

    /// The saved "BikeData.json", parsed.
    static engine::Json SavedBikeData() {
        const engine::FileReadResult file =
            engine::Services::Get<engine::DataFolder>().ReadAllText(DataManager::kBikeDataFile);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. A missing or unparsable file both end as an empty Json.
        EXPECT_TRUE(file.ok()) << "BikeData.json was not written";
        return file.ok() ? engine::ParseJson(file.text).value_or(engine::Json{}) : engine::Json{};
    }
    static engine::Json SavedCurrency() {
        const engine::FileReadResult file =
            engine::Services::Get<engine::DataFolder>().ReadAllText(DataManager::kCurrencyFile);
        EXPECT_TRUE(file.ok()) << "Currency.json was not written";
        return file.ok() ? engine::ParseJson(file.text).value_or(engine::Json{}) : engine::Json{};
    }

    // Filled by BuildBikePicture and indexed by bike number, so it is empty until the home scene
    // has been built.
    std::vector<Bike_UI_Refrencer> looks;

    /// Backs out of the garage on a locked bike, then runs `launch`: the race must be on bike 0, in
    /// bike 0's look.
    void ExpectRaceOnFirstBikeAfterLeavingTheGarageOnALockedOne(void (*launch)(MainManager&)) {
        // Any locked bike with a body unlike bike 0's would serve; the assertions below stop the
        // test if 11 no longer fits.
        const int locked = 11;
        OpenGarageOn(locked);
        ASSERT_NE(looks[locked].bikeBody, looks[0].bikeBody) << "the two looks must tell apart";
        ASSERT_TRUE(manager()._isBikeLocked);
        manager().backButtonClick();
        Frames(1);
        // Backing out leaves the locked bike's look in the shared referencer. This pins the
        // starting state, so the final checks show that the launch itself replaced it.
        ASSERT_EQ(data().bikeUiReferencer.bikeBody, looks[locked].bikeBody);
        launch(manager());
        EXPECT_EQ(MainManager::BikeSelect.get(), 0);
        EXPECT_EQ(data().bikeUiReferencer.bikeBody, looks[0].bikeBody);
        EXPECT_EQ(data().bikeUiReferencer.bikerSkin.head, looks[0].bikerSkin.head);
    }

    // The blocker is the object that covers the garage during a bike change; its own active flag
    // is what the timing tests follow.
    bool blockerUp() { return manager().garageBlocker->activeSelf(); }
    engine::Text& selectLabel() {
        // The select button's parts are reached by position: child 0 is the image, child 1 the
        // label, and the lock icon is the label's first child. Reordering them where the home is
        // built breaks these helpers.
        return *manager().SelectBtn->transform().GetChild(1).gameObject().GetComponent<engine::Text>();
    }
    bool lockedIconShown() {
        return manager().SelectBtn->transform().GetChild(1).GetChild(0).gameObject().activeSelf();
    }
    std::string selectImage() {
        return manager()
            .SelectBtn->transform()
            .GetChild(0)
            .gameObject()
            .GetComponent<engine::Image>()
            ->sprite.name;
    }
    std::string badgeText() {
        // The badge object serves two texts, the unlock condition of a locked bike and COMPLETED
        // for a fully upgraded one, so tests read the text as well as whether it is shown.
        return manager().maxLevel->transform().GetChild(0).gameObject().GetComponent<engine::Text>()->text;
    }
    bool adMarkerShown() {
        // The marker is the upgrade button's second child; it tells that the next level would be
        // paid by video instead of cards.
        return manager().upgradeButton->transform().GetChild(1).gameObject().activeSelf();
    }
    // Entry 3 of stats is the card slider. The garage hides it through its parent, and activeSelf
    // on the slider itself would not show that.
    bool cardBarShown() { return manager().stats[3]->transform().parent()->gameObject().activeSelf(); }

    /// A bike of tier `tier` other than bike 0 that is sold for gems.
    static int BuyableBikeOfTier(int tier) {
        // Gives the lowest matching index, looking at the records as they are now, so a test that
        // alters unlockCondition first can change the answer. With no match it records a failure
        // and returns bike 1, which lets the test run on to its end with a valid index.
        for (int bike = 1; bike < MainManager::kGarageBikes; ++bike)
            if (record(bike).teir == tier && !record(bike).unlockCondition) return bike;
        ADD_FAILURE() << "the catalogue has no buyable tier-" << tier << " bike";
        return 1;
    }
};

}  // namespace

// There are 28 bikes, numbered 0 to 27, so next from 27 gives 0 and previous from 0 gives 27.
// Picking 19 from the list goes through the same timed change as the arrows.
TEST_F(GarageTest, BrowsingWrapsAroundAndChangesTheBikeOnlyAfterItsDelay) {
    struct Case {
        const char* name;
        int from;
        void (*browse)(MainManager&);
        int to;
    };
    const Case cases[] = {
        {"next from the last", 27, [](MainManager& m) { m.SelectNextBike(); }, 0},
        {"previous from the first", 0, [](MainManager& m) { m.SelectPreviousBike(); }, 27},
        {"next", 4, [](MainManager& m) { m.SelectNextBike(); }, 5},
        {"previous", 4, [](MainManager& m) { m.SelectPreviousBike(); }, 3},
        {"from the list", 2, [](MainManager& m) { m.bikeSelectgarage(19); }, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous pass ended in the garage, and this static would carry over into the next
        // home scene.
        MainManager::CurrentSelect = Selection::MainMenu;
        OpenGarageOn(c.from);
        c.browse(manager());
        EXPECT_TRUE(blockerUp());
        EXPECT_TRUE(Playing(MenuSounds::Accel));
        // Stops 0.1 s short of the change; the 0.2 s step after it lands 0.1 s past it, so the
        // switch is pinned between the two.
        Seconds(MainManager::kBikeChangeDelay - 0.1);
        EXPECT_EQ(MainManager::BikeSelect.get(), c.from) << "the old bike is still leaving";
        Seconds(0.2);
        EXPECT_EQ(MainManager::BikeSelect.get(), c.to);
        EXPECT_EQ(manager().characterName->text, record(c.to).characterName);
        EXPECT_TRUE(blockerUp()) << "the blocker stays while the new bike drives in";
        // The clock already stands 0.1 s past the bike change, so adding the difference of the two
        // delays ends 0.1 s past the blocker's delay, counted from the click.
        Seconds(MainManager::kBlockerDelay - MainManager::kBikeChangeDelay);
        EXPECT_FALSE(blockerUp());
        // The preference is written when play is pressed in the garage, so leaving after mere
        // browsing keeps the earlier choice.
        EXPECT_EQ(PrefKeys::BikeNo.Get(), c.from) << "browsing alone does not choose the bike";
    }
}

// Asking for the bike already shown starts no change: no sound, and no blocker right after the
// call.
TEST_F(GarageTest, ChoosingTheShownBikeOnlyFlashesTheBlocker) {
    OpenGarageOn(6);
    manager().bikeSelectgarage(6);
    EXPECT_FALSE(blockerUp());
    EXPECT_FALSE(Playing(MenuSounds::Accel)) << "no change starts";
    // Waits out the longer of the two delays, so a change that had been scheduled after all would
    // have shown itself by now.
    Seconds(MainManager::kBlockerDelay + 0.1);
    EXPECT_EQ(MainManager::BikeSelect.get(), 6);
    EXPECT_FALSE(blockerUp());
}

// The two values are the nearest ones outside the valid range, one below 0 and one past 27. The
// wait in the loop catches a change that would come late rather than at once.
TEST_F(GarageTest, ABikeOutsideTheListIsRefused) {
    OpenGarageOn(3);
    for (int bike : {-1, MainManager::kGarageBikes}) {
        manager().bikeSelectgarage(bike);
        EXPECT_FALSE(blockerUp());
        Seconds(MainManager::kBlockerDelay + 0.1);
        EXPECT_EQ(MainManager::BikeSelect.get(), 3);
    }
}

TEST_F(GarageTest, TheButtonAndBadgeFollowWhetherTheBikeIsOwnedBuyableOrWonElsewhere) {
    const int buyable = BuyableBikeOfTier(1);
    const int conditional = 9;
    // The condition, its text and the price are set by hand, so the expected strings do not depend
    // on what the catalogue holds for these bikes.
    record(conditional).unlockCondition = true;
    record(conditional).unlockConditionDescription = "WIN 10 PVP RACES";
    record(buyable).priceGems = 35;
    struct Case {
        const char* name;
        int bike;
        bool locked;
        const char* label;
        const char* image;
        const char* price;  // the buy button's text; nullptr: no buy button
        const char* badge;  // nullptr: no badge
    };
    const Case cases[] = {
        {"owned", 0, false, "PLAY", "button_play", nullptr, nullptr},
        {"buyable", buyable, true, "UNLOCK", "button_unlock", "35", nullptr},
        {"won elsewhere", conditional, true, "UNLOCK", "button_unlock", nullptr, "WIN 10 PVP RACES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainManager::CurrentSelect = Selection::MainMenu;
        OpenGarageOn(c.bike);
        EXPECT_EQ(manager()._isBikeLocked, c.locked);
        EXPECT_EQ(selectLabel().text, c.label);
        EXPECT_EQ(selectImage(), c.image);
        EXPECT_EQ(lockedIconShown(), c.locked);
        // The button stays clickable on a locked bike too, because pressing it there is how the
        // unlock video is asked for.
        EXPECT_TRUE(manager().SelectBtn->GetComponent<engine::Button>()->interactable);
        // A null price stands for an absent buy button, so one table column covers both its
        // visibility and its text; the badge column works the same way.
        EXPECT_EQ(manager().BuyButton->activeSelf(), c.price != nullptr);
        if (c.price) {
            EXPECT_EQ(manager().bikePrices->text, c.price);
        }
        EXPECT_EQ(manager().maxLevel->activeSelf(), c.badge != nullptr);
        if (c.badge) {
            EXPECT_EQ(badgeText(), c.badge);
        }
        // Cards count towards upgrades, and upgrades are for owned bikes, so the bar and the
        // upgrade button appear and vanish together here.
        EXPECT_EQ(cardBarShown(), !c.locked);
        EXPECT_EQ(manager().upgradeButton->activeSelf(), !c.locked);
    }
}

// Gems cannot buy such a bike, but the button still leads to the rewarded video. The press stores
// the unlock reward number and starts the countdown; the bike is not unlocked yet.
TEST_F(GarageTest, ABikeWonElsewhereStillOffersTheVideoThroughUnlock) {
    const int conditional = 9;
    record(conditional).unlockCondition = true;
    record(conditional).unlockConditionDescription = "WIN 10 PVP RACES";
    Build();
    OpenGarageOn(conditional);
    manager().ForwardBtnClick(MainManager::kGaragePlay);
    EXPECT_EQ(MainManager::RewardNo.get(), MainManager::kUnlockBikeReward);
    EXPECT_TRUE(admob->IsCountingDown()) << "the rewarded video is on its way";
    // On an owned bike the garage would give way to the mode list after this delay, so staying
    // past it shows that the press took the other path.
    Seconds(MainManager::kBikeLeavesDelay + 0.2);
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::Garage) << "the garage is not left";
    EXPECT_TRUE(Shown(manager().garagePanel));
    EXPECT_FALSE(Shown(manager().modeSelectionPanel));
}

// Skips the video and pays the reward directly: RewardNo picks the handler and Dispatch runs it.
// The handler must then update the save arrays, the record, the file, the lock icon, the button
// and the pop-up in one go, all checked here without a further frame.
TEST_F(GarageTest, TheUnlockVideoMakesTheShownBikeThePlayersAndSavesIt) {
    const int bike = 5;
    OpenGarageOn(bike);
    const int gems = data().localCurrency.gems;
    MainManager::RewardNo = MainManager::kUnlockBikeReward;
    EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Paid);

    EXPECT_TRUE(data().bikeData.bikeUnlock[bike]);
    EXPECT_TRUE(record(bike).unlocked);
    EXPECT_TRUE(SavedBikeData()["bikeUnlock"][bike].get<bool>());
    EXPECT_EQ(data().localCurrency.gems, gems) << "the video costs no gems";
    // Bike 0 has no lock, so the lock of bike b sits at index b - 1: index 4 belongs to bike 5,
    // and index 5 to bike 6, which stays locked.
    EXPECT_FALSE(manager().BikeLocks[bike - 1]->activeSelf());
    EXPECT_TRUE(manager().BikeLocks[bike]->activeSelf()) << "only the shown bike's lock goes";
    EXPECT_FALSE(manager()._isBikeLocked);
    EXPECT_EQ(selectLabel().text, "PLAY");
    EXPECT_FALSE(manager().BuyButton->activeSelf());
    EXPECT_TRUE(cardBarShown());
    EXPECT_TRUE(Playing(MenuSounds::BikeMenuPurchase));
    EXPECT_EQ(popUps->acknowledgementText->text, "YOU HAVE GOT " + record(bike).itemName + " SUCCESSFULLY");
    const std::vector<std::string> events = EngineEvents();
    // The event name ends in the number of the unlocked bike.
    EXPECT_NE(std::find(events.begin(), events.end(), "Rewarded_Unlock_Bike_/5"), events.end());
}

// 42 gems less the price of 30 leave 12, shown in the garage and on the main menu alike. Currency
// and bike ownership live in separate files, and a purchase has to write both, or a restart would
// bring back the gems or lose the bike.
TEST_F(GarageTest, BuyingWithGemsTakesThePriceAndSavesBothFiles) {
    const int bike = BuyableBikeOfTier(2);
    record(bike).priceGems = 30;
    data().localCurrency.gems = 42;
    OpenGarageOn(bike);
    manager().UnlockBike();

    EXPECT_EQ(data().localCurrency.gems, 12);
    EXPECT_EQ(manager().gemsGarage->text, "12");
    EXPECT_EQ(manager().gemsMainMenu->text, "12");
    EXPECT_EQ(SavedCurrency()["gems"].get<int>(), 12);
    EXPECT_TRUE(SavedBikeData()["bikeUnlock"][bike].get<bool>());
    EXPECT_FALSE(manager().BikeLocks[bike - 1]->activeSelf());
    EXPECT_EQ(selectLabel().text, "PLAY");
    EXPECT_FALSE(manager()._isBikeLocked);

    manager().UnlockBike();
    EXPECT_EQ(data().localCurrency.gems, 12) << "an owned bike is not sold twice";
}

// 49 gems against a price of 50 tests the edge, one gem short. The refused purchase takes nothing
// and leads to the shop.
TEST_F(GarageTest, TooFewGemsOpensTheGemShopAndBackReturnsToTheGarage) {
    const int bike = BuyableBikeOfTier(3);
    record(bike).priceGems = 50;
    data().localCurrency.gems = 49;
    OpenGarageOn(bike);
    manager().UnlockBike();

    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::Shop);
    // The garage is at depth 1 and the shop opens on top of it at depth 2, which is why one press
    // of back returns to the garage and not to the main menu.
    EXPECT_EQ(MainManager::LevelOfTraversing.get(), 2);
    EXPECT_TRUE(Shown(manager().shopPanel));
    EXPECT_FALSE(manager()._stopClick);
    EXPECT_EQ(data().localCurrency.gems, 49);
    EXPECT_FALSE(data().bikeData.bikeUnlock[static_cast<size_t>(bike)]);

    manager().backButtonClick();
    Frames(1);
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::Garage);
    EXPECT_EQ(MainManager::LevelOfTraversing.get(), 1);
    EXPECT_TRUE(Shown(manager().garagePanel));
    EXPECT_FALSE(Shown(manager().shopPanel));
}

// The price of 1 against 100 gems rules out poverty as the reason; the unlock condition alone has
// to stop the sale.
TEST_F(GarageTest, ABikeWonElsewhereIsNotSoldForGems) {
    const int bike = 9;
    record(bike).unlockCondition = true;
    record(bike).unlockConditionDescription = "WIN 10 PVP RACES";
    record(bike).priceGems = 1;
    data().localCurrency.gems = 100;
    OpenGarageOn(bike);
    manager().UnlockBike();
    EXPECT_EQ(data().localCurrency.gems, 100);
    EXPECT_FALSE(data().bikeData.bikeUnlock[bike]);
}

// At tier 2, level 3 costs 21 of the 30 cards, leaving 9, and the next level then asks for 4 x 7 =
// 28. The counter shows 21/21 beforehand because the shown amount stops at the need.
TEST_F(GarageTest, UpgradingWithEnoughCardsSpendsThemRaisesTheLevelAndAddsTheLevelStep) {
    const int bike = BuyableBikeOfTier(2);
    Own(bike, 3, 30);
    OpenGarageOn(bike);
    // Taken before the upgrade, so the checks measure the step itself and hold whatever base
    // values the catalogue has. This level raises armour by 1 and leaves the other two as they
    // were.
    const float armour = record(bike).armour;
    const float health = record(bike).health;
    const float damage = record(bike).damage;
    EXPECT_EQ(manager().statsText[3]->text, "21/21") << "level 3 of tier 2 needs 3 x 7 cards";
    EXPECT_FALSE(adMarkerShown());

    manager().UpgradeBike();
    EXPECT_EQ(record(bike).level, 4);
    EXPECT_EQ(data().bikeData.bikeLevel[bike], 4);
    EXPECT_EQ(data().bikeData.bikeCards[bike], 9);
    EXPECT_EQ(record(bike).cardAmount, 9);
    EXPECT_FLOAT_EQ(record(bike).armour, armour + 1.0f);
    EXPECT_FLOAT_EQ(record(bike).health, health);
    EXPECT_FLOAT_EQ(record(bike).damage, damage);
    EXPECT_EQ(manager().bikeLevel->text, "4");
    EXPECT_EQ(manager().statsText[3]->text, "9/28");
    EXPECT_TRUE(adMarkerShown()) << "9 of 28 cards: the next level is by video";
    EXPECT_EQ(MainManager::RewardNo.get(), 0) << "cards paid for it, no video asked";

    const engine::Json saved = SavedBikeData();
    EXPECT_EQ(saved["bikeLevel"][bike].get<int>(), 4);
    EXPECT_EQ(saved["bikeCards"][bike].get<int>(), 9);

    EXPECT_TRUE(Playing(MenuSounds::LevelUp));
    EXPECT_TRUE(manager().levelUpAnimation->activeSelf());
    // The effect object is switched off by a timer, so it is looked at just after its duration has
    // passed.
    Seconds(MainManager::kLevelUpEffectSeconds + 0.1);
    EXPECT_FALSE(manager().levelUpAnimation->activeSelf());
}

// One card short: tier 1 asks for 5 at level 1 and the bike has 4. The press may only request the
// video; the level rises when the reward is paid, and since the 4 cards are kept, the counter goes
// from 4/5 to 4/10.
TEST_F(GarageTest, ShortOfCardsTheUpgradeAsksForTheVideoWhichRaisesTheLevelForFree) {
    const int bike = BuyableBikeOfTier(1);
    Own(bike, 1, 4);
    Build();
    OpenGarageOn(bike);
    EXPECT_EQ(manager().statsText[3]->text, "4/5");
    EXPECT_TRUE(adMarkerShown());

    const float health = record(bike).health;
    manager().UpgradeBike();
    EXPECT_EQ(MainManager::RewardNo.get(), MainManager::kUpgradeBikeReward);
    EXPECT_TRUE(admob->IsCountingDown()) << "the rewarded video is on its way";
    EXPECT_EQ(record(bike).level, 1) << "nothing changes until the video is watched";

    // Setting the number again and dispatching plays the part of the watched video, without
    // waiting for the ad.
    MainManager::RewardNo = MainManager::kUpgradeBikeReward;
    EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Paid);
    EXPECT_EQ(record(bike).level, 2);
    EXPECT_EQ(data().bikeData.bikeCards[bike], 4) << "the video costs no cards";
    EXPECT_FLOAT_EQ(record(bike).health, health + 5.0f) << "level 2 of tier 1 adds 5 health";
    EXPECT_EQ(SavedBikeData()["bikeLevel"][bike].get<int>(), 2);
    EXPECT_EQ(manager().statsText[3]->text, "4/10");
}

// 12 cards against a need of 5 show as 5/5 with the bar at exactly 1. Extra cards count for the
// upgrade button, but must not push the text or the bar past full.
TEST_F(GarageTest, TheCardBarIsFullWhenTheCardsPassTheNeed) {
    const int bike = BuyableBikeOfTier(1);
    Own(bike, 1, 12);
    OpenGarageOn(bike);
    EXPECT_EQ(manager().statsText[3]->text, "5/5");
    EXPECT_FLOAT_EQ(manager().stats[3]->normalizedValue(), 1.0f);
    EXPECT_FALSE(adMarkerShown());
    EXPECT_TRUE(manager().upgradeButton->activeSelf());
    EXPECT_FALSE(manager().maxLevel->activeSelf());
}

// Level 5 is the top. The 500 cards make sure that a lack of cards cannot be what refuses the
// upgrade.
TEST_F(GarageTest, ACompletedBikeShowsTheBadgeAndCannotBeUpgraded) {
    const int bike = BuyableBikeOfTier(4);
    Own(bike, 5, 500);
    Build();
    OpenGarageOn(bike);
    EXPECT_TRUE(manager().maxLevel->activeSelf());
    EXPECT_EQ(badgeText(), "COMPLETED");
    EXPECT_FALSE(manager().upgradeButton->activeSelf());
    EXPECT_FALSE(cardBarShown());

    // Called directly although the button is hidden, so the method must refuse by itself: it
    // spends no cards and asks for no video either.
    manager().UpgradeBike();
    EXPECT_EQ(record(bike).level, 5);
    EXPECT_EQ(data().bikeData.bikeCards[bike], 500);
    EXPECT_EQ(MainManager::RewardNo.get(), 0);
    EXPECT_FALSE(admob->IsCountingDown());
}

// 12.25 is 122.5 tenths and goes to the even 122, shown as 12.2; 12.75 is 127.5 tenths and goes to
// 128, shown as 12.8. Both are exact in binary, so they are true halves. A whole number drops its
// decimal, as in 20/100.
TEST_F(GarageTest, StatTextsRoundToATenthWithHalvesToTheEvenTenth) {
    struct Case {
        float health;
        const char* text;
    };
    const Case cases[] = {{12.5f, "12.5/100"},
                          {20.0f, "20/100"},
                          {12.25f, "12.2/100"},
                          {12.75f, "12.8/100"},
                          {33.333f, "33.3/100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Written before the garage opens, since the stat texts are filled on the way in.
        record(0).health = c.health;
        MainManager::CurrentSelect = Selection::MainMenu;
        OpenGarageOn(0);
        EXPECT_EQ(manager().statsText[0]->text, c.text);
    }
}

// Stays on the main menu: the locks, name, level and button must already be right from the home's
// own start, without a visit to the garage. Bike 20 shows that owned bikes other than the selected
// one lose their lock too.
TEST_F(GarageTest, TheHomeStartShowsTheSelectedBikeAndHidesTheLocksOfOwnedBikes) {
    Own(4, 2, 3);
    Own(20, 1, 0);
    PrefKeys::BikeNo.Set(4);
    EnterHome();
    for (int bike = 1; bike < MainManager::kGarageBikes; ++bike) {
        SCOPED_TRACE(bike);
        EXPECT_EQ(manager().BikeLocks[static_cast<size_t>(bike - 1)]->activeSelf(), bike != 4 && bike != 20);
    }
    EXPECT_EQ(manager().characterName->text, record(4).characterName);
    EXPECT_EQ(manager().bikeLevel->text, "2");
    EXPECT_EQ(selectLabel().text, "PLAY");
}

// Follows one trip in order: into the garage, a change from bike 0 to 8, play, and back from the
// mode list. Both bikes are owned, so play leaves the garage instead of asking for the unlock
// video.
TEST_F(GarageTest, TheBikeDrivesInOnEntryAndOutOnPlayAndTheNewBikeDrivesInAfterAChange) {
    Own(0, 1, 0);
    Own(8, 1, 0);
    OpenGarageOn(0);
    EXPECT_TRUE(ClipPlaying(looks[0].entryAnimation)) << "entering the garage";

    manager().bikeSelectgarage(8);
    EXPECT_TRUE(ClipPlaying(looks[0].leavingAnimation)) << "the shown bike leaves";
    Seconds(MainManager::kBikeChangeDelay + 0.05);
    EXPECT_TRUE(ClipPlaying(looks[8].entryAnimation)) << "the new bike drives in";
    EXPECT_EQ(data().bikeUiReferencer.bikeBody, looks[8].bikeBody) << "and its look is the one the races use";
    // Lets the blocker of the change run out before play is pressed.
    Seconds(MainManager::kBlockerDelay);

    manager().ForwardBtnClick(MainManager::kGaragePlay);
    EXPECT_TRUE(ClipPlaying(looks[8].leavingAnimation)) << "garage play";
    Seconds(MainManager::kBikeLeavesDelay + 0.1);
    ASSERT_EQ(MainManager::CurrentSelect.get(), Selection::Mode);
    // Pressing play is what stores the shown bike as the chosen one.
    EXPECT_EQ(PrefKeys::BikeNo.Get(), 8);

    manager().backButtonClick();
    Frames(1);
    EXPECT_EQ(MainManager::CurrentSelect.get(), Selection::Garage);
    EXPECT_TRUE(ClipPlaying(looks[8].entryAnimation)) << "back from the mode list";
}

// A launch from the main menu does not pass the garage's play button, which would hold back a
// locked bike, so the launch has to fall back to bike 0 and its look by itself.
TEST_F(GarageTest, SkyHighFromTheMainMenuOnALockedBikeDressesTheRaceInTheFirstBikesLook) {
    ExpectRaceOnFirstBikeAfterLeavingTheGarageOnALockedOne([](MainManager& m) { m.SkyDelay(); });
}

// The same fallback, reached through the featured events instead of the main menu's own mode.
TEST_F(GarageTest, AFeaturedEventOnALockedBikeDressesTheRaceInTheFirstBikesLook) {
    ExpectRaceOnFirstBikeAfterLeavingTheGarageOnALockedOne([](MainManager& m) { m.LoadFeatureLevels(26); });
}

// Two changes are made, and the first one's save fails. The upgrade spends the 5 cards and reaches
// level 2 in memory, while ProgressSaved reports the gap. The next save must write the whole
// current state, not just its own change.
TEST_F(GarageTest, AGarageChangeWhoseSaveFailedReachesTheDiskWithTheNextChange) {
    const int bike = BuyableBikeOfTier(1);
    Own(bike, 1, 5);
    OpenGarageOn(bike);
    auto& folder = engine::Services::Get<engine::DataFolder>();
    // Fails just the write step of the bike file with a full-disk error; returning 0 lets every
    // other step and file go through as usual.
    folder.faultForTesting = [](engine::FileStep step, std::string_view name) {
        return step == engine::FileStep::Write && name == DataManager::kBikeDataFile ? ENOSPC : 0;
    };
    manager().UpgradeBike();
    EXPECT_EQ(record(bike).level, 2);
    EXPECT_FALSE(data().ProgressSaved());

    folder.faultForTesting = {};
    // The second level comes by video because no cards are left, and it costs none. The file then
    // holds level 3, the sum of both upgrades, and 0 cards, which the first one spent.
    MainManager::RewardNo = MainManager::kUpgradeBikeReward;
    EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Paid);
    EXPECT_TRUE(data().ProgressSaved());
    const engine::Json saved = SavedBikeData();
    EXPECT_EQ(saved["bikeLevel"][bike].get<int>(), 3);
    EXPECT_EQ(saved["bikeCards"][bike].get<int>(), 0);
}
