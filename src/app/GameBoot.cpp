#include "app/GameBoot.h"

#include "audio/AudioBackend.h"
#include "audio/AudioSystem.h"
#include "core/Services.h"
#include "core/Statics.h"
#include "home/ModeLaunch.h"
#include "scenes/Scenes.h"
#include "sdk/AnalyticsSdk.h"
#include "services/Device.h"
#include "services/Log.h"
#include "services/Random.h"
#include "services/Settings.h"
#include "state/GameModes.h"
#include "state/SceneIndex.h"
#include "storage/DataFolder.h"
#include "storage/PlayerPrefs.h"

namespace app {

GameBoot::GameBoot(const RunOptions& options, std::unique_ptr<engine::AudioBackend> audio,
                   std::function<void(int scene)> sceneStarts) {
    engine::Statics::ResetAll();
    engine::Services::Reset();
    const auto root = options.dataDir.empty() ? engine::DataFolder::DefaultUserRoot() : options.dataDir;
    auto& folder = engine::Services::Provide(std::make_unique<engine::DataFolder>(root));
    engine::Services::Provide(engine::PrefStore::OpenFile(folder.Combine(kPrefsFile)));
    engine::Services::Provide(engine::AnalyticsSink::OpenFile(folder.Combine("analytics.db")));
    engine::Services::Provide(std::make_unique<engine::Random>(options.seed));
    // The memory file the ad gate reads is a setting, so a test or a user can point it elsewhere.
    engine::Services::Get<engine::Device>().memInfoPath =
        engine::Services::Get<engine::Settings>().GetString("device.mem_info_path", "/proc/meminfo");
    engine::Log::Info("data folder {}", folder.Root().string());

    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->SetSceneHook(std::move(sceneStarts));
    if (audio) engine::Services::Get<engine::AudioSystem>().SetBackend(std::move(audio));
    content::RegisterScenes(*runtime_);
    runtime_->LoadSceneImmediately(scene::Loading);
    if (options.autostart) StartRace(*options.autostart);
}

GameBoot::~GameBoot() {
    runtime_.reset();
    engine::Services::Reset();
}

void GameBoot::StartRace(const Autostart& race) {
    const GameMode* mode = GameModes::Find(race.mode);
    if (!mode) {
        engine::Log::Error("autostart: mode {} does not exist", race.mode);
        return;
    }
    // The launcher's own hand-off, so a scripted race is the race a player starts from the menus. A
    // Challenge level above 25 is a featured event (the ladder's top levels are played from the grid).
    runtime_->LoadScene(ModeLaunch::HandOff(race.mode, race.level, ModeLaunch::ChallengeRace::ByLevel));
    engine::Log::Info("autostart: {} level {} in scene {}", mode->name, race.level, mode->sceneName());
}

}  // namespace app
