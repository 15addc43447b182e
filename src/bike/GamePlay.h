#pragma once
// The in-race HUD controller: takes the on-screen control buttons (accelerate, brake, rotate back,
// rotate forward, missile) and holds them as flags the bike reads, lays the controls out for left- or
// right-handed play, runs the first-race hints, and handles the pause menu (pause, resume, restart,
// level selection, home). One per gameplay scene, registered in `ins` when created.

#include <array>
#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Routine.h"
#include "core/Statics.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

class GamePlay final : public engine::Behaviour {
public:
    // Delayed calls and routines by name.
    static constexpr std::string_view kSecondMissile = "SecondMissile";
    static constexpr std::string_view kMissileAnimationDelay = "MissileAnimationDelay";
    static constexpr std::string_view kPAD = "PAD";
    static constexpr std::string_view kResumeBannerCheck = "ResumeBannerCheck";
    static constexpr std::string_view kEnablePause = "EnablePause";
    static constexpr std::string_view kLoadHome = "loadHome";
    static constexpr std::string_view kControlsactive = "controlsactive";
    static constexpr std::string_view kStartBanners = "StartBanners";

    /// Seconds (scaled) from the pause press to the time stop, while the pause panel comes up.
    static constexpr float kPauseStopDelay = 0.25f;
    /// Seconds after a resume before the pause button works again.
    static constexpr float kPauseCooldown = 1.5f;
    /// Seconds after a resume before a medium banner left on screen gives way to the top banner.
    static constexpr float kResumeBannerCheckDelay = 1.0f;
    /// Seconds between the two missiles of one press from level kDoubleMissileLevel on.
    static constexpr float kSecondMissileDelay = 0.2f;
    static constexpr int kDoubleMissileLevel = 10;
    /// Seconds before a missile button with no missile left greys out.
    static constexpr float kMissileButtonFade = 1.0f;
    /// Seconds from the home press to the scene request.
    static constexpr float kHomeDelay = 1.0f;
    /// Seconds after the start before the controls' animators run (and the accelerate hint).
    static constexpr float kControlsActiveDelay = 1.5f;
    /// Seconds after the start before the medium banner gives way to the small one.
    static constexpr float kStartBannerDelay = 0.5f;

    // --- Control buttons (true on press, false on release) ---
    /// Accelerate; the first touch of a race frees the bike and ends the accelerate hint.
    void speedF(bool value);
    void speedR(bool value);
    void Left_bikebtn(bool value);
    void right_bikebtn(bool value);
    /// Fires a missile when one is in hand and the race has started.
    void MissileShoot();

    // --- Menu buttons ---
    /// "Pause", "Resume", "Restart", "levelselection", "HUD2back", "HUD2back_tutorial",
    /// "HUD2back_tutorialbtns"; any other name does nothing.
    void buttonsArgs(std::string_view btnName);
    /// Leave for the home scene (after kHomeDelay s).
    void YesHome();
    /// Closes the home confirmation.
    void NoHome();
    /// Opens `url` when the device has a network connection; failures are logged.
    void GameLink(const std::string& url);

    // --- For other components ---
    /// Enables the canvas on `x` and shows its child 0 (Off: disables and hides).
    static void TurnCanvasOn(engine::GameObject& x);
    static void TurnCanvasOff(engine::GameObject& x);
    /// Respawn at the last checkpoint; the bike stops driving by itself.
    void ReloadLevel();
    /// Writes MissileCount into both missile labels.
    void ShowMissileCount();

    // --- Delayed calls by name ---
    /// The time stop of a pause.
    void PAD();
    void loadHome();
    void controlsactive();
    void SecondMissile();
    void MissileAnimationDelay();
    void EnablePause();
    void ResumeBannerCheck();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The scene's HUD.
    static inline engine::Static<engine::Ref<GamePlay>> ins;
    /// Missiles in hand; kept across levels of one scene.
    static inline engine::Static<int> MissileCount{0};

    // --- State ---
    bool isForward = false;
    bool isBrake = false;
    bool isLeft = false;
    bool isRight = false;
    /// Accelerate was pressed in this race (the camera zooms out).
    bool isRacePressed = false;
    bool canPauseGameplay = true;
    /// Pauses in this scene.
    int pauseCount = 0;

    // --- Scene references ---
    /// The two control layouts: thumbs on the right (default) and mirrored.
    engine::Ref<engine::GameObject> ControlRight;
    engine::Ref<engine::GameObject> ControlLeft;
    /// Brake buttons of the right and left layouts, shown only in Challenge.
    std::array<engine::Ref<engine::GameObject>, 2> BreakBtn;
    /// Missile buttons of the two layouts; children 0 and 1 are their active-state parts.
    engine::Ref<engine::GameObject> MissileBtn;
    engine::Ref<engine::GameObject> MissileBtn2;
    engine::Ref<engine::Text> MissileText;
    engine::Ref<engine::Text> MissileText2;
    engine::Ref<engine::Text> BoostText;
    engine::Ref<engine::Text> BoostText2;
    /// 0 accelerate hint, 1 missile button pulse, 2 boost button pulse.
    std::array<engine::Ref<engine::Animation>, 3> hudAnimation;
    /// Objects whose animators run once the controls are active.
    std::array<engine::Ref<engine::GameObject>, 2> hudControls;
    /// Shown at the start.
    std::array<engine::Ref<engine::GameObject>, 2> bikeIcons;
    /// HUD groups; children 2 and 3 of hUD2 are the tilt and button control sets.
    engine::Ref<engine::GameObject> hUD;
    engine::Ref<engine::GameObject> hUD2;
    engine::Ref<engine::GameObject> HudCanvas;
    /// Opponent distance read-outs (ahead, behind) and their numbers.
    engine::Ref<engine::GameObject> DistText1;
    engine::Ref<engine::GameObject> DistText2;
    engine::Ref<engine::Text> Distance;
    engine::Ref<engine::Text> Distance2;
    /// Featured-event task panels; child 1 of CrushingHUD holds its counter text.
    engine::Ref<engine::GameObject> LevelsHUD;
    engine::Ref<engine::GameObject> FlipHUD;
    engine::Ref<engine::GameObject> CrushingHUD;

private:
    /// After kStartBannerDelay s the medium banner placeholder gives way to the small one.
    engine::Routine StartBanners();
    void Pause();
    void Resume();
    void Restart();
    void LevelSelection();
    void HudBack();
    /// Audio back on after a pause (unless the music setting is off).
    void ResumeAudio();
    void ShowLoadingCover();
    /// Fires one missile with its sound.
    void FireMissile();
    void SetMissileButtonPart(int child, bool active);
};
