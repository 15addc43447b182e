#pragma once
// The game's own banner: a picture cycling through an authored list of the maker's other games; a tap
// opens the store page of the game shown.

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Sprite.h"

namespace engine {
class Image;
}

enum class AdSwitchingType { continuousDelay = 0, variableDelay = 1 };

class InHouseAds final : public engine::Behaviour {
public:
    /// Seconds each later picture stays in the variable pattern.
    static constexpr float kLaterPictureSeconds = 3.0f;

    /// Starts cycling (two names or more): the variable pattern needs more than four names.
    void OnEnable() override;
    /// The banner's tap: opens the store page of the game shown, followed by apkVersion.
    void BannerAd();

    /// Seconds each picture stays (real time).
    float adsDelay = 2.0f;
    /// Appended to every store link.
    std::string apkVersion;
    engine::Ref<engine::Image> adImage;
    AdSwitchingType switchType = AdSwitchingType::continuousDelay;
    std::vector<engine::Sprite> adSprites;
    /// The promoted games' package names, in adSprites' order.
    std::vector<std::string> pakageNames;
    /// Index of the picture shown; -1 right after a wrap.
    int currentAdNumber = 0;
    /// Index of the last picture once cycling runs.
    int adsLength = 0;

private:
    engine::Routine ContinuousDelay();
    engine::Routine VariableDelay();
    void Show(int index);
};
