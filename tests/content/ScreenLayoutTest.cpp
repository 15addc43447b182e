// Every screen a race can show, walked as the player sees it: no visible control or text lies off
// the 1280×720 screen, overlaps another of the same screen (a panel marked as an overlay covers
// what is under it), or lies under the medium rectangle while the banner shows. The ads run over
// simulated networks whose full-screen ads end at once, so the banners come and go as the game
// asks and no full-screen ad hides the screen under test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "animation/Animator.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/Services.h"
#include "race/RaceScene.h"
#include "scenes/UiKit.h"
#include "sdk/AdNetworks.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/Selectable.h"
#include "ui/Text.h"

namespace {

using engine::GameObject;
using engine::Rect;

constexpr float kScreenWidth = 1280.0f;
constexpr float kScreenHeight = 720.0f;
// The ad networks' banners are theirs, not the screen's: their canvas is left out.
constexpr const char* kAdCanvas = "AdPlaceholders";

// Real seconds for an interstitial the screen asked for to come and go: its 4 s count-down, then
// the show (a tenth of a second here), after which the banners come back.
constexpr double kInterstitialSeconds = 4.5;

/// A visible control or text: its path for the report, its rect, and the overlay it belongs to.
struct Element {
    std::string path;
    Rect rect;
    const GameObject* object;
    const GameObject* overlay;  // innermost Overlay ancestor, nullptr for none
};

/// What a walk of the screen finds, in draw order: the elements and the overlays over them.
struct Screen {
    std::vector<Element> elements;
    std::vector<std::pair<size_t, const GameObject*>> overlays;  // drawn after `first` elements
};

std::string Describe(const Element& e) {
    return "'" + e.path + "' [x " + std::to_string(static_cast<int>(e.rect.x)) + ", y " +
           std::to_string(static_cast<int>(e.rect.y)) + ", " +
           std::to_string(static_cast<int>(e.rect.width)) + "×" +
           std::to_string(static_cast<int>(e.rect.height)) + "]";
}

bool Visible(const GameObject& object) {
    if (const auto* control = object.GetComponent<engine::Selectable>(); control && control->enabled())
        return true;
    const auto* text = object.GetComponent<engine::Text>();
    return text && text->enabled() && !text->text.empty() && text->color.a > 0.0f;
}

void Collect(const GameObject& object, const std::string& path, const GameObject* overlay, Screen& out) {
    if (!object.activeInHierarchy()) return;
    if (object.GetComponent<content::ui::Overlay>()) {
        overlay = &object;
        out.overlays.emplace_back(out.elements.size(), &object);
    }
    if (Visible(object)) {
        const Rect r = engine::RectTransform::WorldRectOf(object);
        if (r.width > 0.5f && r.height > 0.5f)
            out.elements.push_back({path, r, &object, overlay});  // not scaled away
    }
    const engine::Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i).gameObject();
        Collect(child, path + "/" + child.name, overlay, out);
    }
}

Screen Walk() {
    Screen out;
    for (const engine::Canvas* canvas : engine::Canvas::RootCanvasesInDrawOrder()) {
        const GameObject& root = canvas->gameObject();
        if (root.name != kAdCanvas) Collect(root, root.name, nullptr, out);
    }
    return out;
}

bool Overlaps(const Rect& a, const Rect& b) {
    constexpr float kTouch = 0.5f;  // rects that only share an edge do not clash
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > kTouch &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > kTouch;
}

bool IsAncestor(const GameObject& ancestor, const GameObject& object) {
    for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

/// The elements the player can see and reach: those no overlay drawn later covers.
std::vector<Element> Uncovered(const Screen& screen) {
    std::vector<Element> out;
    for (size_t i = 0; i < screen.elements.size(); ++i) {
        const Element& e = screen.elements[i];
        const bool covered = std::any_of(screen.overlays.begin(), screen.overlays.end(), [&](const auto& o) {
            return o.first > i && !IsAncestor(*o.second, *e.object) &&
                   Contains(engine::RectTransform::WorldRectOf(*o.second), e.rect);
        });
        if (!covered) out.push_back(e);
    }
    return out;
}

bool MediumRectangleShows() {
    if (!engine::Services::Has<engine::AdNetworks>()) return false;
    const auto banners = engine::Services::Get<engine::AdNetworks>().Screen().banners;
    return std::any_of(banners.begin(), banners.end(),
                       [](const auto& b) { return b.size == engine::AdSize::MediumRectangle(); });
}

/// Every clash on the screen as it is now, one line each.
std::vector<std::string> LayoutProblems() {
    const std::vector<Element> elements = Uncovered(Walk());
    const Rect banner{content::ui::kMediumRectangleLeft, content::ui::kMediumRectangleBottom,
                      kScreenWidth - content::ui::kMediumRectangleLeft,
                      kScreenHeight - content::ui::kMediumRectangleBottom};
    const bool bannerShows = MediumRectangleShows();
    std::vector<std::string> problems;
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& a = elements[i];
        const Rect& r = a.rect;
        if (r.x < 0.0f || r.y < 0.0f || r.x + r.width > kScreenWidth || r.y + r.height > kScreenHeight)
            problems.push_back(Describe(a) + " lies outside the screen");
        if (bannerShows && Overlaps(r, banner))
            problems.push_back(Describe(a) + " lies under the medium rectangle");
        for (size_t j = i + 1; j < elements.size(); ++j) {
            const Element& b = elements[j];
            if (a.overlay != b.overlay || IsAncestor(*a.object, *b.object) ||
                IsAncestor(*b.object, *a.object))
                continue;
            if (Overlaps(a.rect, b.rect)) problems.push_back(Describe(a) + " overlaps " + Describe(b));
        }
    }
    return problems;
}

class ScreenLayoutTest : public race_test::RaceSceneTest {
protected:
    /// The race of `mode` at `level` under way, with the ads running.
    void Race(int mode, int level, int flipControls = 0) {
        PrefKeys::flipControls.Set(flipControls);
        Open(mode, level, mode == GameModes::kMultiplayer ? 5 : 3);
        engine::SimulatedAdConfig ads;
        ads.completeSeconds = 0.1;  // a full-screen ad the screen asks for is gone at once
        BuildAds(ads);
    }

    void Finish() {
        LevelManager::instance->Comp = true;
        Checkpoint::ResetLastPoint();
        race->LevelCompleted();
    }

    void ExpectClearLayout(const std::string& screen) {
        const std::vector<std::string> problems = LayoutProblems();
        std::string report;
        for (const std::string& p : problems) report += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << screen << ":" << report;
    }
};

class EveryScreen;

struct ScreenCase {
    const char* name;
    int mode, level, flipControls;
    std::function<void(EveryScreen&)> show;
    /// The screen shows the medium rectangle: the check is only as strong as that is true.
    bool withMediumRectangle = false;
    /// The race released from its count-down before `show` (else `show` sees the scene just loaded).
    bool released = true;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryScreen : public ScreenLayoutTest, public testing::WithParamInterface<ScreenCase> {
public:
    void Show() { GetParam().show(*this); }
    using ScreenLayoutTest::Finish;
    using ScreenLayoutTest::Frames;
    using ScreenLayoutTest::Seconds;
    GameplayManager* Game() { return race; }
};

TEST_P(EveryScreen, KeepsEveryControlAndTextOnScreenApartAndClearOfTheBanner) {
    const ScreenCase& c = GetParam();
    if (c.released)
        Race(c.mode, c.level, c.flipControls);
    else
        Load(c.mode, c.level);
    Show();
    EXPECT_EQ(MediumRectangleShows(), c.withMediumRectangle);
    ExpectClearLayout(c.name);
}

void Hud(EveryScreen&) {}

void Banners(EveryScreen& test) {
    LevelManager& board = *LevelManager::instance.get();
    board.VoiceOverText->text = "BOOST!";
    board.MainNotificationPopUP();
    board.CPText->SetTrigger("CP");
    board.FlipTextPopUp(2);
    test.Seconds(0.5);  // every banner grown in
}

void Pause(EveryScreen&) {
    GamePlay::ins->buttonsArgs("Pause");
}

/// The second pause of a race, which asks for no interstitial, so the medium rectangle stays up
/// (the first one's interstitial lands after Resume).
void PauseAgain(EveryScreen& test) {
    Pause(test);
    GamePlay::ins->buttonsArgs("Resume");
    test.Seconds(kInterstitialSeconds + GamePlay::kPauseCooldown);
    Pause(test);
}

void HomeConfirm(EveryScreen& test) {
    PauseAgain(test);
    test.Game()->pausePanel->transform().Find("HomeConfirm")->gameObject().SetActive(true);
}

void PauseCoinsPaid(EveryScreen& test) {
    PauseAgain(test);
    LevelManager::instance->PauseReward();  // the acknowledgement pop-up over the pause menu
}

void Revive(EveryScreen& test) {
    GameplayManager::LivesLeft = 1;  // the last life: the crash offers the revive
    test.Game()->CheckIfFailed();
}

void CountDown(EveryScreen& test) {
    for (int frame = 0; frame < 180 && !test.Game()->countDown->activeInHierarchy(); ++frame) test.Frames(1);
    ASSERT_TRUE(test.Game()->countDown->activeInHierarchy());
    test.Seconds(0.5);
}

void Complete(EveryScreen& test) {
    test.Finish();
    test.Seconds(kInterstitialSeconds);  // counted up, the entry animation over, Next showing
}

void Failed(EveryScreen& test) {
    test.Game()->LevelFailed();
    test.Seconds(kInterstitialSeconds);
}

void LineUpResults(EveryScreen& test) {
    test.Finish();
    test.Seconds(3.5);  // the cup first, then the results
}

void LineUpCup(EveryScreen& test) {
    test.Finish();
    test.Seconds(0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Race, EveryScreen,
    testing::Values(ScreenCase{"HudRightHanded", GameModes::kCampaign, 1, 0, Hud},
                    ScreenCase{"HudLeftHanded", GameModes::kCampaign, 1, 1, Hud},
                    ScreenCase{"HudWithMissilesAndBoost", GameModes::kMultiplayer, 36, 0, Hud},
                    ScreenCase{"CountDown", GameModes::kPvp, 1, 0, CountDown, false, false},
                    ScreenCase{"Banners", GameModes::kCampaign, 1, 0, Banners},
                    ScreenCase{"FirstPause", GameModes::kCampaign, 1, 0, Pause},
                    ScreenCase{"SecondPause", GameModes::kCampaign, 1, 0, PauseAgain, true},
                    ScreenCase{"HomeConfirm", GameModes::kCampaign, 1, 0, HomeConfirm, true},
                    ScreenCase{"Acknowledgement", GameModes::kCampaign, 1, 0, PauseCoinsPaid},
                    ScreenCase{"Revive", GameModes::kCampaign, 1, 0, Revive},
                    ScreenCase{"Complete", GameModes::kCampaign, 1, 0, Complete, true},
                    ScreenCase{"Failed", GameModes::kCampaign, 1, 0, Failed},
                    ScreenCase{"PvpResult", GameModes::kPvp, 1, 0, Complete, true},
                    ScreenCase{"LineUpCup", GameModes::kMultiplayer, 36, 0, LineUpCup},
                    ScreenCase{"LineUpResults", GameModes::kMultiplayer, 36, 0, LineUpResults}),
    [](const testing::TestParamInfo<ScreenCase>& param) { return std::string(param.param.name); });

TEST_F(EveryScreen, APopUpTakesThePressesMeantForTheButtonsBehindIt) {
    Race(GameModes::kCampaign, 1);
    PauseCoinsPaid(*this);
    ASSERT_TRUE(race->acknowledgementPanel->enabled());
    for (engine::Button* behind : race->pausePanel->gameObject().GetComponentsInChildren<engine::Button>()) {
        SCOPED_TRACE(behind->gameObject().name);
        EXPECT_NE(engine::Canvas::ButtonAt(engine::RectTransform::WorldRectOf(behind->gameObject()).center()),
                  behind);
    }
    const engine::Transform* close = race->acknowledgementPanel->transform().Find("Box/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(engine::Canvas::ButtonAt(engine::RectTransform::WorldRectOf(close->gameObject()).center()),
              close->gameObject().GetComponent<engine::Button>());
}

}  // namespace
