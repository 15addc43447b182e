/*
 * Builds a trophy icon that carries skeleton data made in code, and a panel that holds one such
 * cup. The cup is handed to both LeaderBoardFinishCup and the shared ResultScreensUi, so the two
 * point at the same skeleton.
 */
#include "scenes/CupDisplay.h"

#include <memory>
#include <string>

#include "animation/SkeletonAnimation.h"
#include "core/GameObject.h"
#include "race/LeaderBoardFinishCup.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace content {

using namespace ui;
using engine::GameObject;

namespace {

// Holds one clip of 1.2 s and skins named by number from "1" up to kCupSkins, so a position
// written as text is its skin's name: 3 becomes "3".
std::shared_ptr<const engine::SkeletonData> CupData() {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = "result_cup";
    data->animations = {{std::string(kCupClip), 1.2f}};
    for (int skin = 1; skin <= kCupSkins; ++skin) data->skins.push_back(std::to_string(skin));
    return data;
}

}  // namespace

engine::SkeletonAnimation& FinishingCup(GameObject& parent, const Place& place) {
    GameObject& cup = Icon(parent, "Cup", place, "icon_trophy", kGold);
    auto& skeleton = cup.AddComponent<engine::SkeletonAnimation>();
    skeleton.loop = false;
    skeleton.Initialize(CupData());
    return skeleton;
}

engine::Canvas& BuildCupDisplay(GameObject& root, ResultScreensUi& ui) {
    engine::Canvas& canvas = ScreenCanvas("CupDisplayPanel", root, CanvasOrder::CupDisplay);
    GameObject& layer = canvas.gameObject();
    auto& finishCup = layer.AddComponent<LeaderBoardFinishCup>();
    GameObject& panel = Panel("Panel", layer, Centre({}, {520.0f, 480.0f}));
    Label(panel, "Title", Top(0.0f, -24.0f, {480.0f, 52.0f}), "FINISHED!", kTitleSize, kAccent);
    engine::SkeletonAnimation& cup = FinishingCup(panel, Centre({0.0f, -10.0f}, {240.0f, 240.0f}));
    Label(panel, "Detail", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 32.0f}, {480.0f, 32.0f}}, "Results coming up…",
          kBodySize, kSoftText);
    // Only the cup is switched off; the panel and its texts stay active, so they appear with the
    // canvas even before the cup does.
    cup.gameObject().SetActive(false);  // the race controller shows it with the position's skin
    finishCup.cupCorvelObject = &cup;
    ui.cupObjectOnDisplayPanel = &cup;
    return canvas;
}

}  // namespace content
