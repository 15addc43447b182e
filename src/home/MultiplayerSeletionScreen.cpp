#include "home/MultiplayerSeletionScreen.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "animation/Animation.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "race/AudioManager.h"
#include "race/GameplayManager.h"
#include "race/LevelCompleteScript.h"
#include "services/Log.h"
#include "services/Random.h"
#include "state/DataManager.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SceneIndex.h"
#include "state/SoundNames.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

// The PvP draw: this many shuffles this far apart, then the settled opponent shows this long
// before the scene goes on (2.25 s in all).
constexpr int kPvpShuffles = 10;
constexpr float kPvpShuffleSeconds = 0.2f;
constexpr float kSettledSeconds = 0.25f;
// The line-up draw: per slot this many shuffles this far apart, then a short rest once it settles.
constexpr int kLineUpShuffles = 10;
constexpr float kLineUpShuffleSeconds = 0.1f;
constexpr float kSlotSettledSeconds = 0.1f;
// A settled line-up face is the name's index modulo this: faces 0–8 (the shuffle also shows face 9).
constexpr int kSettledFaces = 9;
/// What a line-up slot reads until its turn comes.
constexpr std::string_view kWaitingSlot = "...";
/// Seconds after a gameplay scene's hand-on at which the drawn half is put away (the next race's
/// loading cover is up by then).
constexpr float kResetDelay = 0.5f;

int RandomIndex(std::size_t count) {
    return engine::Services::Get<engine::Random>().RandomInt(0, static_cast<int>(count) - 1);
}

void SetSprite(const engine::Ref<engine::Image>& image, const engine::Sprite& sprite) {
    if (image) image->sprite = sprite;
}

/// A picture of the player's side (the bike, a rider part); one the data names no sprite for is
/// hidden, so no plain rectangle stands in for it.
void SetPart(const engine::Ref<engine::Image>& image, const std::string& sprite) {
    if (!image) return;
    image->sprite.name = sprite;
    image->SetEnabled(!sprite.empty());
}

void SetSelectionText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

bool InHomeScene() {
    return engine::Runtime::Current().activeSceneIndex() == scene::Home;
}

}  // namespace

void MultiplayerSeletionScreen::Awake() {
    if (Instance && Instance.ptr() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    RegisterInvokable(kResetDataMode2, [this] { ResetDataMode2(); });
    RegisterInvokable(kResetDataMode7, [this] { ResetDataMode7(); });
    // The result screens of PvP and the line-up race open the draw through this hook.
    ResultScreen::Links::lineUpSetData = [] {
        if (MultiplayerSeletionScreen* screen = Instance.ptr())
            screen->SetData();
        else
            engine::Log::Info("line-up screen: none in this scene; the draw does not run");
    };
}

void MultiplayerSeletionScreen::SetData() {
    SetPlayerImageAndData();
    const bool pvp = PrefKeys::Mode.Get(0) == GameModes::kPvp;
    engine::SetActive(mode2DataHolder, pvp);
    engine::SetActive(mode7DataHolder, !pvp);
    if (pvp)
        StartCoroutine(kSetDataMode2, SetDataMode2());
    else
        StartCoroutine(kSetDataMode7, SetDataMode7());
    RestartBackground();
}

void MultiplayerSeletionScreen::SetPlayerImageAndData() {
    const int face = PrefKeys::Picture.Get();
    if (face >= 0 && static_cast<std::size_t>(face) < tempFaceImage.size())
        SetSprite(playerFaceImage, tempFaceImage[static_cast<std::size_t>(face)]);
    SetSelectionText(playerNameText, PrefKeys::NameText.Exists() ? PrefKeys::NameText.Get()
                                                                 : std::string(MainManager::kGuestName));

    const DataManager* data = DataManager::Instance.ptr();
    if (!data) return;
    const int bike = PrefKeys::BikeNo.Get();
    const bool known = bike >= 0 && static_cast<std::size_t>(bike) < data->Bikes.size();
    SetPart(bikeBody, known ? data->Bikes[static_cast<std::size_t>(bike)].bikeImage : std::string());
    const Bike_UI_Refrencer& look = data->bikeUiReferencer;
    SetPart(playerHead, look.characterHead);
    SetPart(playerTorso, look.characterBody);
    SetPart(playerShoulder, look.characterShoulder);
    SetPart(playerArm, look.characterArm);
    SetPart(playerThigh, look.characterUpperLeg);
    SetPart(playerCalf, look.characterLowerLeg);
    SetPart(playerFoot, look.characterShoe);
}

void MultiplayerSeletionScreen::ResetDataMode2() {
    if (_enemyId >= 0 && _enemyId < kPvpOpponents)
        engine::SetActive(enemyBikesObject[static_cast<std::size_t>(_enemyId)], false);
    engine::SetActive(mode2DataHolder, false);
}

void MultiplayerSeletionScreen::ResetDataMode7() {
    engine::SetActive(mode7DataHolder, false);
}

void MultiplayerSeletionScreen::DrawPvpOpponent() {
    _enemyId = RandomIndex(kPvpOpponents);
    engine::SetActive(enemyBikesObject[static_cast<std::size_t>(_enemyId)], true);
    // Face, flag and name are drawn each on its own: the PvP rival is a stranger every time.
    if (!tempFaceImage.empty()) {
        _tempInteger = RandomIndex(tempFaceImage.size());
        SetSprite(enemyFaceImagePvp, tempFaceImage[static_cast<std::size_t>(_tempInteger)]);
    }
    if (!tempFlagImage.empty()) {
        _tempInteger = RandomIndex(tempFlagImage.size());
        SetSprite(enemyFlagImagePvp, tempFlagImage[static_cast<std::size_t>(_tempInteger)]);
    }
    if (!tempPlayerName.empty()) {
        _tempInteger = RandomIndex(tempPlayerName.size());
        SetSelectionText(enemyNameTextPvp, tempPlayerName[static_cast<std::size_t>(_tempInteger)]);
    }
}

void MultiplayerSeletionScreen::ShowLineUpSlot(int slot, int face, int name) {
    const auto s = static_cast<std::size_t>(slot);
    if (enemyFaceImageMode7[s]) enemyFaceImageMode7[s]->SetEnabled(true);
    if (enemyFlagImageMode7[s]) enemyFlagImageMode7[s]->SetEnabled(true);
    if (face >= 0 && static_cast<std::size_t>(face) < tempFaceImage.size())
        SetSprite(enemyFaceImageMode7[s], tempFaceImage[static_cast<std::size_t>(face)]);
    // A name and its flag share an index, so a settled rival keeps the flag that belongs to them.
    if (name >= 0 && static_cast<std::size_t>(name) < tempPlayerName.size())
        SetSelectionText(enemyNameTextMode7[s], tempPlayerName[static_cast<std::size_t>(name)]);
    if (name >= 0 && static_cast<std::size_t>(name) < tempFlagImage.size())
        SetSprite(enemyFlagImageMode7[s], tempFlagImage[static_cast<std::size_t>(name)]);
}

void MultiplayerSeletionScreen::PauseBackground() {
    engine::Animation* background = backGround.get();
    if (!background) return;
    if (engine::Animation::State* state = (*background)[background->clip]) state->speed = 0.0f;
}

void MultiplayerSeletionScreen::RestartBackground() {
    engine::Animation* background = backGround.get();
    if (!background) return;
    if (engine::Animation::State* state = (*background)[background->clip]) state->speed = 1.0f;
    background->Stop();
    background->Play();
}

engine::Routine MultiplayerSeletionScreen::SetDataMode2() {
    while (_pvpIndexer < kPvpShuffles) {
        DrawPvpOpponent();
        co_await engine::Wait(kPvpShuffleSeconds);
        engine::SetActive(enemyBikesObject[static_cast<std::size_t>(_enemyId)], false);
        ++_pvpIndexer;
    }
    _pvpIndexer = 0;
    DrawPvpOpponent();
    PrefKeys::OpponentNumber.Set(_enemyId);
    co_await engine::Wait(kSettledSeconds);
    HandOn(GameModes::kPvp);
}

engine::Routine MultiplayerSeletionScreen::SetDataMode7() {
    if (mode7Animation) mode7Animation->Play();
    // Slots wait, blank, for their turn: none still shows a rival of the last draw.
    for (int slot = 0; slot < kLineUpOpponents; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        SetSelectionText(enemyNameTextMode7[s], std::string(kWaitingSlot));
        if (enemyFaceImageMode7[s]) enemyFaceImageMode7[s]->SetEnabled(false);
        if (enemyFlagImageMode7[s]) enemyFlagImageMode7[s]->SetEnabled(false);
    }
    DataManager* data = DataManager::Instance.ptr();
    while (_pvpIndexer < kLineUpOpponents) {
        _enemyId = tempPlayerName.empty() ? 0 : RandomIndex(tempPlayerName.size());
        AudioManager::PlayIfPresent(MenuSounds::SwooshPvp);
        while (_pvpChangerLoop < kLineUpShuffles) {
            ShowLineUpSlot(_pvpIndexer, tempFaceImage.empty() ? -1 : RandomIndex(tempFaceImage.size()),
                           tempPlayerName.empty() ? -1 : RandomIndex(tempPlayerName.size()));
            co_await engine::Wait(kLineUpShuffleSeconds);
            ++_pvpChangerLoop;
        }
        if (data && static_cast<std::size_t>(_enemyId) < tempPlayerName.size()) {
            data->enemyBikeName.push_back(tempPlayerName[static_cast<std::size_t>(_enemyId)]);
            data->enemyBikeFace.push_back(_enemyId % kSettledFaces);
        }
        ShowLineUpSlot(_pvpIndexer, _enemyId % kSettledFaces, _enemyId);
        ++_pvpIndexer;
        _pvpChangerLoop = 0;
        co_await engine::Wait(kSlotSettledSeconds);
    }
    _pvpIndexer = 0;
    _pvpChangerLoop = 0;
    co_await engine::Wait(kSettledSeconds);
    HandOn(GameModes::kMultiplayer);
}

void MultiplayerSeletionScreen::HandOn(int mode) {
    const bool pvp = mode == GameModes::kPvp;
    if (InHomeScene()) {
        if (MainManager* home = MainManager::instance.ptr()) {
            if (pvp)
                home->RaceStartButton();
            else
                home->RemoveMultiplayerCanvas();
        } else {
            engine::Log::Error("line-up screen: the home scene has no home controller to go on with");
        }
    } else if (GameplayManager* race = GameplayManager::Instance.ptr()) {
        if (pvp)
            race->PvpNextClick();
        else
            race->Mode7NextClick();
        Invoke(pvp ? kResetDataMode2 : kResetDataMode7, kResetDelay);
    } else {
        engine::Log::Error("line-up screen: no race controller in this scene to go on with");
    }
    PauseBackground();
}
