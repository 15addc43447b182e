/*
 * Rotates the game's own promotions through one image-and-button slot. Enabling the slot, and
 * later each expiry of its timer, leads to Calculattions, which takes the next entry of the slot
 * type's list that names the current screen, puts its picture and link on the slot and restarts
 * the timer with the entry's duration. The position is passed by reference, so each pick leaves
 * the starting point for the next one. A tap goes through ButtonClickOpenURL, which adds a
 * referrer to the link, opens it and reports the tap.
 */
#include "ads/CrossPromitionAD.h"

#include <algorithm>
#include <cctype>

#include "ads/StoreLinks.h"
#include "core/Services.h"
#include "core/Time.h"
#include "services/Device.h"
#include "services/LinkPolicy.h"
#include "services/Log.h"
#include "ui/Button.h"
#include "ui/Image.h"

namespace UTM {

namespace {

constexpr std::string_view kReferrer = "&referrer=utm_source=";

std::string WithoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

}  // namespace

void CrossPromitionAD::OnEnable() {
    calculatingTime = defaultTime;
    switch (type) {
        case UTM_Type::native:
            nativeIndex = 0;
            break;
        case UTM_Type::smartBanner:
            smartBannerIndex = 0;
            break;
        case UTM_Type::icon:
            // Only the addition is reset for icons; iconIndex keeps its place, so a re-enabled
            // icon slot carries on from there.
            iconAdditionIndex = 0;
            break;
        default:
            break;
    }
    image = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    button = engine::Ref<engine::Button>(GetComponent<engine::Button>());
    // Must follow the two lookups above, as it writes to the image and button at once.
    CalculateNextUTM();
}

void CrossPromitionAD::LateUpdate() {
    // Unscaled time keeps the slot rotating while the game is paused with a time scale of zero.
    calculatingTime -= engine::Time::unscaledDeltaTime();
    if (calculatingTime > 0.0f || isImageSwitched) return;
    isImageSwitched = true;
    CalculateNextUTM();
    isImageSwitched = false;
}

int& CrossPromitionAD::SharedIndex(UTM_Type utmType) {
    switch (utmType) {
        case UTM_Type::smartBanner:
            return smartBannerIndex;
        case UTM_Type::native:
            return nativeIndex;
        case UTM_Type::interstitial:
            return interstitialIndex;
        case UTM_Type::videoNative:
            return videoNativeIndex;
        case UTM_Type::videoFullScreen:
            return videoFullScreenIndex;
        case UTM_Type::icon:
            break;
    }
    // Icons end up here, and so does a value outside the enum, so a valid reference is returned in
    // every case.
    return iconIndex;
}

void CrossPromitionAD::CalculateNextUTM() {
    Calculattions(type, SharedIndex(type));
}

void CrossPromitionAD::ShowDefault() {
    if (engine::Button* tap = button.get()) {
        tap->onClick.RemoveAllListeners();
        tap->onClick.AddListener([this] { ButtonClickOpenURL(defaultURL, std::string(kDefaultName)); });
    }
    // The picture is left as it is. Restarting the timer makes the slot try the list again after
    // defaultTime instead of on every frame.
    calculatingTime = defaultTime;
}

void CrossPromitionAD::Calculattions(UTM_Type utmType, int& adIndex) {
    const ImageList* list = UTM_Handler::GetList(utmType);
    if (!list || list->empty()) {
        ShowDefault();
        return;
    }
    const int size = static_cast<int>(list->size());
    const bool icon = utmType == UTM_Type::icon;
    if (icon) {
        // Icons start from the sum of both counters: with 5 entries, iconIndex 4 and addition 1
        // give 5, which the wrap below turns into 0.
        iconShowingIndex = iconAdditionIndex + iconIndex;
        adIndex = iconShowingIndex;
    }
    // The stored position may equal the size: after the last of 5 entries it is left at 5 and
    // becomes 0 here. It can also be too large if the list has shrunk.
    if (adIndex >= size) adIndex %= size;
    try {
        const std::string_view screen = ScreenName(screenName);
        const auto fits = [&](int index) {
            const auto& screens = (*list)[static_cast<std::size_t>(index)].screen;
            return std::find(screens.begin(), screens.end(), screen) != screens.end();
        };
        int taken = -1;
        // Full-screen types take the entry at the current position without matching its screens.
        if (utmType == UTM_Type::interstitial || utmType == UTM_Type::videoFullScreen) {
            taken = adIndex;
        } else {
            // Each entry is tested at most once, so the search ends even when none fits. With 3
            // entries and a start at 2, the order is 2, 0, 1.
            for (int checked = 0; checked < size; ++checked) {
                if (fits(adIndex)) {
                    taken = adIndex;
                    break;
                }
                // An icon's position is its own index, so it too moves one entry on: moving it by the
                // growing addition would step over entries and miss one that fits.
                if (icon) iconAdditionIndex += 1;
                adIndex += 1;
                if (adIndex >= size) adIndex %= size;
                if (icon) iconShowingIndex = adIndex;
            }
        }
        if (taken < 0) {
            ShowDefault();
            return;
        }
        const ImageData& entry = (*list)[static_cast<std::size_t>(taken)];
        if (engine::Image* picture = image.get()) picture->sprite = entry.sprite;
        if (engine::Button* tap = button.get()) {
            // Old listeners go first, or one tap would also open the entries shown earlier. Link
            // and title are captured by value, so the tap does not depend on the list staying
            // alive.
            tap->onClick.RemoveAllListeners();
            tap->onClick.AddListener(
                [this, link = entry.link, title = entry.title] { ButtonClickOpenURL(link, title); });
        }
        calculatingTime = static_cast<float>(entry.duration);
        adIndex = taken + 1 > size ? 0 : taken + 1;
        if (UTM_Handler* handler = UTM_Handler::instance.ptr()) {
            handler->AnalyticsSent(
                entry.title + "_" + std::string(screen) + "_" + std::string(TypeName(type)), true);
        }
    } catch (const std::exception&) {
        // A slot that cannot rotate keeps what it shows.
    }
}

void CrossPromitionAD::ButtonClickOpenURL(const std::string& url, const std::string& UTMname) {
    try {
        engine::Log::Info("cross-promotion: tapped {}", engine::Excerpt(url, 80));
        const auto& device = engine::Services::Get<engine::Device>();
        const std::string screen(ScreenName(screenName));
        const std::string typeName(TypeName(type));
        std::string link = url;
        // A link starting with "com." in any letter case is taken as an app identifier and becomes
        // a store page address.
        if (engine::AsciiLower(link).starts_with("com."))
            link = StoreLinks::AppDetailsPage(engine::AsciiLower(link));
        // Cuts an existing referrer and everything after it, so the link carries just the one
        // added next.
        if (const std::size_t old = link.find(kReferrer); old != std::string::npos) link.erase(old);
        link += std::string(kReferrer) +
                engine::EncodeQueryValue(
                    WithoutSpaces(device.productName + "_" + typeName + "_" + screen + "_" + UTMname));
        StoreLinks::Open(WithoutSpaces(link), "promotion slot");
        if (UTM_Handler* handler = UTM_Handler::instance.ptr()) {
            // The name has the same title, screen and type order as the one sent when the entry
            // was shown, so taps can be matched to showings.
            handler->AnalyticsSent(UTMname + "_" + screen + "_" + typeName, {{"CTR", "1"}}, true);
        }
    } catch (const std::exception& e) {
        engine::Log::Error("cross-promotion: tap not handled: {}", e.what());
    }
}

}  // namespace UTM
