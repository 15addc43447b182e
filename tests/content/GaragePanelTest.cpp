// The garage panel as the player uses it: the bike list chooses the bike of the thumbnail tapped on
// any page, follows the bike the arrows bring, marks only the shown bike; the card bar's fill follows
// its maximum as the level rises; the stat bars hold every bike's stats at the highest level; the
// level-up burst pops in each time it shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "HomeSceneFixture.h"
#include "core/GameObject.h"
#include "home/MainManager.h"
#include "scenes/GarageBikeList.h"
#include "scenes/UiKit.h"
#include "state/BikeData.h"
#include "state/DataManager.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Slider.h"

namespace {

using engine::GameObject;

class GaragePanelTest : public content_test::HomeSceneFixture {
protected:
    void ToGarage() {
        manager().ForwardBtnClick(MainManager::kGarageMove);
        Seconds(kSettle);
    }
    static GarageBikeList& List() {
        return *manager().garagePanelRaycast->gameObject().GetComponentInChildren<GarageBikeList>();
    }
    static engine::Button& GarageButton(const std::string& path) {
        return ButtonAt("GarageRaycast", path.c_str());
    }
    static engine::Button& Thumbnail(int bike) {
        return GarageButton("BikeList/Page" + std::to_string(bike / GarageBikeList::kBikesPerPage) + "/Bike" +
                            std::to_string(bike));
    }
    /// The bikes whose thumbnail carries the shown mark.
    static std::vector<int> MarkedBikes() {
        std::vector<int> marked;
        for (int bike = 0; bike < MainManager::kGarageBikes; ++bike)
            if (List().shownMarks[static_cast<std::size_t>(bike)]->activeSelf()) marked.push_back(bike);
        return marked;
    }
};

struct ThumbnailCase {
    int bike;
    /// Page-button taps from the first page: forward when positive, back when negative.
    int pageTurns;
};

class ThumbnailTap : public GaragePanelTest, public testing::WithParamInterface<ThumbnailCase> {};

TEST_P(ThumbnailTap, ShowsItsOwnBike) {
    const ThumbnailCase& c = GetParam();
    Launch();
    ToGarage();
    engine::Button& turn = GarageButton(c.pageTurns > 0 ? "NextPage" : "PreviousPage");
    for (int i = 0; i < std::abs(c.pageTurns); ++i) ASSERT_TRUE(Tap(turn));
    Frames(1);
    EXPECT_EQ(List().page(), c.bike / GarageBikeList::kBikesPerPage);
    ASSERT_TRUE(Tap(Thumbnail(c.bike)));
    Seconds(MainManager::kBlockerDelay + 0.1);
    EXPECT_EQ(MainManager::BikeSelect.get(), c.bike);
    EXPECT_EQ(MarkedBikes(), std::vector<int>{c.bike});
    EXPECT_EQ(List().page(), c.bike / GarageBikeList::kBikesPerPage);
}

// A page forward, the last page by going back round from the first, and the far end of a page.
INSTANTIATE_TEST_SUITE_P(Garage, ThumbnailTap,
                         testing::Values(ThumbnailCase{8, 1}, ThumbnailCase{27, -1}, ThumbnailCase{20, 2},
                                         ThumbnailCase{6, 0}));

TEST_F(GaragePanelTest, TheListTurnsToTheBikeTheArrowsBringAndLeavesAPageTurnedByHandAlone) {
    Launch();
    ToGarage();
    EXPECT_EQ(List().page(), 0);
    EXPECT_EQ(MarkedBikes(), std::vector<int>{0});
    ASSERT_TRUE(Tap(GarageButton("PreviousBike")));
    Seconds(MainManager::kBlockerDelay + 0.1);
    ASSERT_EQ(MainManager::BikeSelect.get(), 27);
    EXPECT_EQ(List().page(), GarageBikeList::kPages - 1);
    EXPECT_EQ(MarkedBikes(), std::vector<int>{27});
    EXPECT_TRUE(Thumbnail(27).gameObject().activeInHierarchy());
    EXPECT_FALSE(Thumbnail(0).gameObject().activeInHierarchy()) << "one page shows at a time";

    ASSERT_TRUE(Tap(GarageButton("NextPage")));
    Seconds(0.5);
    EXPECT_EQ(List().page(), 0) << "turned round to the first page, and kept there";
}

TEST_F(GaragePanelTest, TheCardBarFillFollowsItsMaximumWhenTheLevelRises) {
    // 3 of the 5 cards level 1 needs: the video raises the level without spending them, and level 2
    // needs 10, so the same 3 cards fill less of the bar.
    SaveStarterBike(1, 3);
    Launch();
    ToGarage();
    const engine::Slider& cards = *manager().stats[3].get();
    const engine::Image& fill = *cards.gameObject().GetComponent<content::ui::GaugeFill>()->fill.get();
    ASSERT_FLOAT_EQ(cards.maxValue(), 5.0f);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.6f);
    ASSERT_TRUE(Tap(*manager().upgradeButton->GetComponent<engine::Button>()));
    Seconds(kAdSeconds + kSettle);
    ASSERT_FLOAT_EQ(cards.maxValue(), 10.0f) << "the video raised the level";
    EXPECT_FLOAT_EQ(cards.value(), 3.0f);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.3f);
}

TEST_F(GaragePanelTest, EveryBikeAtTheHighestSavedLevelFitsItsStatBars) {
    SaveBikes({std::vector<int32_t>(MainManager::kGarageBikes, 0),
               std::vector<int32_t>(MainManager::kGarageBikes, BikeData::kMaxLevel),
               std::vector<bool>(MainManager::kGarageBikes, true)});
    Launch();
    const MainManager& m = manager();
    for (const SeralizedBikes& bike : DataManager::Instance->Bikes) {
        SCOPED_TRACE(bike.itemName);
        ASSERT_EQ(bike.level, BikeData::kMaxLevel);
        EXPECT_LE(bike.health, m.stats[0]->maxValue());
        EXPECT_LE(bike.damage, m.stats[1]->maxValue());
        EXPECT_LE(bike.armour, m.stats[2]->maxValue());
    }
}

TEST_F(GaragePanelTest, TheLevelUpBurstPopsInEachTimeItShows) {
    Launch();
    ToGarage();
    GameObject& burst = *manager().levelUpAnimation.get();
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        burst.SetActive(true);
        Frames(1);
        EXPECT_LT(burst.transform().localScale().x, 1.0f) << "it starts small";
        Seconds(0.5);
        EXPECT_FLOAT_EQ(burst.transform().localScale().x, 1.0f) << "and settles at full size";
        burst.SetActive(false);
    }
}

}  // namespace
