#include "scenes/GameplayScene.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "ads/RewardDispatch.h"
#include "bike/CameraFollow2D.h"
#include "bike/CameraZoomAndOffset.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "bike/ParallaxBG.h"
#include "content/Layers.h"
#include "content/LevelCatalogue.h"
#include "content/LevelLoader.h"
#include "content/OpponentCatalogue.h"
#include "content/SoundTables.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "race/Checkpoint.h"
#include "race/GamePlayAudioManager.h"
#include "race/GameplayManager.h"
#include "scenes/CameraRig.h"
#include "scenes/HudTemplate.h"
#include "scenes/LevelProps.h"
#include "scenes/LineUpScreen.h"
#include "scenes/MovingProps.h"
#include "scenes/OpponentBike.h"
#include "scenes/PlayerBike.h"
#include "scenes/ResultScreens.h"
#include "scenes/RocketsAndBlasts.h"
#include "scenes/UiKit.h"
#include "services/Log.h"
#include "state/LevelKinds.h"
#include "state/SceneIndex.h"
#include "state/Tags.h"
#include "ui/FocusScope.h"

namespace content {

namespace {

/// The scene's level folder, or nullptr for a scene without levels.
const LevelFolder* FolderOf(int sceneIndex) {
    for (const LevelFolder& folder : LevelCatalogue::Folders())
        if (folder.sceneIndex == sceneIndex) return &folder;
    return nullptr;
}

/// Per-level time limits and background numbers, indexed by level number, from the tops of the scene's
/// templates (each is read and checked whole only when played). A template without them leaves its
/// entries at 0 (its own load reports it when played).
void FillLevelTables(CameraFollow2D& rig, int sceneIndex) {
    const LevelFolder* folder = FolderOf(sceneIndex);
    if (!folder) return;
    const std::string prefix = LevelCatalogue::PrefixForScene(sceneIndex);
    const auto count = static_cast<size_t>(folder->templateCount);
    rig.timeRemaining.assign(count + 1, 0.0f);
    rig.LevelForSky.assign(count + 1, 0);
    rig.LevelForSky2.assign(count + 1, 0);
    const auto& catalogue = engine::Services::Get<LevelCatalogue>();
    for (size_t level = 1; level <= count; ++level) {
        const auto summary = catalogue.Summary(prefix, static_cast<int>(level) - 1);
        if (!summary) continue;
        rig.timeRemaining[level] = summary->timeLimit;
        rig.LevelForSky[level] = summary->background.far;
        rig.LevelForSky2[level] = summary->background.near;
    }
}

/// What the race code adds to the level objects it owns: each checkpoint gate gets its Checkpoint, a
/// camera zone its framing ("zoom": orthographic size, "offset": [x, y] from the bike, units); the
/// breakables and rollers are dressed by their own factories.
void RegisterLevelObjectFactories() {
    auto& factories = engine::Services::Get<LevelObjectFactories>();
    factories.Register(Tags::Checkpoint, [](engine::GameObject& gate, const engine::Json& params) {
        gate.AddComponent<Checkpoint>().LastCP = params.value("last", false);
    });
    factories.Register(
        ZoneKinds::CameraZoomAndOffset, [](engine::GameObject& zone, const engine::Json& params) {
            auto& framing = zone.AddComponent<CameraZoomAndOffset>();
            framing.zoomAmount = params.value("zoom", 20);
            const std::array<float, 2> offset = params.value("offset", std::array<float, 2>{10.0f, 4.0f});
            framing.offSet = {offset[0], offset[1]};
        });
    RegisterLevelProps(factories);
    RegisterMovingProps(factories);
}

/// The rewarded-video rewards paid by components of this scene that do not register their own.
void RegisterRewards() {
    RewardDispatch::Register(LevelManager::kPauseCoinsReward, [] {
        LevelManager* board = LevelManager::instance.ptr();
        if (!board) throw std::runtime_error("LevelManager is not in the loaded scene");
        board->PauseReward();
    });
}

/// The versus screen a PvP or line-up result's Next opens before the next race; only the scenes of
/// those modes have one.
engine::Ref<engine::Canvas> LineUpCanvas(engine::GameObject& uiRoot, int sceneIndex,
                                         const OpponentCatalogue& opponents) {
    if (sceneIndex != scene::Pvp && sceneIndex != scene::MissileAttackAndMultiplayer) return {};
    engine::Canvas& canvas = ui::ScreenCanvas("LineUp", uiRoot, ui::CanvasOrder::LineUp);
    // A menu without a back: Esc neither leaves the draw nor pauses the race behind it.
    engine::MakeMenu(canvas.gameObject(), nullptr);
    std::vector<int> looks;
    for (const OpponentProfile& profile : opponents.race) looks.push_back(profile.look);
    BuildLineUpScreen(canvas.gameObject(), looks);
    return &canvas;
}

}  // namespace

void BuildGameplayScene(int sceneIndex) {
    ConfigureLayerCollisions();
    RegisterLevelObjectFactories();
    RegisterRewards();

    CreateRocketAndBlastPools();
    engine::GameObject::Create("GamePlayAudioManager")
        .AddComponent<GamePlayAudioManager>(SoundTables::Load(SoundTables::kRace));

    // The UI first: its components start before the rig asks for the level.
    engine::GameObject& uiRoot = engine::GameObject::Create("GameplayUI");
    const GameplayUi ui = BuildGameplayUi(uiRoot);
    const ResultScreensUi results = BuildResultScreens(uiRoot, sceneIndex);

    const std::array<engine::MaterialRef, 2> layers = {std::make_shared<engine::Material>(),
                                                       std::make_shared<engine::Material>()};
    engine::GameObject::Create("Background").AddComponent<ParallaxBG>().material = layers;

    auto& race = engine::GameObject::Create("GameplayManager").AddComponent<GameplayManager>();
    race.bgMaterial = layers;
    race.ModeNmae = LevelCatalogue::PrefixForScene(sceneIndex);
    race.playerReference = PlayerBikeTemplate();
    const OpponentCatalogue opponents = OpponentCatalogue::Load();
    race.enemyForRace.enemyBikes = OpponentBikeTemplates(opponents.race);
    race.enemyForMissileAttack.enemyBikes = OpponentBikeTemplates(opponents.missileAttack);
    race.enemyBikePool = LineUpGroupTemplate(opponents.lineUpGroup);
    race.countDown = ui.countDown;
    race.hudCanvas = ui.hudCanvas;
    race.playerPositionText = ui.playerPositionText;
    race.levelNumberText = ui.levelNumberText;
    race.acknowledgementPanel = ui.acknowledgementPanel;
    race.acknowledgementText = ui.acknowledgementText;
    race.mediumBannerAd = ui.mediumBannerAd;
    race.smallBannerAdBG = ui.smallBannerAdBG;
    race.loadingPanel = ui.loadingPanel;
    race.loadingAnimation = ui.loadingAnimation;
    race.pausePanel = ui.pausePanel;
    race.timerText = ui.timerText;
    race.PauseBtnWithBg = ui.pauseButtonWithBackdrop;
    race.revivePanel = ui.revivePanel;
    race.reviveAnimation = ui.reviveAnimation;
    race.levelComplete = results.levelComplete;
    race.levelRaceComplete = results.levelRaceComplete;
    race.failPanel = results.failPanel;
    race.multiplayerRaceComplete = results.multiplayerRaceComplete;
    race.cupDisplayPanel = results.cupDisplayPanel;
    race.cupObjectOnDisplayPanel = results.cupObjectOnDisplayPanel;
    race.cupAnimation = results.cupAnimation;
    race.multiplayerSelectionCanvas = LineUpCanvas(uiRoot, sceneIndex, opponents);

    engine::GameObject& rigObject = engine::Instantiate(CameraRigTemplate());
    if (auto* rig = rigObject.GetComponentInChildren<CameraFollow2D>(true)) {
        rig->PlayerPositionText = ui.rankText;
        rig->LevelNo = ui.rigLevelText;
        rig->SliderImage = ui.progressBar;
        rig->CountDown = ui.countDown;
        FillLevelTables(*rig, sceneIndex);
    } else {
        engine::Log::Error("gameplay scene {}: the camera rig has no CameraFollow2D", sceneIndex);
    }
}

}  // namespace content
