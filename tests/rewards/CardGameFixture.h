#pragma once
// The card game in the real home scene: opened from the main menu's invitation, its cards tapped
// through the hit test as a finger does, its time run frame by frame.

#include <gtest/gtest.h>

#include <string>

#include "content/HomeSceneFixture.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "rewards/RTF.h"
#include "state/Currency.h"
#include "storage/DataFolder.h"
#include "storage/Json.h"
#include "ui/Text.h"

namespace rewards_test {

class CardGameFixture : public content_test::HomeSceneFixture {
protected:
    /// Longest wait for a level's cards to take taps: the first deal after the start, or a reward
    /// shown, the cards gone and the next level's intro.
    static constexpr double kLevelSeconds = 8.0;
    /// From the bomb turned over to its pop-up, with a little to spare.
    static constexpr double kBombSeconds = RTF::kRevealDelay + RTF::kDeathPopUpDelay + 0.3;

    static RTF& game() { return *RTF::Instance.ptr(); }
    static DataManager& data() { return *DataManager::Instance.ptr(); }

    /// Opens the card game from the main menu's invitation; its first deal is level `level`.
    void OpenGame(int level = 1) {
        manager().ForwardBtnClick(MainManager::kCardGameMove);
        Seconds(kSettle);
        popUps().StartRtf();
        RTF::_level = level - 1;
        ASSERT_TRUE(UntilChoosing()) << "the cards of level " << level << " take taps";
        ASSERT_EQ(RTF::_level.get(), level);
    }

    /// The cards take taps: play goes on, no pop-up, nothing held over them.
    static bool Choosing() {
        return RTF::Instance && RTF::_playAble && !game().popUpPannel->activeSelf() &&
               !game().screenClick->activeSelf();
    }
    /// Runs until the cards take taps; whether they came to.
    bool UntilChoosing(double seconds = kLevelSeconds) { return RunUntil(Choosing, seconds); }
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double until = runtime().clock().unscaledTime + seconds;
        while (!done() && runtime().clock().unscaledTime < until) Frames(1);
        return done();
    }

    /// The card dealt with reward kind `kind`, or -1.
    static int CardWith(int kind) {
        for (std::size_t i = 0; i < game().rewardOnCards.size(); ++i)
            if (game().rewardOnCards[i].itemId == kind) return static_cast<int>(i);
        return -1;
    }
    static int BombCard() { return CardWith(RTF::kBomb); }
    /// Any card that is not the bomb.
    static int SafeCard() { return BombCard() == 0 ? 1 : 0; }

    static engine::Button& CardButton(int card) {
        return *game().cards[static_cast<std::size_t>(card)]->GetComponent<engine::Button>();
    }
    /// Taps `card` as a finger does.
    void TurnCard(int card) { ASSERT_TRUE(Tap(CardButton(card))) << "card " << card << " takes the tap"; }
    /// Turns the bomb over and waits for its pop-up.
    void TurnBomb() {
        const int bomb = BombCard();
        ASSERT_GE(bomb, 0) << "level " << RTF::_level.get() << " holds a bomb";
        TurnCard(bomb);
        Seconds(kBombSeconds);
        ASSERT_TRUE(Shown(game().FailScreen));
    }
    /// Turns `card`, which is no bomb, and waits for the next level's cards; what it won.
    RewardItem WinWith(int card) {
        const RewardItem won = game().rewardOnCards[static_cast<std::size_t>(card)];
        EXPECT_NE(won.itemId, RTF::kBomb);
        TurnCard(card);
        EXPECT_TRUE(UntilChoosing()) << "the next level's cards take taps";
        return won;
    }

    /// Out of the game the quickest way: give up after a bomb, else leave and collect.
    void LeaveGame() {
        if (!RTF::_playAble) {
            game().GiveUpBtnClick();
        } else {
            game().LeaveBtnClick();
            game().ContinueBtnClick();
            Seconds(kSettle);
            if (Shown(&ChildOf(game().popUpPannel, RTF::kCollectionPanel))) game().GiveReward();
        }
        Seconds(kSettle);
        ASSERT_FALSE(manager().rushToFortune->activeSelf()) << "the game is closed";
    }

    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }
    /// The text of child `index` of `object`.
    static std::string TextOf(const engine::Ref<engine::GameObject>& object, int index) {
        if (!object || index >= object->transform().childCount()) return "<missing>";
        const auto* text = object->transform().GetChild(index).gameObject().GetComponent<engine::Text>();
        return text ? text->text : "<no text>";
    }
    /// Child `index` of `object`.
    static engine::GameObject& ChildOf(const engine::Ref<engine::GameObject>& object, int index) {
        return object->transform().GetChild(index).gameObject();
    }
    static engine::Button& ButtonOf(const engine::Ref<engine::GameObject>& object) {
        return *object->GetComponent<engine::Button>();
    }

    /// The balance in the save file as it is on disk now.
    static Currency SavedCurrency() {
        const auto read = engine::Services::Get<engine::DataFolder>().ReadAllText(DataManager::kCurrencyFile);
        EXPECT_TRUE(read.ok()) << DataManager::kCurrencyFile << " is on disk";
        return Currency::FromJson(engine::Json::parse(read.text), Currency{}).value;
    }
};

}  // namespace rewards_test
