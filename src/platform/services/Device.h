#pragma once
// Device services (tilt, vibration, network reachability, memory size, browser, toasts, quit) with a
// desktop implementation whose readings are plain fields, so tests and the desktop front end set them.
// Main thread only.

#include <sys/types.h>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Device final {
public:
    enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };
    enum class Platform { Android, Desktop };

    /// Accelerometer reading in g along the device axes; {0, 0, -1} is lying flat, face up.
    struct Acceleration {
        float x, y, z;
    };

    /// Values for sleepTimeout.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    Device() = default;
    /// Reaps browser launchers that have already finished (never waits for one).
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// Buzzes the device; on desktop counts the call in vibrateCount and logs it.
    void Vibrate();

    /// Total RAM in kB from the "MemTotal:" line of memInfoPath; nullopt when the file cannot be read
    /// (see ReadMemInfo) or the line is absent, malformed or its number does not fit.
    std::optional<long> ReadMemTotalKb() const;
    /// The text of memInfoPath; nullopt when it is missing, or not a regular file, larger than 64 kB
    /// or unreadable (each logged once, naming the file and why).
    std::optional<std::string> ReadMemInfo() const;

    /// Opens `url` in the browser or store. Only http://, https:// and market:// URLs without spaces or
    /// control characters are accepted; anything else is refused with a logged error and returns false.
    /// Accepted URLs are recorded in openedUrls; when launchBrowser is set, xdg-open is started with the
    /// URL as its own argument (no shell is involved, so the URL cannot run commands).
    bool OpenURL(std::string_view url);

    /// Shows a short message; the front end draws lastToast for a while after lastToastTime.
    void ShowToast(std::string text);

    /// Asks the application to close at the end of the frame.
    void Quit() { quitRequested = true; }

    Acceleration acceleration{0.0f, 0.0f, -1.0f};
    Reachability reachability = Reachability::ViaLocalArea;
    std::filesystem::path memInfoPath = "/proc/meminfo";
    int sleepTimeout = kSystemSetting;  // kNeverSleep, kSystemSetting, or seconds; only stored here
    bool launchBrowser = false;         // desktop builds for players set this; tests leave it off
    std::vector<std::string> openedUrls;
    int vibrateCount = 0;
    std::string lastToast;
    std::chrono::steady_clock::time_point lastToastTime{};
    bool quitRequested = false;

    std::string identifier = "com.ridgerider.game";
    std::string productName = "RidgeRider";
    std::string version = RIDGERIDER_VERSION;
    Platform platform = Platform::Desktop;

private:
    /// Collects launchers that have exited so they do not linger as zombies.
    void ReapLaunchers();

    std::vector<pid_t> launchers_;
    mutable std::string memInfoProblem_;  // the last file and reason logged: a repeated read stays quiet
};

}  // namespace engine
