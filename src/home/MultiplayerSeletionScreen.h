#pragma once
// The versus screen before a PvP race and a line-up race: the player's side, and a shuffling draw of
// opponents that settles on the race's. In the home scene it hands on to the launcher; in a gameplay
// scene to the race controller.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"
#include "core/Sprite.h"
#include "core/Statics.h"

namespace engine {
class Animation;
class GameObject;
class Image;
class Text;
}  // namespace engine

class MultiplayerSeletionScreen final : public engine::Behaviour {
public:
    // Routines and delayed calls by name.
    static constexpr std::string_view kSetDataMode2 = "SetDataMode2";
    static constexpr std::string_view kSetDataMode7 = "SetDataMode7";
    static constexpr std::string_view kResetDataMode2 = "ResetDataMode2";
    static constexpr std::string_view kResetDataMode7 = "ResetDataMode7";

    /// Opponent templates of PvP, faces, names and flags, and the line-up's opponents.
    static constexpr int kPvpOpponents = 19;
    static constexpr int kFaces = 10;
    static constexpr int kNames = 37;
    static constexpr int kLineUpOpponents = 5;

    /// The player's side, then the half of the race's mode and its draw.
    void SetData();
    void SetPlayerImageAndData();
    void ResetDataMode2();
    void ResetDataMode7();

    /// The first one in a scene becomes Instance (and the result screens' way to SetData); a second
    /// destroys its own object.
    void Awake() override;

    engine::Ref<engine::Text> playerNameText;
    engine::Ref<engine::Image> playerFaceImage, bikeBody;
    engine::Ref<engine::Image> playerHead, playerTorso, playerShoulder, playerArm, playerThigh, playerCalf,
        playerFoot;
    engine::Ref<engine::GameObject> mode2DataHolder;
    engine::Ref<engine::Text> enemyNameTextPvp;
    engine::Ref<engine::Image> enemyFlagImagePvp, enemyFaceImagePvp;
    std::array<engine::Ref<engine::GameObject>, kPvpOpponents> enemyBikesObject;
    engine::Ref<engine::GameObject> mode7DataHolder;
    engine::Ref<engine::Animation> mode7Animation;
    std::array<engine::Ref<engine::Text>, kLineUpOpponents> enemyNameTextMode7;
    std::array<engine::Ref<engine::Image>, kLineUpOpponents> enemyFaceImageMode7, enemyFlagImageMode7;
    /// The animated background (a looping tween the draw restarts and pauses).
    engine::Ref<engine::Animation> backGround;

    int _pvpIndexer = 0;
    int _pvpChangerLoop = 0;
    int _enemyId = 0;
    int _tempInteger = 0;
    std::vector<engine::Sprite> tempFaceImage;
    std::vector<engine::Sprite> tempFlagImage;
    std::vector<std::string> tempPlayerName;

    static inline engine::Static<engine::Ref<MultiplayerSeletionScreen>> Instance;

private:
    engine::Routine SetDataMode2();
    engine::Routine SetDataMode7();
    /// One PvP draw: a random opponent bike shown (`_enemyId`), and a face, flag and name.
    void DrawPvpOpponent();
    /// Line-up slot `slot` shows face `face` and name `name` with the name's flag (an index out of
    /// the lists leaves that part as it is).
    void ShowLineUpSlot(int slot, int face, int name);
    /// The background tween from its start, and held where it is once a draw has settled.
    void RestartBackground();
    void PauseBackground();
    /// The draw of `mode` has settled: the scene goes on (the launcher in the home scene, the race
    /// controller in a gameplay scene).
    void HandOn(int mode);
};
