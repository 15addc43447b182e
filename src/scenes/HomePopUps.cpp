/*
 * Builds four hidden message boxes over one shared backdrop and the handler that owns the
 * references to them. Each box gets its own canvas, registered in the handler's slot for its
 * index, and is then filled by one common routine that lays out the text and the answers. The
 * answers call back into the handler, the main manager or the rating script through Refs, so a
 * press after the target is gone does nothing.
 */
#include "scenes/HomePopUps.h"

#include <functional>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "home/MainManager.h"
#include "home/PopUpHandler.h"
#include "home/RateUsScript.h"
#include "scenes/HomeKit.h"
#include "ui/FocusScope.h"

namespace content {

using namespace ui;
using namespace home;
using engine::GameObject;

namespace {

constexpr engine::Vector2 kBoxSize{620.0f, 360.0f};
constexpr float kButtonHeight = 72.0f;
constexpr float kButtonGap = 24.0f;

// One button of the row: `name` becomes its object's name, `caption` the text on it. Both are
// plain pointers, so pass literals or text that outlives the building of the pop-up.
struct Answer {
    const char* name;
    const char* caption;
    std::function<void()> onClick;
    engine::Color colour;
};

/// A pop-up canvas: a box left of the medium rectangle with a title, a message and its answers in a
/// row along the bottom; Esc and B press the answer `back` names. Returns the message text.
engine::Text& PopUp(engine::Canvas& canvas, const char* title, std::string message,
                    const std::vector<Answer>& answers, size_t back) {
    GameObject& layer = canvas.gameObject();
    layer.AddComponent<Overlay>();
    GameObject& box = Panel("Box", layer, Centre({kClearOfBanner, 40.0f}, kBoxSize));
    Label(box, "Title", Top(0.0f, -kMargin, {kBoxSize.x - 2.0f * kMargin, 56.0f}), title, kTitleSize,
          kAccent);
    engine::Text& text = Label(box, "Message", Top(0.0f, -92.0f, {kBoxSize.x - 2.0f * kMargin, 140.0f}),
                               std::move(message), kCaptionSize, kText);
    const float count = static_cast<float>(answers.size());
    // The buttons share what the margins and gaps leave: two answers split 620 - 2 * kMargin - 24,
    // three split 620 - 2 * kMargin - 48. `answers` must not be empty, since its size is the
    // divisor.
    const float width = (kBoxSize.x - 2.0f * kMargin - (count - 1.0f) * kButtonGap) / count;
    std::vector<engine::Button*> buttons;
    for (size_t i = 0; i < answers.size(); ++i) {
        const Answer& a = answers[i];
        // Offset of the button's centre from the middle of the box. With three answers the second
        // lands on 0; with two they sit at equal distances either side of it.
        const float x =
            -kBoxSize.x * 0.5f + kMargin + width * 0.5f + static_cast<float>(i) * (width + kButtonGap);
        buttons.push_back(&MenuButton(box, a.name,
                                      {{0.5f, 0.0f}, {0.5f, 0.0f}, {x, kMargin}, {width, kButtonHeight}},
                                      a.caption, a.onClick, a.colour));
    }
    // `back` indexes the finished row, so it must be below the number of answers, and the menu can
    // only be made after the loop.
    engine::MakeMenu(layer, buttons[back], buttons[back]);
    canvas.SetEnabled(false);
    return text;
}

}  // namespace

void BuildPopUps(GameObject& root, MainManager& manager) {
    auto& handler = GameObject::Create("PopUpHandler", &root.transform()).AddComponent<PopUpHandler>();
    const engine::Ref<PopUpHandler> pops(&handler);
    const engine::Ref<MainManager> home(&manager);
    const auto close = On(pops, [](PopUpHandler& p) { p.ClosePanel(); });

    engine::Canvas& parent = HomeCanvas("PopUpBackdrop", root, static_cast<int>(HomeOrder::PopUp));
    OverlayLayer(parent);
    parent.SetEnabled(false);
    handler.parentCanvas = &parent;

    // One above the backdrop, so 9 against its 8, and still under the chest screen at 10. The
    // boxes all share this order, so it doesn't rank them against each other.
    const int order = static_cast<int>(HomeOrder::PopUp) + 1;
    // Creates the canvas and files it under `index` in one step, so the slot and the box can't
    // drift apart.
    const auto canvas = [&](PopUpHandler::PopUpIndex index, const char* name) -> engine::Canvas& {
        engine::Canvas& c = HomeCanvas(name, root, order);
        handler.popUpObject[static_cast<size_t>(index)] = &c;
        return c;
    };

    // The message box: closing it may bring the settings' medium banner back.
    handler.acknowledgementText =
        &PopUp(canvas(PopUpHandler::PopUpIndex::AcknowledgementPanel, "AcknowledgementPanel"), "NOTICE", "",
               {{"Ok", "OK",
                 [pops, home] {
                     if (pops) pops->ClosePanel();
                     if (home) home->ShowMediumBannerFromCloseAckPanel();
                 },
                 kGo}},
               0);

    // The event is reported for both answers, but only "quitno" closes the box here. `answer` is a
    // view kept inside the handler, so it must point at text that lives as long as the button, as
    // the literals below do.
    const auto quitAnswer = [home, pops](std::string_view answer) {
        return [home, pops, answer] {
            if (home) home->EventClicks(answer);
            if (answer == "quitno") {
                if (pops) pops->ClosePanel();
                if (home) home->CloseQuitPanelActions();
            }
        };
    };
    PopUp(canvas(PopUpHandler::PopUpIndex::QuitPanel, "QuitPanel"), "LEAVING ALREADY?",
          "The hills will be waiting. Rate the game before you go?",
          {{"Rate", "RATE", On(home, [](MainManager& m) { m.EventClicks("rate"); }), kAccent},
           {"No", "NO", quitAnswer("quitno"), kMenuButton},
           {"Yes", "YES", quitAnswer("quityes"), kStop}},
          1);

    // Made ahead of its PopUp call because the script sits on this canvas's object and the store
    // button needs a Ref to it.
    engine::Canvas& moreGames = canvas(PopUpHandler::PopUpIndex::MoreGames, "MoreGamesPanel");
    auto& rate = moreGames.gameObject().AddComponent<RateUsScript>();
    const engine::Ref<RateUsScript> rateRef(&rate);
    PopUp(moreGames, "MORE GAMES", "More rides from the same garage are waiting in the store.",
          {{"Close", "CLOSE", close, kMenuButton},
           {"Store", "VISIT STORE", On(rateRef, [](RateUsScript& r) { r.RateUs(); }), kGo}},
          0);

    PopUp(canvas(PopUpHandler::PopUpIndex::Rtf, "RtfPanel"), "CARD GAME",
          "Turn the cards and win coins, gems and chests.",
          {{"Close", "CLOSE", close, kMenuButton},
           {"Play", "PLAY", On(pops, [](PopUpHandler& p) { p.StartRtf(); }), kGo}},
          0);
}

}  // namespace content
