/*
 * Runs a card game in which the player turns one card per level, piles the prizes up in a tray and
 * may leave with them until a bomb puts them at risk. Delayed calls by name form the loop:
 * StartNextLevel deals, CardMotionAnimation opens the cards to taps, CardClick leads to
 * GetRewardOnCard, and ScreenClick starts the next level. The screenClick object blocks taps
 * between those points. _playAble tells the shared pop-up buttons whether they answer the leave
 * question or a bomb. Winnings stay in indexRewardValue until GrantTray moves them to the player's
 * records.
 */
#include "rewards/RTF.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "ads/AdsController.h"
#include "ads/RewardDispatch.h"
#include "analytics/FBAManager.h"
#include "animation/Animation.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Saturating.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "home/PopUpHandler.h"
#include "race/AudioManager.h"
#include "rewards/ChestRewards.h"
#include "services/Log.h"
#include "services/Random.h"
#include "state/DataManager.h"
#include "state/SoundNames.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

using engine::Log;

namespace {

/// Uniform in [low, high), high excluded.
int RtfDraw(int low, int high) {
    return engine::Services::Get<engine::Random>().RandomRange(low, high);
}

// Gives null for a missing parent or an index out of range. The helpers below accept null, so
// lookups can be nested and a missing child just goes undrawn.
engine::GameObject* RtfChild(engine::GameObject* parent, int index) {
    if (!parent || index < 0 || index >= parent->transform().childCount()) return nullptr;
    return &parent->transform().GetChild(index).gameObject();
}

engine::GameObject* RtfChild(const engine::Ref<engine::GameObject>& parent, int index) {
    return RtfChild(parent.get(), index);
}

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(engine::GameObject* object, std::string_view text) {
    if (!object) return;
    if (auto* label = object->GetComponent<engine::Text>()) label->text = std::string(text);
}

void SetSprite(engine::GameObject* object, const engine::Sprite& sprite) {
    if (!object) return;
    if (auto* image = object->GetComponent<engine::Image>()) image->sprite = sprite;
}

void RtfPlay(const engine::Ref<engine::Animation>& animation, std::string_view clip) {
    if (animation) animation->Play(clip);
}

void RtfPlay(engine::GameObject* object, std::string_view clip) {
    if (!object) return;
    if (auto* animation = object->GetComponent<engine::Animation>()) animation->Play(clip);
}

std::string Plus(int amount) {
    return "+" + std::to_string(amount);
}

DataManager* RtfData() {
    return DataManager::Instance.ptr();
}

}  // namespace

// Works on the distance from kFirstSuperJackpot: that level has distance 0 and is a super jackpot.
// The ordinary test comes first, so a super jackpot must also fall on a jackpot step. Levels below
// the first super jackpot give negative distances, whose remainder is still 0 on exact multiples.
RTF::LevelKind RTF::KindOfLevel(int level) {
    const int d = level - kFirstSuperJackpot;
    if (d % kJackpotEvery != 0) return LevelKind::Ordinary;
    if (d % kSuperJackpotEvery != 0) return LevelKind::Jackpot;
    return LevelKind::SuperJackpot;
}

// Bikes and chests take their names from the loaded data and fall back to a general word when it
// is absent or, for a chest, has no name.
std::string RTF::KindName(int kind) {
    if (kind >= 0 && kind < kBikeKinds) {
        const DataManager* data = RtfData();
        const auto n = static_cast<std::size_t>(kind);
        return data && n < data->Bikes.size() ? data->Bikes[n].itemName : "BIKE CARDS";
    }
    switch (kind) {
        case kCoins:
            return "COINS";
        case kGems:
            return "GEMS";
        case kMissiles:
            return "MISSILES";
        case kBoosters:
            return "BOOSTERS";
        case kBomb:
            return "";
        default:
            break;
    }
    const ChestRewards* chests = ChestRewards::Instance.ptr();
    // For a kind below kFirstChest this cast wraps to a huge number; the range tests in the next
    // condition keep it from being used as an index.
    const auto chestId = static_cast<std::size_t>(kind - kFirstChest);
    if (chests && kind >= kFirstChest && chestId < kChests && !chests->chest[chestId].chestName.empty())
        return chests->chest[chestId].chestName;
    return "CHEST";
}

// The first bomb costs 0 gems because it is paid with a video. The second costs one
// kReviveGemStep, the third two, and so on.
int RTF::ContinueCost(int failCount) {
    return kReviveGemStep * (failCount - 1);
}

// --- Set-up and start ---

void RTF::Awake() {
    Log::Info("Why {}", gameObject().name);
    // A second copy removes itself and returns before registering anything, so Instance and the
    // reward handler stay with the first.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;

    const DataManager* data = RtfData();
    // Builds one template per reward kind, indexed by the kind's id. The Fill methods copy from
    // these templates and mostly draw a new amount first; the chests keep the amount of 1 set
    // here.
    for (int k = 0; k < kBikeKinds; ++k) {
        RewardItem& bike = tempItem[static_cast<std::size_t>(k)];
        bike = {k, {}, kFaceReward, 1};
        if (data && static_cast<std::size_t>(k) < data->Bikes.size())
            bike.itemImage.name = data->Bikes[static_cast<std::size_t>(k)].bikeImage;
    }
    const auto kind = [this](int id, int face, int picture, int amount) {
        tempItem[static_cast<std::size_t>(id)] = {id, RewardsOnCards[static_cast<std::size_t>(picture)], face,
                                                  amount};
    };
    kind(kBomb, kFaceBomb, kBombPicture, 1);
    kind(kCoins, kFaceReward, kCoinPicture, 1);
    kind(kGems, kFaceReward, kGemPicture, 1);
    kind(kMissiles, kFaceReward, kMissilePicture, RtfDraw(1, 3));
    kind(kBoosters, kFaceReward, kBoosterPicture, RtfDraw(1, 3));
    for (int c = 0; c < kChests; ++c) kind(kFirstChest + c, kFaceChest, kFirstChestPicture + c, 1);
    // A tray entry's child index equals its reward kind, in both the game's tray and the pop-up's.
    // Reordering those children would put pictures and totals on the wrong prizes.
    for (int k = 0; k < kTrayKinds; ++k)
        for (const engine::Ref<engine::GameObject>* tray : {&rewardContainer, &popUpRewardContainer})
            if (engine::GameObject* entry = RtfChild(*tray, k))
                SetSprite(RtfChild(entry, kTrayEntryPicture),
                          tempItem[static_cast<std::size_t>(k)].itemImage);

    RegisterInvokable(kStartNextLevel, [this] { StartNextLevel(); });
    RegisterInvokable(kNextLevelAnimation, [this] { NextLevelAnimation(); });
    RegisterInvokable(kBikeHitGift, [this] { BikeHitGift(); });
    RegisterInvokable(kPlayCardIntro, [this] { PlayCardIntro(); });
    RegisterInvokable(kCardMotionAnimation, [this] { CardMotionAnimation(); });
    RegisterInvokable(kGetRewardOnCard, [this] { GetRewardOnCard(); });
    RegisterInvokable(kScreenClick, [this] { ScreenClick(); });
    RegisterInvokable(kOpenDeathPopUp, [this] { OpenDeathPopUp(); });
    RegisterInvokable(kBoomReplay, [this] { BoomReplay(); });
    RegisterInvokable(kLeaveWithoutReward, [this] { LeaveWithoutReward(); });
    // The handler captures nothing and looks the game up when the reward is paid, so it holds no
    // pointer to a screen that may be gone. Without a game it throws instead of returning as if
    // the revive had been given.
    RewardDispatch::Register(kVideoReviveReward, [] {
        RTF* game = Instance.ptr();
        if (!game) throw std::runtime_error("the card game is not in the loaded scene");
        game->RewardedVideoRevive();
    });
}

void RTF::StartRushToFortune() {
    // Steps still pending from a game closed mid-way must not reach this one.
    CancelInvoke();
    // Starts at 0 because StartNextLevel adds one before it deals, which makes the first level 1.
    _level = 0;
    _playAble = true;
    ClosePopUp();
    // Blocks taps until CardMotionAnimation lifts the block, as the old cards may still be on
    // screen.
    engine::SetActive(screenClick, true);
    SetLeaveInteractable(false);
    if (const DataManager* data = RtfData(); data && diamondText)
        diamondText->text = std::to_string(data->localCurrency.gems);
    AudioManager::PlayIfPresent(MenuSounds::Deaccel);
    Invoke(kStartNextLevel, kStartDelay);
}

// --- A level ---

void RTF::StartNextLevel() {
    RtfPlay(animationHolder, kBikeHitGiftClip);
    // Raised before WhichListToFill at the end, which picks the level kind and the deal from it.
    // The deal is therefore settled before any card can be tapped; a tap just chooses which one to
    // reveal.
    _level = engine::SaturatingAdd(_level.get(), 1);
    if (levelContainer) levelContainer->Play();
    Invoke(kNextLevelAnimation, kMarkersDelay);
    Invoke(kBikeHitGift, kBikeHitDelay);
    Invoke(kPlayCardIntro, kCardIntroDelay);
    AudioManager::PlayIfPresent(MenuSounds::Accel);
    WhichListToFill();
}

void RTF::NextLevelAnimation() {
    if (!levelContainer) return;
    engine::GameObject* markers = &levelContainer->gameObject();
    for (int i = 0; i < kLevelMarkers; ++i) {
        engine::GameObject* marker = RtfChild(markers, i);
        if (!marker) continue;
        // Marker 0 shows the current level and the following ones the levels ahead: at level 4
        // they read 4, 5, 6 and onwards.
        const int number = _level + i;
        // Tests the level number itself, while KindOfLevel measures from kFirstSuperJackpot. The
        // two agree as long as kFirstSuperJackpot is a multiple of kJackpotEvery.
        SetSprite(marker, IconsToReplace[number % kJackpotEvery == 0 ? kMarkerFifth : kMarkerOrdinary]);
        SetText(RtfChild(marker, kMarkerNumber), std::to_string(number));
    }
    // Falls by one per level and starts over after kMilesCycle levels, for levels up to
    // kMilesBase.
    if (MilesLeft) MilesLeft->text = std::to_string((kMilesBase - _level) % kMilesCycle);
}

void RTF::BikeHitGift() {
    AudioManager::PlayIfPresent(MenuSounds::push);
}

// Leaving is allowed from here, a moment before the cards accept taps.
void RTF::PlayCardIntro() {
    SetLeaveInteractable(true);
    AudioManager::PlayIfPresent(MenuSounds::EventMenu);
    RtfPlay(cardsHolder, kCardIntroClip);
    Invoke(kCardMotionAnimation, kCardMotionDelay);
}

// The point where a level becomes playable: the blocker goes down and a card can be turned.
// BoomReplay ends here as well.
void RTF::CardMotionAnimation() {
    engine::SetActive(screenClick, false);
    RtfPlay(cardsHolder, kCardShakeClip);
}

// --- Level kinds and cards ---

void RTF::WhichListToFill() {
    const LevelKind kind = KindOfLevel(_level);
    // Brings back a card that a continue after a bomb had hidden, and ShowBacks then turns the
    // faces down for the new deal.
    for (const engine::Ref<engine::GameObject>& card : cards) engine::SetActive(card, true);
    ShowBacks(kind == LevelKind::Ordinary ? kBackOrdinary : kBackJackpot);
    if (Marker)
        Marker->sprite = IconsToReplace[kind == LevelKind::SuperJackpot ? kBadgeSuper : kBadgeOrdinary];
    switch (kind) {
        case LevelKind::Ordinary:
            if (levelKindText) levelKindText->text = "LEVEL " + std::to_string(_level.get());
            FillListNormal();
            break;
        case LevelKind::Jackpot:
            if (levelKindText) levelKindText->text = "JACKPOT";
            FillListJackpot();
            break;
        case LevelKind::SuperJackpot:
            if (levelKindText) levelKindText->text = "SUPER JACKPOT";
            FillListSuperJackpot();
            break;
    }
}

// Writes the drawn amount into the shared template and then copies it, so the template keeps that
// amount until the next draw. The upper bound is excluded: 1 and 3 give 1 or 2.
void RTF::AddCandidate(int kind, int low, int high) {
    tempItem[static_cast<std::size_t>(kind)].itemAmount = RtfDraw(low, high);
    AddCandidate(kind);
}

// Uses the amount already in the template, which is 1 for the chests.
void RTF::AddCandidate(int kind) {
    rewardListNormal.push_back(tempItem[static_cast<std::size_t>(kind)]);
}

// Bikes at kTopBikeLevel are left out. Without saved data, or with every bike at the top, the four
// other kinds still make up a list.
void RTF::FillListNormal() {
    rewardListNormal.clear();
    if (const DataManager* data = RtfData()) {
        const std::vector<int32_t>& levels = data->bikeData.bikeLevel;
        for (int k = 0; k < kBikeKinds; ++k) {
            const auto n = static_cast<std::size_t>(k);
            if (n < levels.size() && levels[n] != kTopBikeLevel) AddCandidate(k, 1, 3);
        }
    }
    AddCandidate(kCoins, 1000, 2000);
    AddCandidate(kGems, 5, 8);
    AddCandidate(kMissiles, 1, 3);
    AddCandidate(kBoosters, 1, 3);
    FillRewardsOnCard(kDealNormal);
}

void RTF::FillListJackpot() {
    rewardListNormal.clear();
    AddCandidate(kGems, 20, 25);
    AddCandidate(kMissiles, 5, 10);
    AddCandidate(kBoosters, 5, 10);
    AddCandidate(kFirstChest + ChestRewards::kStarterChest);
    AddCandidate(kFirstChest + ChestRewards::kCoinChest);
    FillRewardsOnCard(kDealJackpot);
}

void RTF::FillListSuperJackpot() {
    if (FBAManager* analytics = FBAManager::Instance.ptr()) {
        // A failing analytics call is logged and dropped, so it cannot stop the level from being
        // dealt.
        try {
            analytics->CustomEvent(kSuperJackpotEvent);
        } catch (const std::exception& e) {
            Log::Error("RTF: super jackpot event failed: {}", e.what());
        }
    }
    // Four candidates: 100 to 149 gems and three kinds of chest.
    rewardListNormal.clear();
    tempItem[kGems].itemAmount = RtfDraw(100, 150);
    AddCandidate(kGems);
    AddCandidate(kFirstChest + ChestRewards::kCoinChest);
    AddCandidate(kFirstChest + ChestRewards::kGemChest);
    AddCandidate(kFirstChest + ChestRewards::kPremiumChest);
    FillRewardsOnCard(kDealSuperJackpot);
}

void RTF::FillRewardsOnCard(int type) {
    rewardOnCards.clear();
    // Draws without putting back: a picked reward is erased from the list, so no kind is dealt
    // twice. With fewer candidates than cards the loop ends early, and CardClick ignores the cards
    // left without a reward.
    for (int i = 0; i < kCards && !rewardListNormal.empty(); ++i) {
        const auto pick = static_cast<std::size_t>(RtfDraw(0, static_cast<int>(rewardListNormal.size())));
        rewardOnCards.push_back(rewardListNormal[pick]);
        rewardListNormal.erase(rewardListNormal.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // On ordinary levels past the first super jackpot, one dealt reward is overwritten by the
    // bomb. The number of cards stays the same and a deal holds at most one bomb, so after a
    // continue the remaining cards are all prizes.
    if (type == kDealNormal && _level > kFirstSuperJackpot && !rewardOnCards.empty())
        rewardOnCards[static_cast<std::size_t>(RtfDraw(0, static_cast<int>(rewardOnCards.size())))] =
            tempItem[kBomb];
}

// Undoes what GetRewardOnCard showed: the emblem comes back and the name, pictures and amount are
// hidden.
void RTF::ShowBacks(int back) {
    for (const engine::Ref<engine::GameObject>& card : cards) {
        if (!card) continue;
        SetSprite(card.get(), CardsBackGround[static_cast<std::size_t>(back)]);
        Show(RtfChild(card, kCardEmblem), true);
        Show(RtfChild(card, kCardName), false);
        Show(RtfChild(card, kCardRewardPicture), false);
        Show(RtfChild(card, kCardBikePicture), false);
        Show(RtfChild(card, kCardAmount), false);
    }
}

// --- Turning a card ---

void RTF::CardClick(int cardNumber) {
    // One card per level: the blocker is up from the first tap until the next level's cards shake.
    if (cardNumber < 0 || cardNumber >= kCards ||
        static_cast<std::size_t>(cardNumber) >= rewardOnCards.size())
        return;
    if (screenClick && screenClick->activeSelf()) return;
    engine::SetActive(screenClick, true);
    SetLeaveInteractable(false);
    // Remembered for the delayed reveal, and after a bomb for the continue that hides this card.
    _cardClicked = cardNumber;
    // The bomb gets no card sound here; BlastClicked plays its own once the face is shown.
    if (rewardOnCards[static_cast<std::size_t>(cardNumber)].itemId != kBomb)
        AudioManager::PlayIfPresent(MenuSounds::Card);
    RtfPlay(cardsHolder, std::string(kCardTurnClip) + std::to_string(cardNumber));
    Invoke(kGetRewardOnCard, kRevealDelay);
}

// Reveals the card chosen in CardClick. A prize goes into the tray and leads to the next level,
// while a bomb returns early, before indexRewardValue is touched, and leads to the pop-up.
void RTF::GetRewardOnCard() {
    const auto index = static_cast<std::size_t>(_cardClicked.get());
    if (index >= rewardOnCards.size()) return;
    const RewardItem& item = rewardOnCards[index];
    const engine::Ref<engine::GameObject>& card = cards[index];
    SetSprite(card.get(), CardsBackGround[static_cast<std::size_t>(item.cardBackground)]);
    const bool bike = item.itemId < kBikeKinds;
    engine::GameObject* picture = RtfChild(card, bike ? kCardBikePicture : kCardRewardPicture);
    SetSprite(picture, item.itemImage);
    Show(picture, true);
    Show(RtfChild(card, bike ? kCardRewardPicture : kCardBikePicture), false);
    Show(RtfChild(card, kCardEmblem), false);
    engine::GameObject* name = RtfChild(card, kCardName);
    SetText(name, KindName(item.itemId));
    Show(name, true);
    engine::GameObject* amount = RtfChild(card, kCardAmount);
    Show(amount, true);
    if (item.itemId == kBomb) {
        SetText(amount, kBombText);
        BlastClicked();
        return;
    }
    SetText(amount, Plus(item.itemAmount));
    engine::GameObject* entry = RtfChild(rewardContainer, item.itemId);
    // The clip is chosen before ShowTrayEntry activates the entry, so activeSelf still tells
    // whether this kind was won before: a first win pops up, a repeated one shakes.
    RtfPlay(entry, entry && entry->activeSelf() ? kTrayShakeClip : kTrayPopUpClip);
    int& total = indexRewardValue[static_cast<std::size_t>(item.itemId)];
    // The card shows this win and the tray the running total: 3 in the tray and 2 on the card give
    // "+2" on the card and "+5" in the tray.
    total = engine::SaturatingAdd(total, item.itemAmount);
    ShowTrayEntry(item.itemId, true);
    PlayRewardSound();
    Invoke(kScreenClick, kShowRewardSeconds);
}

void RTF::PlayRewardSound() {
    AudioManager::PlayIfPresent(MenuSounds::Ding);
}

// Updates both trays together, so the collection panel shows the same totals as the game. The text
// is written even when the entry is being hidden.
void RTF::ShowTrayEntry(int kind, bool shown) {
    const std::string text = Plus(indexRewardValue[static_cast<std::size_t>(kind)]);
    for (const engine::Ref<engine::GameObject>* tray : {&rewardContainer, &popUpRewardContainer}) {
        engine::GameObject* entry = RtfChild(*tray, kind);
        if (!entry) continue;
        SetText(RtfChild(entry, kTrayEntryText), text);
        entry->SetActive(shown);
    }
}

// Closes the loop: the cards leave the screen and StartNextLevel deals again after the clip.
void RTF::ScreenClick() {
    RtfPlay(cardsHolder, kScreenLeaveClip);
    Invoke(kStartNextLevel, kScreenLeaveSeconds);
}

// --- The bomb ---

void RTF::BlastClicked() {
    // From here the pop-up's buttons mean pay or give up instead of yes or no, and LeaveBtnClick
    // does nothing.
    _playAble = false;
    // Counted before OpenDeathPopUp, which reads it to choose between the video and the gem price.
    _failCount = engine::SaturatingAdd(_failCount.get(), 1);
    AudioManager::PlayIfPresent(MenuSounds::missile);
    Invoke(kOpenDeathPopUp, kDeathPopUpDelay);
}

void RTF::OpenDeathPopUp() {
    RtfPlay(cardsHolder, kScreenLeaveClip);
    OpenQuestion(true, kGiveUpText);
    const int cost = ContinueCost(_failCount);
    engine::GameObject* priceLine = RtfChild(FailScreen, kPriceLine);
    engine::GameObject* icon = RtfChild(ContinueBtn, kContinueIcon);
    // The first bomb offers a video and hides the price line. Later ones show the gem price both
    // in that line and on the button.
    if (_failCount == 1) {
        Show(priceLine, false);
        SetText(RtfChild(ContinueBtn, kButtonCaption), kWatchVideoText);
        SetSprite(icon, continueBtnImage[kVideoIcon]);
    } else {
        Show(priceLine, true);
        SetText(RtfChild(priceLine, kPriceText), std::to_string(cost));
        SetText(RtfChild(ContinueBtn, kButtonCaption), std::string(kContinueText) + std::to_string(cost));
        SetSprite(icon, continueBtnImage[kGemIcon]);
    }
    Show(icon, true);
}

// --- After a bomb, and leaving ---

void RTF::ContinueBtnClick() {
    AudioManager::PlayIfPresent(MenuSounds::Forward);
    if (_playAble) {
        // YES to the leave question.
        if (_level == 1) {
            RtfPlay(cardsHolder, kScreenLeaveClip);
            Invoke(kLeaveWithoutReward, kLeaveWithoutRewardDelay);
            return;
        }
        _level = 1;
        // Further on, the question gives way to the collection panel in the same pop-up. The
        // prizes are handed over when GiveReward is pressed there.
        engine::SetActive(LeaveToRewardScreen, false);
        Show(RtfChild(popUpPannel, kCollectionPanel), true);
        Show(RtfChild(popUpPannel, kQuestionPanel), false);
        RtfPlay(cardsHolder, kScreenLeaveClip);
        return;
    }
    if (_failCount == 1) {
        // The video is only requested here. The game changes in RewardedVideoRevive when the
        // reward is paid, so until then the pop-up stays open with both choices.
        MainManager::RewardNo = kVideoReviveReward;
        if (AdsController* ads = AdsController::instance.ptr()) ads->ShowRewarded();
        return;
    }
    DataManager* data = RtfData();
    const int cost = ContinueCost(_failCount);
    // Checked before anything changes, so a player short of gems keeps the pop-up and the balance
    // cannot drop below zero.
    if (!data || data->localCurrency.gems < cost) {
        if (PopUpHandler* popUps = PopUpHandler::Instance.ptr())
            popUps->OpenAcknowledgementPanel(kNotEnoughGems);
        return;
    }
    SetLeaveInteractable(true);
    _playAble = true;
    data->localCurrency.gems -= cost;
    // Written at once: quitting right after a paid continue must not hand the gems back.
    data->SaveCurrency();
    if (diamondText) diamondText->text = std::to_string(data->localCurrency.gems);
    ClosePopUp();
    // Hides the turned bomb so it cannot be tapped again. Level and deal stay as they are, and the
    // player picks from the other cards.
    engine::SetActive(cards[static_cast<std::size_t>(_cardClicked.get())], false);
    Invoke(kBoomReplay, kReplayDelay);
}

// The same continue as the gem path, without a price. It relies on _cardClicked still pointing at
// the bomb.
void RTF::RewardedVideoRevive() {
    SetLeaveInteractable(true);
    _playAble = true;
    ClosePopUp();
    Log::Info("{}", _cardClicked.get());
    engine::SetActive(cards[static_cast<std::size_t>(_cardClicked.get())], false);
    Invoke(kBoomReplay, kReplayDelay);
}

void RTF::BoomReplay() {
    // The ordinary back is right here because bombs are dealt on ordinary levels alone.
    for (const engine::Ref<engine::GameObject>& card : cards)
        if (card) SetSprite(card.get(), CardsBackGround[kBackOrdinary]);
    AudioManager::PlayIfPresent(MenuSounds::EventMenu);
    RtfPlay(cardsHolder, kBoomReplayClip);
    Invoke(kCardMotionAnimation, kCardMotionDelay);
}

void RTF::GiveUpBtnClick() {
    AudioManager::PlayIfPresent(MenuSounds::Forward);
    if (_playAble) {
        // NO to the leave question: play goes on.
        ClosePopUp();
        return;
    }
    _level = 1;
    // Giving up after a bomb forfeits the tray: the totals go to 0 and the entries are hidden
    // before the screen closes.
    ResetReward();
    CloseGame();
}

void RTF::ResetReward() {
    for (int kind = 0; kind < kTrayKinds; ++kind) {
        indexRewardValue[static_cast<std::size_t>(kind)] = 0;
        ShowTrayEntry(kind, false);
    }
}

// Opens the yes/no question on the same buttons the bomb uses, so the caption and icon left by
// OpenDeathPopUp have to be replaced.
void RTF::LeaveBtnClick() {
    if (!_playAble) return;
    AudioManager::PlayIfPresent(MenuSounds::Forward);
    OpenQuestion(false, kNoText);
    SetText(RtfChild(ContinueBtn, kButtonCaption), kYesText);
    Show(RtfChild(ContinueBtn, kContinueIcon), false);
}

void RTF::LeaveWithoutReward() {
    CloseGame();
}

// --- Collecting ---

void RTF::GiveReward() {
    // Only from the collection panel: a second press in the same frame finds it gone.
    engine::GameObject* collection = RtfChild(popUpPannel, kCollectionPanel);
    if (!popUpPannel || !popUpPannel->activeSelf() || !collection || !collection->activeSelf()) return;
    AudioManager::PlayIfPresent(MenuSounds::BikeMenuPurchase);
    // The prizes are handed over before CloseGame takes the panel away. ShowChest comes last, so
    // the chests counted by GrantTray open once the game is closed; with none waiting, the chest
    // screen closes itself again.
    GrantTray();
    CloseGame();
    if (ChestRewards* chests = ChestRewards::Instance.ptr()) chests->ShowChest();
}

void RTF::GrantTray() {
    DataManager* data = RtfData();
    ChestRewards* chests = ChestRewards::Instance.ptr();
    for (int kind = 0; kind < kTrayKinds; ++kind) {
        int& won = indexRewardValue[static_cast<std::size_t>(kind)];
        if (won <= 0) continue;
        const auto n = static_cast<std::size_t>(kind);
        // Chests are tested first because they are counted on the chest screen and need no
        // DataManager. The kinds after the next test can then rely on data being present.
        if (kind >= kFirstChest) {
            if (chests)
                engine::AddSaturating(chests->chest[n - kFirstChest].amountLeft, won);
            else
                Log::Error("RTF: no chest screen for {} chest(s) of kind {}", won, kind - kFirstChest);
        } else if (!data) {
            Log::Error("RTF: no saved progress to add {} of reward {} to", won, kind);
        } else if (kind < kBikeKinds) {
            // Both copies of a bike's card count get the same addition, as in the chest screen's
            // SetCardData.
            if (n < data->Bikes.size()) engine::AddSaturating(data->Bikes[n].cardAmount, won);
            if (n < data->bikeData.bikeCards.size()) engine::AddSaturating(data->bikeData.bikeCards[n], won);
        } else if (kind == kCoins) {
            engine::AddSaturating(data->localCurrency.coins, won);
        } else if (kind == kGems) {
            engine::AddSaturating(data->localCurrency.gems, won);
        } else if (kind == kMissiles) {
            engine::AddSaturating(data->powerUps.missiles, won);
        } else if (kind == kBoosters) {
            engine::AddSaturating(data->powerUps.boosters, won);
        }
        // Cleared as soon as the kind is handled, so another call skips it at the test above and
        // adds nothing twice.
        won = 0;
        ShowTrayEntry(kind, false);
    }
    // Saved once after the loop, when the additions of the whole tray are in memory.
    if (data) {
        data->BikeDataSaver();
        data->SaveCurrency();
    }
}

// --- Shared steps ---

void RTF::SetLeaveInteractable(bool interactable) {
    if (leaveButton) leaveButton->interactable = interactable;
}

// One pop-up serves the bomb question, the leave question and the collection panel, so both panels
// and both screens are set explicitly and nothing from the previous use remains.
void RTF::OpenQuestion(bool afterBomb, std::string_view giveUpText) {
    engine::SetActive(popUpPannel, true);
    Show(RtfChild(popUpPannel, kQuestionPanel), true);
    Show(RtfChild(popUpPannel, kCollectionPanel), false);
    engine::SetActive(FailScreen, afterBomb);
    engine::SetActive(LeaveToRewardScreen, !afterBomb);
    engine::SetActive(giveUpBtn, true);
    SetText(RtfChild(giveUpBtn, kButtonCaption), giveUpText);
}

// Also hides the inner panels. GiveReward checks the collection panel's own active flag, which
// would otherwise stay set while the pop-up is closed.
void RTF::ClosePopUp() {
    engine::SetActive(popUpPannel, false);
    Show(RtfChild(popUpPannel, kCollectionPanel), false);
    Show(RtfChild(popUpPannel, kQuestionPanel), false);
    engine::SetActive(FailScreen, false);
    engine::SetActive(LeaveToRewardScreen, false);
}

// Shared by giving up, leaving and collecting. The object is switched off last, and
// StartRushToFortune sets the state up again for the next game.
void RTF::CloseGame() {
    ClosePopUp();
    if (MainManager* home = MainManager::instance.ptr()) home->backButtonClick();
    gameObject().SetActive(false);
}
