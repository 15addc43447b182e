#pragma once
// One promotion slot: shows, in turn, the promotions of its type meant for its screen, each for its
// own duration, and opens the promoted game's store page with a campaign referrer when tapped. With
// nothing to show it keeps its authored picture and opens its default link.

#include <string>
#include <string_view>

#include "ads/UTM_Handler.h"
#include "core/Component.h"
#include "core/Statics.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace UTM {

class CrossPromitionAD final : public engine::Behaviour {
public:
    /// Name the default link is opened under.
    static constexpr std::string_view kDefaultName = "Default";

    void OnEnable() override;
    /// Counts the rotation down in unscaled time.
    void LateUpdate() override;

    /// Shows the next promotion of the slot's type.
    void CalculateNextUTM();
    /// Shows the next fitting entry of `utmType`'s list from `adIndex`, which is moved past it.
    void Calculattions(UTM_Type utmType, int& adIndex);
    /// The tap: opens `url` as a store link with the referrer naming the slot and `UTMname`.
    void ButtonClickOpenURL(const std::string& url, const std::string& UTMname);

    UTM_Type type = UTM_Type::icon;
    Screen_Name screenName = Screen_Name::MainMenu;
    /// Opened when no promotion fits.
    std::string defaultURL;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> button;

    int iconShowingIndex = 0;
    int iconAdditionIndex = 0;
    int iconIndex = 0;
    static inline engine::Static<int> smartBannerIndex{0};
    static inline engine::Static<int> nativeIndex{0};
    static inline engine::Static<int> interstitialIndex{0};
    static inline engine::Static<int> videoNativeIndex{0};
    static inline engine::Static<int> videoFullScreenIndex{0};

    float defaultTime = 3.0f;
    float calculatingTime = 3.0f;
    bool isImageSwitched = false;

private:
    /// The button's only action becomes opening the default link.
    void ShowDefault();
    int& SharedIndex(UTM_Type utmType);
};

}  // namespace UTM
