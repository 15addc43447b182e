#pragma once
// Cross-promotion: the maker's promotion server lists the other games to promote; UTM_Class fetches
// that list once per run (five retries a second apart) and hands it to UTM_Handler, which downloads
// the pictures one at a time into per-type lists the promotion slots (CrossPromitionAD) show.
//
// The server's address and the three accounts' bearer tokens are settings (cross_promotion.*); a
// missing or malformed token means no request, with one logged reason, and a token never reaches
// the log.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Sprite.h"
#include "core/Statics.h"

namespace UTM {

enum class UTM_Type {
    icon = 0,
    smartBanner = 1,
    native = 2,
    interstitial = 3,
    videoNative = 4,
    videoFullScreen = 5
};

enum class Screen_Name {
    MainMenu = 0,
    ModeSelection = 1,
    SubModeSelection = 2,
    LevelSelection = 3,
    CompletePanel = 4,
    FailPanel = 5,
    QuitPanel = 6,
    PausePanel = 7,
    SettingPanel = 8,
    Store = 9,
    PlayerProfile = 10,
    LoadingScreen = 11,
    Garage = 12,
    DailyTask = 13,
};

enum class User_Account { Harrowin = 0, Quellix = 1, Vandrel = 2 };

enum class DebugType { Log = 0, LogError = 1, logWarning = 2 };

/// The server type string's type: "icon", "smartbanner", "native", "interstitial", "native_video",
/// "video"; anything else is an icon.
UTM_Type TypeFromString(std::string_view type);
/// The type's own name ("icon", "smartBanner", ...), as the analytics events spell it.
std::string_view TypeName(UTM_Type type);
/// The screen's own name ("MainMenu", ...), as the server's screen lists spell it.
std::string_view ScreenName(Screen_Name screen);

/// One promotion as the server sends it.
struct Variables {
    int priority = 0;
    std::string title;
    std::string file;  // picture URL
    std::string link;  // store link, package name or store id
    std::string type;
    std::vector<std::string> screen;
    int duration = 0;  // seconds on screen
};

/// A promotion whose picture has arrived.
struct ImageData : Variables {
    engine::Sprite sprite;
    UTM_Type typeOf = UTM_Type::icon;
};

struct UTM_Obj_Class {
    std::vector<Variables> UTM_Data;
};

/// The server's answer read as a promotion list. Throws std::runtime_error (naming the fault, never
/// quoting the text) when it is not JSON, too deep, or a member has the wrong type; missing members
/// keep their defaults.
UTM_Obj_Class ReadPromotionList(std::string_view text);

class UTM_Class final : public engine::Behaviour {
public:
    static constexpr std::string_view kServerKey = "cross_promotion.server";
    /// The ad list endpoint under the server address.
    static constexpr std::string_view kAdListPath = "/api/getAds";
    static constexpr int kMaxRetries = 5;

    /// Waits a second, checks the gates and starts the fetch (once per run).
    void Start() override;
    /// Stops a running fetch.
    void OnDisable() override;

    /// "Bearer <token>" for `account` from the settings, or nullopt with the reason in `reason`
    /// (unset, or not a digit, a vertical bar and 40 letters and digits).
    static std::optional<std::string> BearerFor(User_Account account, std::string* reason);
    /// The settings key of the account's token; empty for a value outside the three.
    static std::string_view TokenKey(User_Account account);

    User_Account userAccount = User_Account::Harrowin;
    /// Seconds of game time waited before the first request and between retries.
    float delayOneSecond = 1.0f;
    /// Enables the "UTM Log: " debug lines.
    bool debugLog = false;
    /// The running fetch routine; 0 when none.
    engine::RoutineId refrence_FetchingUTMDataFromServer = 0;

    /// The list has been asked for in this run.
    static inline engine::Static<bool> fetchedThisRun{false};

private:
    engine::Routine Begin();
    engine::Routine FetchingUTMDataFromServer();
};

}  // namespace UTM
