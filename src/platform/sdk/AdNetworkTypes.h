#pragma once
// The vocabulary the ad networks and the game share: ad kinds, banner sizes and positions, requests,
// errors, rewards, and the second network's result codes. Plain values, no behaviour.

#include <string>
#include <vector>

namespace engine {

/// What kind of ad an object, a load or a show is about.
enum class AdFormat { Banner, MediumRectangle, Interstitial, Rewarded, AppOpen, ConsentForm };

/// Human-readable kind for logs and the on-screen overlay ("interstitial", "rewarded", ...).
const char* AdFormatName(AdFormat format);

/// Screen anchors of a banner view, in the order the primary network numbers them.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

/// Banner size in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;
    bool operator==(const AdSize&) const = default;
    /// The standard 320 × 50 banner.
    static constexpr AdSize Banner() { return {320, 50}; }
    /// The 300 × 250 medium rectangle.
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
};

/// Orientation an app-open ad is laid out for.
enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

/// Targeting sent with a load: the game adds one fixed keyword.
struct AdRequest {
    std::vector<std::string> keywords;
};

/// A load or show failure as the network reports it.
struct AdError {
    int code = 0;
    std::string message;
};

/// What the network says the player earned by watching a rewarded ad.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

/// Outcome of a simulated load: an ad, no ad in stock, or a request error.
enum class LoadOutcome { Filled, NoFill, Error };

// --- The second network's result codes ---
enum class SecondAdInitError { Unknown, InternalError, InvalidArgument };
enum class SecondAdLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class SecondAdShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
/// How a shown placement ended: watched to the end, or closed early.
enum class SecondAdShowCompletion { Completed, Skipped };

}  // namespace engine
