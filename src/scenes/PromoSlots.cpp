#include "scenes/PromoSlots.h"

#include "ads/CrossPromitionAD.h"
#include "ads/UTM_Handler.h"
#include "core/GameObject.h"
#include "core/Services.h"
#include "home/MainManager.h"
#include "home/WebLinks.h"
#include "services/Settings.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace content {

using namespace ui;
using engine::GameObject;

namespace {

constexpr float kFrameInset = 12.0f;
constexpr float kCaptionHeight = 30.0f;
// The icon slot sits under the main menu's left column (its last button ends 410 below the top).
constexpr engine::Vector2 kIconSlot{170.0f, 176.0f};
constexpr float kIconSlotTop = -430.0f;
// A native slot is wide, and short enough to stay under the medium rectangle's area.
constexpr engine::Vector2 kNativeSlot{380.0f, 200.0f};
static_assert(kMargin + kNativeSlot.y < kMediumRectangleBottom);

}  // namespace

void BuildPromotions() {
    if (UTM::UTM_Handler::instance.ptr()) return;
    GameObject& object = GameObject::Create("UTM");
    object.AddComponent<UTM::UTM_Class>();
    object.AddComponent<UTM::UTM_Handler>();
    GameObject::Create(std::string(UTM::UTM_Handler::kInterstitialObject), &object.transform())
        .SetActive(false);
}

GameObject& PromotionSlot(GameObject& parent, const Place& place, UTM::UTM_Type type,
                          UTM::Screen_Name screen) {
    GameObject& frame = Panel("Promotion", parent, place, kPanelEdge);
    Label(frame, "Caption", {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 4.0f}, {place.size.x, kCaptionHeight}},
          "MORE GAMES", kBodySize, kSoftText);
    GameObject& picture =
        Node("Picture", frame,
             {{0.5f, 1.0f},
              {0.5f, 1.0f},
              {0.0f, -kFrameInset},
              {place.size.x - 2.0f * kFrameInset, place.size.y - 2.0f * kFrameInset - kCaptionHeight}});
    // The slot sets the tap's action itself: the button starts with none.
    MakeButton(picture, kText, {});
    // Until a promotion arrives the slot shows our own "more games" picture and opens the default page.
    engine::Image& image = *picture.GetComponent<engine::Image>();
    image.preserveAspect = true;
    image.sprite.name = "icon_more_games";
    auto& slot = picture.AddComponent<UTM::CrossPromitionAD>();
    slot.type = type;
    slot.screenName = screen;
    slot.defaultURL = engine::Services::Get<engine::Settings>().GetString(WebLinks::kDeveloperPage);
    return frame;
}

void MainMenuPromotion(GameObject& parent, MainManager& manager) {
    GameObject& frame = PromotionSlot(parent, TopLeft(kMargin + 45.0f, kIconSlotTop, kIconSlot),
                                      UTM::UTM_Type::icon, UTM::Screen_Name::MainMenu);
    manager.utm = frame.transform().Find("Picture")->gameObject().GetComponent<UTM::CrossPromitionAD>();
}

void ResultScreenPromotion(GameObject& layer, UTM::Screen_Name screen) {
    PromotionSlot(layer, {{1.0f, 0.0f}, {1.0f, 0.0f}, {-kMargin, kMargin}, kNativeSlot},
                  UTM::UTM_Type::native, screen);
}

}  // namespace content
