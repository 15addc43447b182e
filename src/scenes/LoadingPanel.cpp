/*
 * Puts together the loading cover on its own canvas: an opaque sheet, a spinner turned by an
 * animation clip and a caption that TextChanger holds a pointer to. MakeLoadingCover returns
 * references into that tree, and BuildLoadingPanel stores their addresses in the race's
 * GameplayUi, so the objects under the root must outlive it.
 */
#include "scenes/LoadingPanel.h"

#include "animation/Animation.h"
#include "core/GameObject.h"
#include "home/TextChanger.h"
#include "scenes/HudTemplate.h"
#include "scenes/UiKit.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace content {

using namespace ui;
using engine::GameObject;

LoadingCover MakeLoadingCover(GameObject& root) {
    engine::Canvas& canvas = MakeCanvas("LoadingPanel", root, CanvasOrder::Loading);
    GameObject& layer = canvas.gameObject();
    Paint(Fill("Cover", layer), kCover);
    layer.AddComponent<Overlay>();
    GameObject& spinner = Node("Spinner", layer, Centre({0.0f, 40.0f}, {96.0f, 96.0f}));
    Paint(spinner, kAccent, false);
    // Painted in the cover's colour, the notch looks like a gap in the spinner, and as its child
    // it turns with it.
    Paint(Node("Notch", spinner, Centre({0.0f, 30.0f}, {20.0f, 36.0f})), kCover, false);
    auto& spin = spinner.AddComponent<engine::Animation>();
    spin.useUnscaledTime = true;
    // One clockwise turn a second; −360° looks the same as 0°, so the loop restarts without a
    // jump.
    spin.AddClip({"Spin",
                  engine::WrapMode::Loop,
                  {{engine::AnimatedProperty::RotationZ, {{0.0f, 0.0f}, {1.0f, -360.0f}}}},
                  {}});
    GameObject& caption = Node("Caption", layer, Centre({0.0f, -60.0f}, {400.0f, 56.0f}));
    auto& changer = caption.AddComponent<TextChanger>();
    changer.Txt = &Write(caption, "LOADING .", kTitleSize, kText, engine::TextAnchor::MiddleLeft);
    return {canvas, spin};
}

void BuildLoadingPanel(GameObject& root, GameplayUi& ui) {
    const LoadingCover cover = MakeLoadingCover(root);
    ui.loadingPanel = &cover.canvas;
    ui.loadingAnimation = &cover.spinner;
}

}  // namespace content
