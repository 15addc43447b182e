#include "app/GameBoot.h"

#include "content/Scenes.h"
#include "platform/AnalyticsSdk.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Statics.h"

namespace app {

GameBoot::GameBoot(const RunOptions& options) {
    engine::Statics::ResetAll();
    engine::Services::Reset();
    const auto root = options.dataDir.empty() ? engine::DataFolder::DefaultUserRoot() : options.dataDir;
    auto& folder = engine::Services::Provide(std::make_unique<engine::DataFolder>(root));
    engine::Services::Provide(engine::PrefStore::OpenFile(folder.Combine("prefs.db")));
    engine::Services::Provide(engine::AnalyticsSink::OpenFile(folder.Combine("analytics.db")));
    engine::Services::Provide(std::make_unique<engine::Random>(options.seed));
    engine::Log::Info("data folder {}", folder.Root().string());

    runtime_ = std::make_unique<engine::Runtime>();
    content::RegisterScenes(*runtime_);
    runtime_->LoadSceneImmediately(0);
}

GameBoot::~GameBoot() {
    runtime_.reset();
    engine::Services::Reset();
}

}  // namespace app
