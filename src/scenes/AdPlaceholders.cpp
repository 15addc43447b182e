/*
 * Builds two captioned backdrops on one canvas, both deactivated, and hands them to `ui` for other
 * code to switch on. The small one has a fixed size at the top centre; the medium one scales with
 * the screen.
 */
#include "scenes/AdPlaceholders.h"

#include "core/GameObject.h"
#include "scenes/HudTemplate.h"
#include "scenes/UiKit.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

namespace content {

using namespace ui;
using engine::GameObject;

void BuildAdPlaceholders(GameObject& root, GameplayUi& ui) {
    GameObject& layer = MakeCanvas("AdPlaceholders", root, CanvasOrder::AdPlaceholders).gameObject();
    GameObject& small =
        Node("SmallBannerBG", layer, {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {468.0f, 60.0f}});
    Paint(small, kAdBackdrop, false);
    Label(small, "Caption", Centre({}, {468.0f, 60.0f}), "AD", kBodySize, kSoftText);
    small.SetActive(false);
    // The medium rectangle's backdrop, where the network draws it: the top right of the screen.
    GameObject& medium = Fill("MediumBannerBG", layer);
    auto& area = *medium.GetComponent<engine::RectTransform>();
    // Moves just the lower-left anchor: a share of 0.3 across would put the left edge at 0.7 of
    // the width. The zero sizeDelta then makes the rect exactly the anchors' span.
    area.anchorMin = {1.0f - kMediumRectangleShare.x, 1.0f - kMediumRectangleShare.y};
    area.sizeDelta = {};
    Paint(medium, kAdBackdrop, false);
    Label(medium, "Caption", Centre({}, {300.0f, 250.0f}), "AD", kBodySize, kSoftText);
    medium.SetActive(false);
    ui.smallBannerAdBG = &small;
    ui.mediumBannerAd = &medium;
}

}  // namespace content
