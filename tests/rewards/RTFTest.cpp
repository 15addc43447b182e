// The card game as the player meets it in the home scene: what each level deals, the bomb and its
// continue offers, the revives, the tray, leaving and collecting.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CardGameFixture.h"
#include "ads/RewardDispatch.h"
#include "animation/Animation.h"
#include "rewards/ChestRewards.h"
#include "sdk/AnalyticsSdk.h"
#include "state/BikeData.h"
#include "ui/Image.h"

namespace {

using rewards_test::CardGameFixture;
using Kind = RTF::LevelKind;

/// The amounts a kind may be dealt with on a kind of level, upper bound excluded.
struct Range {
    // The lowest amount allowed and the first one above the range, so {1, 2} means exactly one.
    int low;
    int high;
};

// Keyed by item id. Bike cards are dealt on ordinary levels too, but are left out here: they share
// one range, and not every bike has to turn up.
const std::map<int, Range> kOrdinaryAmounts = {
    {RTF::kCoins, {1000, 2000}}, {RTF::kGems, {5, 8}}, {RTF::kMissiles, {1, 3}}, {RTF::kBoosters, {1, 3}}};
// Five candidates for four cards, so each jackpot leaves one out and at least one of the two
// chests is always dealt.
const std::map<int, Range> kJackpotAmounts = {{RTF::kGems, {20, 25}},
                                              {RTF::kMissiles, {5, 10}},
                                              {RTF::kBoosters, {5, 10}},
                                              {RTF::kFirstChest + 0, {1, 2}},
                                              {RTF::kFirstChest + 1, {1, 2}}};
// Exactly four candidates for four cards, so every super jackpot deals all of them, gems included.
const std::map<int, Range> kSuperJackpotAmounts = {{RTF::kGems, {100, 150}},
                                                   {RTF::kFirstChest + 1, {1, 2}},
                                                   {RTF::kFirstChest + 2, {1, 2}},
                                                   {RTF::kFirstChest + 3, {1, 2}}};
// One or two cards, whichever bike it is.
constexpr Range kBikeCardAmount{1, 3};

class RTFTest : public CardGameFixture {
protected:
    /// Deals level `level` at once (the steps it schedules are left to run or not).
    static void Deal(int level) {
        // StartNextLevel moves on by one before it deals, so the counter is set one short: for
        // level 6 it is set to 5.
        RTF::_level = level - 1;
        game().StartNextLevel();
    }
    // Changes only the data in memory and saves nothing. The levels decide which bikes an ordinary
    // level may deal cards for.
    static void SetEveryBikeLevel(int level) {
        std::vector<int32_t>& levels = data().bikeData.bikeLevel;
        std::fill(levels.begin(), levels.end(), level);
    }
    // The ids in card order, with the bomb among them where there is one.
    static std::vector<int> DealtKinds() {
        std::vector<int> kinds;
        for (const RewardItem& card : game().rewardOnCards) kinds.push_back(card.itemId);
        return kinds;
    }
    // The picture the card shows at this moment, which is its back as long as it has not been
    // turned.
    static std::string CardBack(int card) {
        return game().cards[static_cast<std::size_t>(card)]->GetComponent<engine::Image>()->sprite.name;
    }
};

TEST_F(RTFTest, EachLevelDealsFourDifferentCardsOfItsKindWithTheBombOnlyOnOrdinaryLevelsFromSix) {
    Launch();
    OpenGame();
    // Every fifth level is special. Levels 5, 35 and 65 are super jackpots, 30 apart, and the
    // other multiples of five are plain jackpots. The rows on both sides of 5 pin the bomb's
    // start: none on levels 1 to 4, one on 6, 9 and 36.
    const struct Case {
        int level;
        Kind kind;
        int bombs;
    } cases[] = {{1, Kind::Ordinary, 0},     {2, Kind::Ordinary, 0},      {3, Kind::Ordinary, 0},
                 {4, Kind::Ordinary, 0},     {5, Kind::SuperJackpot, 0},  {6, Kind::Ordinary, 1},
                 {9, Kind::Ordinary, 1},     {10, Kind::Jackpot, 0},      {15, Kind::Jackpot, 0},
                 {30, Kind::Jackpot, 0},     {35, Kind::SuperJackpot, 0}, {36, Kind::Ordinary, 1},
                 {65, Kind::SuperJackpot, 0}};
    constexpr int kDeals = 40;  // each deal is drawn at random: enough to meet every candidate
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(RTF::KindOfLevel(c.level), c.kind);
        const std::map<int, Range>& amounts = c.kind == Kind::Ordinary  ? kOrdinaryAmounts
                                              : c.kind == Kind::Jackpot ? kJackpotAmounts
                                                                        : kSuperJackpotAmounts;
        // Collected over all deals of the level, since a single deal cannot show every candidate.
        std::set<int> seen;
        for (int deal = 0; deal < kDeals; ++deal) {
            Deal(c.level);
            const std::vector<int> kinds = DealtKinds();
            ASSERT_EQ(kinds.size(), 4u);
            EXPECT_EQ(std::count(kinds.begin(), kinds.end(), RTF::kBomb), c.bombs);
            EXPECT_EQ(std::set<int>(kinds.begin(), kinds.end()).size(), 4u) << "no kind is dealt twice";
            for (const RewardItem& card : game().rewardOnCards) {
                // Recorded before the bomb is skipped; the bomb has no entry in the tables of
                // amounts, so no range applies to it.
                seen.insert(card.itemId);
                if (card.itemId == RTF::kBomb) continue;
                // Ids below kBikeKinds are bikes, and the id is also the bike's index in the bike
                // lists.
                const bool bike = card.itemId < RTF::kBikeKinds;
                // This must stop the test on failure: the next line looks the id up with at(),
                // which throws for an id that is not in the table.
                ASSERT_TRUE(amounts.contains(card.itemId) || (bike && c.kind == Kind::Ordinary))
                    << "kind " << card.itemId << " is not dealt on this level";
                const Range range = bike ? kBikeCardAmount : amounts.at(card.itemId);
                EXPECT_GE(card.itemAmount, range.low) << "kind " << card.itemId;
                EXPECT_LT(card.itemAmount, range.high) << "kind " << card.itemId;
            }
            // Both kinds of jackpot share one card back; only the badge checked below sets the
            // super jackpot apart.
            const std::string back = c.kind == Kind::Ordinary ? "card_back" : "card_back_jackpot";
            for (int card = 0; card < RTF::kCards; ++card) EXPECT_EQ(CardBack(card), back);
            EXPECT_EQ(game().Marker->sprite.name,
                      c.kind == Kind::SuperJackpot ? "badge_super_jackpot" : "badge_level");
        }
        // The other half of the check: the ranges above show that nothing foreign is dealt, and
        // this shows that nothing in the table is left out.
        for (const auto& [kind, range] : amounts)
            EXPECT_TRUE(seen.contains(kind)) << "kind " << kind << " is dealt";
    }
}

TEST_F(RTFTest, ASuperJackpotIsReportedWhenItIsDealt) {
    Launch();
    OpenGame();
    // Counts the events so far. The test compares differences, so events sent during launch or
    // opening do not matter.
    const auto superJackpots = [] {
        const auto events = engine::Services::Get<engine::AnalyticsSink>().Events();
        return std::count_if(events.begin(), events.end(),
                             [](const auto& e) { return e.name == RTF::kSuperJackpotEvent; });
    };
    const auto before = superJackpots();
    // An ordinary level, a jackpot and an ordinary level with a bomb; none of them may send the
    // event.
    for (int level : {4, 10, 6}) Deal(level);
    EXPECT_EQ(superJackpots(), before);
    Deal(5);
    // Exactly one more: the report is sent once for each deal, and dealing is enough, with no card
    // turned.
    EXPECT_EQ(superJackpots(), before + 1);
}

TEST_F(RTFTest, OrdinaryLevelsDealCardsOnlyForBikesBelowTheTopLevel) {
    Launch();
    OpenGame();
    const struct Case {
        // The last row fills its list with every bike id through a lambda that is called on the
        // spot.
        const char* name;
        std::vector<int> topLevelBikes;
    } cases[] = {{"none at the top", {}}, {"some at the top", {0, 3, 20}}, {"every one at the top", [] {
                                                                                std::vector<int> all;
                                                                                for (int bike = 0;
                                                                                     bike < RTF::kBikeKinds;
                                                                                     ++bike)
                                                                                    all.push_back(bike);
                                                                                return all;
                                                                            }()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The levels carry over from the previous row, so every bike is set back below the top
        // before this row's bikes are raised.
        SetEveryBikeLevel(1);
        for (int bike : c.topLevelBikes)
            data().bikeData.bikeLevel[static_cast<std::size_t>(bike)] = RTF::kTopBikeLevel;
        std::set<int> dealt;
        for (int deal = 0; deal < 60; ++deal) {
            // Level 2 is ordinary and has no bomb, so the set gathered here holds only rewards and
            // can be compared exactly below.
            Deal(2);
            for (int kind : DealtKinds()) dealt.insert(kind);
        }
        // Checked over all deals together: a single card for a bike at the top in any of the 60
        // would fail.
        for (int bike : c.topLevelBikes)
            EXPECT_FALSE(dealt.contains(bike)) << "bike " << bike << " is at the top";
        // Counts the different bikes that were dealt, not the number of cards.
        const auto bikeCards =
            std::count_if(dealt.begin(), dealt.end(), [](int k) { return k < RTF::kBikeKinds; });
        if (c.topLevelBikes.size() == static_cast<std::size_t>(RTF::kBikeKinds)) {
            // With no bike left there are exactly four candidates for the four cards, so each deal
            // must hold all of them and nothing else.
            EXPECT_EQ(dealt, (std::set<int>{RTF::kCoins, RTF::kGems, RTF::kMissiles, RTF::kBoosters}));
        } else {
            EXPECT_GT(bikeCards, 0) << "the other bikes' cards are dealt";
        }
    }
}

TEST_F(RTFTest, TheFirstBombOffersAVideoAndEveryLaterOneTwentyGemsMoreAlsoInALaterGame) {
    Launch();
    // The rows depend on their order, because the count of bombs grows from one to the next: the
    // first bomb offers a video, the second costs 20 gems and the third 40.
    const struct Offer {
        const char* caption;
        bool priceShown;
        const char* price;
        const char* icon;
    } offers[] = {{"Watch Video", false, "", "icon_play"},
                  {"Continue 20", true, "20", "icon_gem"},
                  {"Continue 40", true, "40", "icon_gem"}};
    for (const Offer& offer : offers) {
        SCOPED_TRACE(offer.caption);
        // Level 6 is the first level with a bomb. Each pass opens a new game within the same
        // launch, so the price can only rise if the count outlives the game.
        OpenGame(6);
        TurnBomb();
        EXPECT_EQ(TextOf(game().cards[static_cast<std::size_t>(BombCard())], RTF::kCardAmount),
                  RTF::kBombText);
        EXPECT_EQ(TextOf(game().ContinueBtn, RTF::kButtonCaption), offer.caption);
        EXPECT_EQ(TextOf(game().giveUpBtn, RTF::kButtonCaption), RTF::kGiveUpText);
        engine::GameObject& priceLine = ChildOf(game().FailScreen, RTF::kPriceLine);
        EXPECT_EQ(priceLine.activeSelf(), offer.priceShown);
        // The text of the price line only matters while the line shows; the video offer hides it.
        if (offer.priceShown) {
            EXPECT_EQ(TextOf(engine::Ref<engine::GameObject>(&priceLine), RTF::kPriceText), offer.price);
        }
        engine::GameObject& icon = ChildOf(game().ContinueBtn, RTF::kContinueIcon);
        EXPECT_TRUE(icon.activeSelf());
        EXPECT_EQ(icon.GetComponent<engine::Image>()->sprite.name, offer.icon);
        // Giving up loses the game; the next one keeps counting the bombs.
        ASSERT_TRUE(Tap(ButtonOf(game().giveUpBtn)));
        Seconds(kSettle);
        EXPECT_FALSE(manager().rushToFortune->activeSelf());
        EXPECT_EQ(MainManager::CurrentSelect, MainManager::Selection::MainMenu);
    }
}

TEST_F(RTFTest, AGemContinueIsPaidWithEnoughGemsAndSavedAtOnceElseTheMessageShows) {
    Launch();
    // 20 gems is exactly the price, 19 is one short, and 25 leaves 5, which shows that the price
    // is taken and not the whole balance.
    const struct Case {
        int gems;
        bool paid;
    } cases[] = {{20, true}, {19, false}, {25, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gems) + " gems");
        RTF::_failCount = 1;  // the first bomb of the run is behind: this one costs 20 gems
        data().localCurrency.gems = c.gems;
        // Puts the starting balance on disk too, so the saved value checked later can only come
        // from the continue.
        data().SaveCurrency();
        OpenGame(6);
        TurnBomb();
        // Noted before the continue, since the checks afterwards need to know which card held the
        // bomb.
        const int bomb = BombCard();
        ASSERT_TRUE(Tap(ButtonOf(game().ContinueBtn)));
        Seconds(kSettle);
        if (c.paid) {
            EXPECT_EQ(data().localCurrency.gems, c.gems - 20);
            EXPECT_EQ(SavedCurrency().gems, c.gems - 20) << "the paid continue is on disk at once";
            EXPECT_EQ(game().diamondText->text, std::to_string(c.gems - 20));
            EXPECT_TRUE(Choosing()) << "play goes on";
            EXPECT_FALSE(game().cards[static_cast<std::size_t>(bomb)]->activeSelf()) << "the bomb is gone";
            EXPECT_EQ(RTF::_level.get(), 6) << "on the same level";
        } else {
            // A refused continue takes nothing and leaves the fail screen up beneath the message.
            EXPECT_EQ(PopUpHandler::_index.get(), PopUpHandler::PopUpIndex::AcknowledgementPanel);
            EXPECT_EQ(popUps().acknowledgementText->text, RTF::kNotEnoughGems);
            EXPECT_EQ(data().localCurrency.gems, c.gems);
            EXPECT_TRUE(Shown(game().FailScreen)) << "the player can still give up";
            // The message has to go before the game is left, or it would still be up when the next
            // row opens its game.
            popUps().ClosePanel();
        }
        // Ends this row's game, whether it was revived or is still at the fail screen, so that the
        // next row starts afresh.
        LeaveGame();
    }
}

TEST_F(RTFTest, TheFirstBombsVideoRevivesTheGameWithoutTheBomb) {
    Launch();
    OpenGame(6);
    TurnBomb();
    const int bomb = BombCard();
    ASSERT_TRUE(Tap(ButtonOf(game().ContinueBtn)));
    // The tap only notes which reward the video is to pay; the revive happens later, when the
    // reward is dispatched.
    EXPECT_EQ(MainManager::RewardNo.get(), RTF::kVideoReviveReward);
    // The simulated video pays out, and the reward reaches the game.
    ASSERT_TRUE(RunUntil(Choosing, kAdSeconds + kSettle)) << "the video revives the game";
    // The pending reward is cleared once it has been paid, so the same video cannot revive a
    // second game.
    EXPECT_EQ(MainManager::RewardNo.get(), RewardDispatch::kNoReward);
    EXPECT_FALSE(game().cards[static_cast<std::size_t>(bomb)]->activeSelf()) << "the bomb is gone";
    EXPECT_EQ(RTF::_level.get(), 6);
    // The revive does not take the bomb back off the count, so the next one in this run costs
    // gems.
    EXPECT_EQ(RTF::_failCount.get(), 1);
}

TEST_F(RTFTest, AfterARevivePlayGoesOnWithAnyOfTheOtherThreeCards) {
    Launch();
    // Enough for all three rounds. The count is set once, outside the loop, so the prices climb
    // from 20 to 40 to 60 gems, 120 in all.
    data().localCurrency.gems = 1000;
    RTF::_failCount = 1;  // the video revive is behind: these are paid with gems
    for (int pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE("other card " + std::to_string(pick));
        OpenGame(6);
        TurnBomb();
        const int bomb = BombCard();
        // Calls the button's handler directly; the tap itself is covered by the tests above.
        game().ContinueBtnClick();
        ASSERT_TRUE(UntilChoosing());
        std::vector<int> others;
        for (int card = 0; card < RTF::kCards; ++card)
            if (card != bomb) others.push_back(card);
        // The bomb must not have moved to another card when its own card was taken away.
        for (int card : others)
            EXPECT_NE(game().rewardOnCards[static_cast<std::size_t>(card)].itemId, RTF::kBomb);
        const int card = others[static_cast<std::size_t>(pick)];
        const RewardItem won = WinWith(card);
        EXPECT_TRUE(RTF::_playAble);
        EXPECT_EQ(RTF::_level.get(), 7) << "the next level is dealt";
        // The tray holds exactly this one amount, which also relies on the previous round's tray
        // having been emptied when its game was left.
        EXPECT_EQ(game().indexRewardValue[static_cast<std::size_t>(won.itemId)], won.itemAmount);
        LeaveGame();
    }
}

TEST_F(RTFTest, TheSameKindWonTwiceShowsOneTrayEntryWithTheSum) {
    Launch();
    SetEveryBikeLevel(RTF::kTopBikeLevel);  // ordinary levels then deal coins, gems, missiles and boosters
    OpenGame();
    // With every bike at the top the four cards are always the same four kinds, so a coin card is
    // certain on both levels.
    const RewardItem first = WinWith(CardWith(RTF::kCoins));
    // The item id is also the position of the entry in the tray.
    engine::GameObject& entry = ChildOf(game().rewardContainer, RTF::kCoins);
    EXPECT_TRUE(entry.activeSelf());
    EXPECT_EQ(TextOf(engine::Ref<engine::GameObject>(&entry), RTF::kTrayEntryText),
              "+" + std::to_string(first.itemAmount));

    const int coins = CardWith(RTF::kCoins);
    // Read before the card is turned, because dealing the next level replaces the rewards on the
    // cards.
    const int second = game().rewardOnCards[static_cast<std::size_t>(coins)].itemAmount;
    TurnCard(coins);
    // Waits just past the moment the reward reaches the tray, while the shake is still playing;
    // settling for longer could miss it.
    Seconds(RTF::kRevealDelay + 0.05);
    EXPECT_TRUE(entry.GetComponent<engine::Animation>()->IsPlaying(RTF::kTrayShakeClip))
        << "it shakes the second time";
    const std::string sum = "+" + std::to_string(first.itemAmount + second);
    // The tray in the game and the one on the collection panel must show the same: a single entry
    // whose text is the sum, so 1200 and then 1500 coins read +2700.
    for (const engine::Ref<engine::GameObject>& tray :
         {game().rewardContainer, game().popUpRewardContainer}) {
        int shown = 0;
        for (int kind = 0; kind < RTF::kTrayKinds; ++kind) shown += ChildOf(tray, kind).activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1) << "one entry on " << tray->name;
        EXPECT_EQ(TextOf(engine::Ref<engine::GameObject>(&ChildOf(tray, RTF::kCoins)), RTF::kTrayEntryText),
                  sum);
    }
    EXPECT_EQ(game().indexRewardValue[RTF::kCoins], first.itemAmount + second);
}

TEST_F(RTFTest, LeavingOnLevelOneReturnsAtOnceAndLaterCollectsTheTray) {
    Launch();
    // Level 1: nothing is won yet, so there is nothing to collect.
    OpenGame();
    // A copy, to show further down that leaving with an empty tray changes nothing.
    const Currency before = data().localCurrency;
    ASSERT_TRUE(Tap(*game().leaveButton));
    ASSERT_TRUE(Shown(game().LeaveToRewardScreen));
    // The leave question uses the same two buttons as the bomb's screen, so their captions must be
    // changed and the continue icon hidden.
    EXPECT_EQ(TextOf(game().giveUpBtn, RTF::kButtonCaption), RTF::kNoText);
    EXPECT_EQ(TextOf(game().ContinueBtn, RTF::kButtonCaption), RTF::kYesText);
    EXPECT_FALSE(ChildOf(game().ContinueBtn, RTF::kContinueIcon).activeSelf());
    // NO: play goes on.
    ASSERT_TRUE(Tap(ButtonOf(game().giveUpBtn)));
    EXPECT_TRUE(Choosing());
    game().LeaveBtnClick();
    // With nothing won, YES goes straight back to the menu and skips the collection panel.
    ASSERT_TRUE(Tap(ButtonOf(game().ContinueBtn)));
    Seconds(kSettle);
    EXPECT_FALSE(manager().rushToFortune->activeSelf());
    EXPECT_EQ(MainManager::CurrentSelect, MainManager::Selection::MainMenu);
    EXPECT_TRUE(manager().mainMenuPanel->enabled());
    EXPECT_EQ(data().localCurrency, before);

    // Later: YES shows the collection panel, whose button grants the tray and saves it.
    SetEveryBikeLevel(1);
    OpenGame();
    // The test's own tally by item id, kept apart from the game's so that the two can be compared.
    std::array<int, RTF::kTrayKinds> won{};
    for (int level = 1; level <= 3; ++level) {
        const RewardItem item = WinWith(SafeCard());
        won[static_cast<std::size_t>(item.itemId)] += item.itemAmount;
    }
    // Taken after the three wins but before collecting. The sums below therefore also show that a
    // win alone does not touch the balance, the power-ups or the bike cards.
    const std::vector<int32_t> cardsBefore = data().bikeData.bikeCards;
    const Currency balanceBefore = data().localCurrency;
    const PowerUps powerUpsBefore = data().powerUps;
    game().LeaveBtnClick();
    game().ContinueBtnClick();
    Seconds(kSettle);
    engine::GameObject& collection = ChildOf(game().popUpPannel, RTF::kCollectionPanel);
    ASSERT_TRUE(collection.activeInHierarchy());
    EXPECT_FALSE(ChildOf(game().popUpPannel, RTF::kQuestionPanel).activeSelf());
    // An entry shows exactly when something of its kind was won, so kinds that were not won must
    // stay hidden.
    for (int kind = 0; kind < RTF::kTrayKinds; ++kind)
        EXPECT_EQ(ChildOf(game().popUpRewardContainer, kind).activeSelf(),
                  won[static_cast<std::size_t>(kind)] > 0)
            << "kind " << kind;
    ASSERT_TRUE(Tap(*collection.transform().Find("Collect")->gameObject().GetComponent<engine::Button>()));
    Seconds(kSettle);
    EXPECT_FALSE(manager().rushToFortune->activeSelf());
    EXPECT_EQ(MainManager::CurrentSelect, MainManager::Selection::MainMenu);
    EXPECT_EQ(data().localCurrency.coins, balanceBefore.coins + won[RTF::kCoins]);
    EXPECT_EQ(data().localCurrency.gems, balanceBefore.gems + won[RTF::kGems]);
    EXPECT_EQ(data().powerUps.missiles, powerUpsBefore.missiles + won[RTF::kMissiles]);
    EXPECT_EQ(data().powerUps.boosters, powerUpsBefore.boosters + won[RTF::kBoosters]);
    EXPECT_EQ(SavedCurrency(), data().localCurrency) << "the balance is on disk";
    // Reads the file back from the data folder, so the check does not rest on the copy in memory.
    const auto saved = engine::Services::Get<engine::DataFolder>().ReadAllText(DataManager::kBikeDataFile);
    ASSERT_TRUE(saved.ok());
    const BikeData savedBikes =
        BikeData::FromJson(engine::Json::parse(saved.text), BikeData{}, data().Bikes.size()).value;
    // Each bike's count must agree in bikeData, in the bike's own entry and on disk, and bikes
    // that were not won must be unchanged.
    for (int bike = 0; bike < RTF::kBikeKinds; ++bike) {
        const auto n = static_cast<std::size_t>(bike);
        EXPECT_EQ(data().bikeData.bikeCards[n], cardsBefore[n] + won[n]) << "bike " << bike;
        EXPECT_EQ(data().Bikes[n].cardAmount, data().bikeData.bikeCards[n]) << "bike " << bike;
        EXPECT_EQ(savedBikes.bikeCards[n], data().bikeData.bikeCards[n]) << "bike " << bike << " on disk";
    }
    // Collecting empties the tray; amounts left behind would be granted again with the next game.
    for (int kind = 0; kind < RTF::kTrayKinds; ++kind) {
        EXPECT_EQ(game().indexRewardValue[static_cast<std::size_t>(kind)], 0);
        EXPECT_FALSE(ChildOf(game().rewardContainer, kind).activeSelf());
    }
}

TEST_F(RTFTest, GivingUpAfterABombLosesTheWholeTray) {
    Launch();
    SetEveryBikeLevel(1);
    const Currency before = data().localCurrency;
    OpenGame(5);
    // A super jackpot always deals gems, so the tray is sure to hold something to lose, and the
    // win leads on to level 6, where the bomb is.
    WinWith(CardWith(RTF::kGems));  // the super jackpot's gems, then the bomb on level 6
    TurnBomb();
    ASSERT_TRUE(Tap(ButtonOf(game().giveUpBtn)));
    Seconds(kSettle);
    EXPECT_FALSE(manager().rushToFortune->activeSelf());
    // Comparing the whole balance shows that the gems in the tray were never added to it.
    EXPECT_EQ(data().localCurrency, before);
    for (int kind = 0; kind < RTF::kTrayKinds; ++kind) {
        EXPECT_EQ(game().indexRewardValue[static_cast<std::size_t>(kind)], 0);
        EXPECT_FALSE(ChildOf(game().rewardContainer, kind).activeSelf());
    }
}

TEST_F(RTFTest, WonChestsWaitForTheCollectionAndThenOpenOnTheChestScreen) {
    Launch();
    OpenGame(10);  // a jackpot: four of gems, missiles, boosters and chests 0 and 1
    int card = CardWith(RTF::kFirstChest + ChestRewards::kStarterChest);
    // Only four of the five jackpot candidates are dealt, so the starter chest may be missing. The
    // coin chest is then certain to be there.
    if (card < 0) card = CardWith(RTF::kFirstChest + ChestRewards::kCoinChest);
    ASSERT_GE(card, 0) << "one of the two chests is dealt";
    // Chest items are numbered from kFirstChest, so the difference is the chest's id on the chest
    // screen.
    const int chestId = game().rewardOnCards[static_cast<std::size_t>(card)].itemId - RTF::kFirstChest;
    WinWith(card);
    ChestRewards& chests = *ChestRewards::Instance.ptr();
    EXPECT_FALSE(chests.IsShowing()) << "nothing opens before the collection";
    // The chest is not even in stock yet: until it is collected it exists only in the tray.
    EXPECT_EQ(chests.chest[static_cast<std::size_t>(chestId)].amountLeft, 0);
    game().LeaveBtnClick();
    game().ContinueBtnClick();
    Seconds(kSettle);
    // The handler for collecting, called directly: it closes the card game and hands the chest
    // over to the chest screen.
    game().GiveReward();
    Frames(1);
    EXPECT_FALSE(manager().rushToFortune->activeSelf());
    EXPECT_TRUE(chests.IsShowing()) << "the chest screen opens the won chest";
    EXPECT_EQ(chests._tempChestId, chestId);
}

TEST_F(RTFTest, TheTrackShowsTheNextFiveLevelsWithEveryFifthMarkedAndTheCounter) {
    Launch();
    OpenGame();
    // The counter gives the levels left until the next multiple of 30: 29 at level 1, 0 at level
    // 30, and 29 again at 31.
    const struct Case {
        int level;
        const char* counter;
    } cases[] = {{1, "29"}, {4, "26"}, {30, "0"}, {31, "29"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Deal(c.level);
        // The markers are updated a moment after the deal, so reading them at once could find
        // those of the previous level.
        Seconds(RTF::kMarkersDelay + 0.05);
        const engine::Ref<engine::GameObject> markers(&game().levelContainer->gameObject());
        for (int i = 0; i < RTF::kLevelMarkers; ++i) {
            // The first marker is the current level itself. At level 4 the track starts 4, 5, 6,
            // and the second marker is the special one.
            const int number = c.level + i;
            const engine::Ref<engine::GameObject> marker(&ChildOf(markers, i));
            EXPECT_EQ(TextOf(marker, RTF::kMarkerNumber), std::to_string(number));
            // Plain and super jackpots share one marker, so being a multiple of five is all that
            // counts here.
            EXPECT_EQ(marker->GetComponent<engine::Image>()->sprite.name,
                      number % 5 == 0 ? "marker_jackpot" : "marker_level")
                << "marker of level " << number;
        }
        EXPECT_EQ(game().MilesLeft->text, c.counter);
    }
}

TEST_F(RTFTest, TheVideoReviveOutsideTheHomeSceneIsKeptNotLost) {
    Launch();
    OpenGame();
    runtime().LoadSceneImmediately(scene::Campaign);  // the card game goes with the home scene
    Frames(1);
    // The rest of the test depends on this: with a card game still alive the reward would have
    // somewhere to go.
    ASSERT_FALSE(RTF::Instance);
    // Stands for a video that finishes after the player has left the home scene.
    MainManager::RewardNo = RTF::kVideoReviveReward;
    EXPECT_EQ(RewardDispatch::Dispatch(), RewardDispatch::Outcome::Failed);
    // A failed dispatch must leave the reward pending, so that a later one can still pay it.
    EXPECT_EQ(MainManager::RewardNo.get(), RTF::kVideoReviveReward);
}

}  // namespace
