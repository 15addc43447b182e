// The chest screen: what a chest rolls and how its bike cards are dealt, the tap sequence that
// shows them, where they go and when they are saved, and what the screen leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChestFixture.h"
#include "content/ChestCatalogue.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "services/Random.h"
#include "support/CasePrinter.h"
#include "support/EngineFixture.h"
#include "support/game/ScreenLayout.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace {

using testing_support::PrintTo;  // table cases print as their names
using Card = ChestRewards::Card;
using Split = ChestRewards::Split;
// Each Card in the tables below pairs one of these kinds with a number of bike cards, which is 0
// on the coin and gem cards.
constexpr auto kCoin = ChestRewards::kCoinCard;
constexpr auto kGem = ChestRewards::kGemCard;
constexpr auto kOwned = ChestRewards::kUnlockedBikeCard;
constexpr auto kOther = ChestRewards::kLockedBikeCard;

// --- Rolls ---

struct RollCase {
    // The name becomes the test's suffix through the generator below, so it must be unique in its
    // table and hold only letters, digits and underscores.
    const char* name;
    int teir, level;
    // Lowest and highest value each roll can take.
    int coinsLow, coinsHigh, gemsLow, gemsHigh, cardsLow, cardsHigh;
};

// The engine fixture already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class ChestRoll : public testing_support::EngineFixture, public testing::WithParamInterface<RollCase> {};

// Enough draws that every end of the small ranges comes up.
TEST_P(ChestRoll, StaysInItsRangeAndReachesBothEnds) {
    const RollCase& c = GetParam();
    std::vector<int> gems, cards;
    for (int i = 0; i < 400; ++i) {
        const ChestRewards::Rolls rolls = ChestRewards::Roll(c.teir, c.level);
        // Coins are only held to their range: with 200 or more possible values, 400 draws could
        // easily miss an end.
        EXPECT_GE(rolls.coins, c.coinsLow);
        EXPECT_LE(rolls.coins, c.coinsHigh);
        gems.push_back(rolls.gems);
        cards.push_back(rolls.bikeCards);
    }
    // An equal minimum proves two things at once: nothing fell below the range, and its lowest
    // value was drawn. The widest of these ranges, 65 to 78 gems, has only 14 values.
    EXPECT_EQ(*std::min_element(gems.begin(), gems.end()), c.gemsLow);
    EXPECT_EQ(*std::max_element(gems.begin(), gems.end()), c.gemsHigh);
    EXPECT_EQ(*std::min_element(cards.begin(), cards.end()), c.cardsLow);
    EXPECT_EQ(*std::max_element(cards.begin(), cards.end()), c.cardsHigh);
}

// In each row the highest coin roll is one short of 1.2 times the lowest (6000 gives 7199), while
// gems reach the full 1.2 times (35 gives 42). Both bounds are inclusive.
INSTANTIATE_TEST_SUITE_P(Rewards, ChestRoll,
                         testing::Values(RollCase{"Tier2Level3", 2, 3, 6000, 7199, 35, 42, 8, 12},
                                         RollCase{"Tier1Level1", 1, 1, 1000, 1199, 10, 12, 6, 7},
                                         RollCase{"Tier4Level3", 4, 3, 12000, 14399, 65, 78, 10, 16}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- The split and the order of the cards ---

struct SplitCase {
    const char* name;
    int bikeCards;
    // Whether each list has any bikes; a list without bikes must get no share.
    bool owned, others;
    Split split;
};

class CardSplit : public testing::TestWithParam<SplitCase> {};

// The locked share is three tenths rounded down, and the unlocked bikes take the remainder, so no
// card is lost: 9 cards give 2.7, hence 2 locked and 7 unlocked. With one list empty the other
// takes everything, and with both empty the cards are dropped.
TEST_P(CardSplit, GivesThreeInTenToTheLockedBikesOnlyWhenBothListsHaveBikes) {
    const SplitCase& c = GetParam();
    const Split split = ChestRewards::SplitBikeCards(c.bikeCards, c.owned, c.others);
    EXPECT_EQ(split.unlocked, c.split.unlocked);
    EXPECT_EQ(split.locked, c.split.locked);
}

// Six and nine cards pin the rounding down, ten is the case that divides evenly, and the last
// three rows cover the empty lists.
INSTANTIATE_TEST_SUITE_P(Rewards, CardSplit,
                         testing::Values(SplitCase{"SixToBoth", 6, true, true, {5, 1}},
                                         SplitCase{"TenToBoth", 10, true, true, {7, 3}},
                                         SplitCase{"NineToBoth", 9, true, true, {7, 2}},
                                         SplitCase{"AllToTheOwned", 9, true, false, {9, 0}},
                                         SplitCase{"AllToTheOthers", 9, false, true, {0, 9}},
                                         SplitCase{"NoneWithoutBikes", 9, false, false, {0, 0}}),
                         [](const auto& param) { return std::string(param.param.name); });

struct SequenceCase {
    const char* name;
    // The chest decides more than the amounts: chest 0 has no gem card and does not round the
    // locked share up.
    int chestId;
    // The split is handed in ready made, so a row can use one that SplitBikeCards would not give,
    // such as 7 and 4.
    Split split;
    bool owned, others;
    std::vector<Card> cards;
};

class CardOrder : public testing::TestWithParam<SequenceCase> {};

// A share is halved over two cards, the smaller half first: 5 becomes 2 and 3. An odd locked share
// is rounded up on both cards when both lists have bikes and the chest is not chest 0, so a share
// of 1 is dealt as 1 and 1. The whole sequence is compared, so order and length count too.
TEST_P(CardOrder, DealsEachListsShareInTwoCardsAfterTheCurrencyCards) {
    const SequenceCase& c = GetParam();
    EXPECT_EQ(ChestRewards::CardSequence(c.chestId, c.split, c.owned, c.others), c.cards);
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, CardOrder,
    testing::Values(
        // Six cards of a tier-2 chest: 2 and 3 to owned bikes, then the single locked card
        // rounded up on both of its cards.
        SequenceCase{"Tier2BothLists",
                     2,
                     {5, 1},
                     true,
                     true,
                     {{kCoin, 0}, {kGem, 0}, {kOwned, 2}, {kOwned, 3}, {kOther, 1}, {kOther, 1}}},
        // The same six cards from chest 0: no gem card and no rounding up.
        SequenceCase{"StarterBothLists",
                     0,
                     {5, 1},
                     true,
                     true,
                     {{kCoin, 0}, {kOwned, 2}, {kOwned, 3}, {kOther, 0}, {kOther, 1}}},
        SequenceCase{"StarterOnlyOwned", 0, {7, 0}, true, false, {{kCoin, 0}, {kOwned, 3}, {kOwned, 4}}},
        SequenceCase{
            "VictoryOnlyLocked", 5, {0, 9}, false, true, {{kCoin, 0}, {kGem, 0}, {kOther, 4}, {kOther, 5}}},
        // Rounding up only happens with both lists: an owned share of one gives 0 then 1.
        SequenceCase{
            "OnlyOwnedShareOfOne", 3, {1, 0}, true, false, {{kCoin, 0}, {kGem, 0}, {kOwned, 0}, {kOwned, 1}}},
        SequenceCase{"BothListsEvenLockedShare",
                     1,
                     {7, 4},
                     true,
                     true,
                     {{kCoin, 0}, {kGem, 0}, {kOwned, 3}, {kOwned, 4}, {kOther, 2}, {kOther, 2}}},
        SequenceCase{"NoBikes", 4, {0, 0}, false, false, {{kCoin, 0}, {kGem, 0}}}),
    [](const auto& param) { return std::string(param.param.name); });

// --- The screen ---

using ChestScreen = rewards_testing::ChestFixture;

TEST_F(ChestScreen, OpensTwoChestsOneAfterTheOtherWithoutClosing) {
    // The chest with the higher id is given first, so opening in the order of giving would fail
    // the check below.
    chests().GiveChest(ChestRewards::kCoinChest);
    chests().GiveChest(ChestRewards::kStarterChest);
    chests().ShowChest();
    Seconds(kStepSeconds * 2);
    // Lowest id first, whatever order they were given in.
    ASSERT_EQ(chests()._tempChestId, ChestRewards::kStarterChest);
    // The loop below has to start on the first card of the first chest, or it would not watch the
    // whole change from one chest to the next.
    ASSERT_EQ(chests()._rewardNumber, 1);
    bool closedBetween = false;
    // The loop ends when the second chest takes over. The check on Shown also ends it if the
    // screen closes, which would otherwise leave it tapping for ever.
    while (chests()._tempChestId == ChestRewards::kStarterChest && Shown()) {
        ASSERT_TRUE(Tap());
        // Looking after a single frame catches even a brief closing between the two chests, which
        // the state at the end would not reveal.
        Frames(1);
        closedBetween = closedBetween || !Shown();
    }
    EXPECT_FALSE(closedBetween);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(chests()._tempChestId, ChestRewards::kCoinChest);
    // The chest leaves the stock when it starts to open, not when its last card has been seen.
    EXPECT_EQ(chests().chest[ChestRewards::kCoinChest].amountLeft, 0);
    TapUntilClosed();
    EXPECT_FALSE(chests().IsShowing());
}

TEST_F(ChestScreen, AChestGivenWhileOneOpensWaitsForIt) {
    chests().GiveChest(ChestRewards::kVictoryChest);
    chests().ShowChest();
    Seconds(kStepSeconds * 2);
    // Kept to show that the second ShowChest call neither restarts the open chest nor moves it on
    // a card.
    const int card = chests()._rewardNumber;
    // The starter chest has the lower id and would go first if both were waiting, so this also
    // shows that the order does not interrupt an open chest.
    chests().GiveChest(ChestRewards::kStarterChest);
    chests().ShowChest();
    Seconds(kStepSeconds);
    EXPECT_EQ(chests()._tempChestId, ChestRewards::kVictoryChest);
    EXPECT_EQ(chests()._rewardNumber, card);
    while (chests()._tempChestId == ChestRewards::kVictoryChest && Shown()) ASSERT_TRUE(Tap());
    EXPECT_EQ(chests()._tempChestId, ChestRewards::kStarterChest);
}

// Every card is on disk as soon as it shows, so quitting half way keeps what was seen; the cards
// land on the bikes the cards name, where the garage reads them.
TEST_F(ChestScreen, SavesEveryCardAsItShowsAndPutsTheCardsOnTheBikes) {
    // Both are copies taken before the chest is given; the checks below compare the live and saved
    // data with them.
    const Currency before = data().localCurrency;
    const std::vector<int32_t> cardsBefore = data().bikeData.bikeCards;
    chests().GiveChest(ChestRewards::kVictoryChest);
    chests().ShowChest();
    Seconds(kStepSeconds * 2);
    ASSERT_EQ(chests()._rewardNumber, 1);  // the coin card
    // The rolls are random, so the expected balance is built from what this chest rolled. The file
    // is read while the card is still up, because saving must not wait for the end of the chest.
    EXPECT_EQ(Saved(DataManager::kCurrencyFile)["coins"], before.coins + chests()._tempCoins);
    EXPECT_EQ(chests().currencyQuantity->text, std::to_string(before.coins + chests()._tempCoins));
    ASSERT_TRUE(Tap());
    ToNextCard();
    ASSERT_EQ(chests()._rewardNumber, 2);  // the gem card
    EXPECT_EQ(Saved(DataManager::kCurrencyFile)["gems"], before.gems + chests()._tempGems);

    int given = 0;
    while (Shown() && chests()._tempCardLeft > 0) {
        ASSERT_TRUE(Tap());
        ToNextCard();
        // Cards 1 and 2 are coins and gems, 3 and 4 go to unlocked bikes, and 5 and 6 to locked
        // ones. This numbering needs both lists to have bikes. The identifier is a position in the
        // list, not a bike id, so the entry's bikeId leads to the bike itself.
        const SeralizedBikes& shown = data().Bikes[static_cast<std::size_t>(
            (chests()._rewardNumber <= 4 ? chests()._unlockedBikes : chests()._lockedBikes)
                .at(static_cast<std::size_t>(chests()._tempBikeIdentifier))
                .bikeId)];
        given += chests()._tempRewardLeft;
        const engine::Json saved = Saved(DataManager::kBikeDataFile);
        // The count is kept in three places: the saved file, bikeData and the bike's own entry.
        // All three must agree after every card, not just at the end.
        EXPECT_EQ(saved["bikeCards"][static_cast<std::size_t>(shown.bikeId)], shown.cardAmount);
        EXPECT_EQ(data().bikeData.bikeCards[static_cast<std::size_t>(shown.bikeId)], shown.cardAmount);
        EXPECT_EQ(chests().nameHeader->text, shown.itemName);
        // Out of what its next level takes (every bike starts at level 1).
        EXPECT_EQ(chests().bikeCardQuantity->text,
                  std::to_string(shown.cardAmount) + "/" +
                      std::to_string(MainManager::BaseCardsOfTier(shown.teir)));
    }
    // Summing over every bike also catches cards that landed on a bike other than the one shown.
    int added = 0;
    for (std::size_t i = 0; i < cardsBefore.size(); ++i)
        added += data().bikeData.bikeCards[i] - cardsBefore[i];
    EXPECT_EQ(added, given);
    // A roll of 6 splits into 5 and 1 and is dealt as 2, 3, 1 and 1, which is 7 cards, so the
    // total may exceed the roll but must not fall below it.
    EXPECT_GE(given, chests()._tempBikeCards);  // rounding up only ever adds
}

TEST_F(ChestScreen, GivesNoBikeCardsOnceEveryBikeIsAtLevelFive) {
    // The levels must be set before the chest opens, so that no bike is left that could take
    // cards.
    AllBikesAt(5);
    const std::vector<int32_t> cardsBefore = data().bikeData.bikeCards;
    chests().GiveChest(ChestRewards::kVictoryChest);
    chests().ShowChest();
    // With no bikes to deal to, the sequence is just coins and gems, and each takes one tap.
    EXPECT_EQ(TapUntilClosed(), 2) << "the coin card and the gem card only";
    EXPECT_FALSE(Shown());
    EXPECT_EQ(data().bikeData.bikeCards, cardsBefore);
}

struct BannerCase {
    const char* name;
    int scene;
    // Which banner is expected once the last chest has closed; while the chest screen is up,
    // neither may show.
    bool smallBanner, mediumRectangle;
};

class ChestScreenBanner : public ChestScreen, public testing::WithParamInterface<BannerCase> {};

TEST_P(ChestScreenBanner, HidesTheBannersAndBringsTheScenesOneBackAfterTheLastChest) {
    Enter(GetParam().scene);
    // The rectangle is asked for in both scenes, yet only the race row expects it back: what
    // returns depends on the scene, not on the last request.
    ads->ShowMedBanner();
    Seconds(0.5);
    chests().GiveChest(ChestRewards::kCurrencyChest);
    chests().ShowChest();
    // One frame is all the screen gets to hide both banners.
    Frames(1);
    EXPECT_FALSE(testing_support::MediumRectangleShows());
    EXPECT_FALSE(testing_support::SmallBannerArea().has_value());
    TapUntilClosed();
    Seconds(0.5);
    EXPECT_EQ(testing_support::SmallBannerArea().has_value(), GetParam().smallBanner);
    EXPECT_EQ(testing_support::MediumRectangleShows(), GetParam().mediumRectangle);
}

INSTANTIATE_TEST_SUITE_P(Rewards, ChestScreenBanner,
                         testing::Values(BannerCase{"Home", scene::Home, true, false},
                                         BannerCase{"Race", scene::Campaign, false, true}),
                         [](const auto& param) { return std::string(param.param.name); });

// The card kinds by their colour id: header, face and tint.
TEST_F(ChestScreen, EachCardKindHasItsHeaderFaceAndTint) {
    struct Kind {
        int id;
        const char* header;
    };
    // Ids 4 and 5 share a header but each has its own face and tint. Id 5 runs right after 4,
    // since the header it is checked against is the one 4 left behind.
    const Kind kinds[] = {{0, "Currency"},  {1, "Common Bike"},    {2, "Rare Bike"},
                          {3, "Epic Bike"}, {4, "Legendary Bike"}, {5, "Legendary Bike"}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.id);
        chests().ChangeImageColor(kind.id);
        EXPECT_EQ(chests().typeHeader->text, kind.header);  // the sixth face keeps the header
        EXPECT_EQ(chests().cardContainingReward->sprite,
                  chests().cardForeground[static_cast<std::size_t>(kind.id)]);
        for (const auto& image : chests().changeColorImages)
            EXPECT_EQ(image->color, ChestRewards::kKindColors[static_cast<std::size_t>(kind.id)]);
    }
    // One id past the last kind: the face must stay that of id 5 rather than index beyond the
    // sprites.
    chests().ChangeImageColor(6);
    EXPECT_EQ(chests().cardContainingReward->sprite, chests().cardForeground[5]);
}

// --- The chest kinds' file ---

class ChestFile : public testing::Test {
protected:
    // The stream is a temporary, so the text is flushed and the file closed before the path is
    // returned. A second call overwrites the first file.
    std::filesystem::path Write(const std::string& text) {
        const auto file = folder.Root() / "chests.json";
        std::ofstream(file) << text;
        return file;
    }
    engine::DataFolder folder;
};

TEST_F(ChestFile, TheShippedOneKeepsTheTierRule) {
    std::vector<std::string> faults;
    const content::ChestCatalogue::Chests chests =
        content::ChestCatalogue::Read(content::ChestCatalogue::File(), &faults);
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    // The tier rule: the first chest kind is tier 1 and no other kind is.
    EXPECT_EQ(chests[0].teir, 1);
    for (std::size_t i = 1; i < chests.size(); ++i) EXPECT_NE(chests[i].teir, 1) << i;
}

TEST_F(ChestFile, ABrokenOneIsNamedAndReplacedByTheBuiltInChests) {
    // An unfinished JSON object that ends after a comma; the lambda below adds the tier and the
    // level and closes it.
    const std::string chest =
        R"({"chestName": "A", "chestBase": "b", "chestClosedLid": "c", "chestOpenLid": "d", )";
    // Builds six otherwise valid kinds, so the two tiers alone decide whether the file is
    // accepted.
    const auto kinds = [&](int firstTier, int otherTier) {
        std::string list;
        for (int i = 0; i < 6; ++i)
            list += (i ? "," : "") + chest + "\"teir\": " + std::to_string(i == 0 ? firstTier : otherTier) +
                    ", \"chestLevel\": 1}";
        return "{\"chests\": [" + list + "]}";
    };
    struct Broken {
        const char* name;
        std::string text;
        const char* fault;
    };
    // Each fault must name the place it was found: a single entry for a wrong tier, but the list
    // itself when it is empty.
    const Broken cases[] = {
        {"CheapestNotTierOne", kinds(2, 2), "$.chests[0].teir"},
        {"AnotherOfTierOne", kinds(1, 1), "$.chests[1].teir"},
        {"NotJson", "{", "cannot be parsed"},
        {"FiveKinds", "{\"chests\": []}", "$.chests"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, since only its first entry is checked and an earlier fault
        // would hide the new one.
        std::vector<std::string> faults;
        const content::ChestCatalogue::Chests chests = content::ChestCatalogue::Read(Write(c.text), &faults);
        // This has to stop the test on failure, because the next line reads the first fault.
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
        // One bad entry replaces the whole set; the good entries of the file are not mixed with
        // the built-in ones.
        EXPECT_EQ(chests, content::ChestCatalogue::Fallback());
    }
    std::vector<std::string> faults;
    // The counterpart to the broken files: the same text with valid tiers is read as it stands, so
    // the rejections above come from the tiers and not from the text built here.
    EXPECT_EQ(content::ChestCatalogue::Read(Write(kinds(1, 2)), &faults)[3].chestName, "A");
    EXPECT_TRUE(faults.empty());
}

}  // namespace
