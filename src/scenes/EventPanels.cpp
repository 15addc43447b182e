// The events panel (one card, the featured events) and the featured-event levels: five events in a
// row, played in order, each with its filler, tick, play button and the cover of one not yet open.

#include <string>

#include "home/EventSelectionPanel.h"
#include "home/EventsWork.h"
#include "home/MainManager.h"
#include "scenes/FocusOnShown.h"
#include "scenes/HomeKit.h"
#include "scenes/ModePanels.h"

namespace content::modes {

using namespace ui;
using engine::GameObject;

namespace {

// Cards 208 wide at a spacing of 232 leave gaps of 24; five of them span 4 * 232 + 208 = 1136
// units.
constexpr engine::Vector2 kEventSize{208.0f, 400.0f};
constexpr float kEventSpacing = 232.0f;
// Measured from the canvas's top edge. The centre line below converts it: plus 360 from the centre
// to that edge, minus 200 for half a card, which gives kEventsTop + 160.
constexpr float kEventsTop = home::kContentTop - 24.0f;
// Centre line of the event cards, in the canvas's centre-anchored units.
constexpr float kEventsY = 360.0f + kEventsTop - kEventSize.y * 0.5f;

// Event 2 sits in the middle: 0 gives -464, 2 gives 0 and 4 gives 464. The 2.0 suits a row of
// five; another kEvents would need another middle index.
float EventX(int event) {
    return kEventSpacing * (static_cast<float>(event) - 2.0f);
}

}  // namespace

void BuildEventsPanel(GameObject& root, MainManager& manager) {
    engine::Canvas& canvas = home::MenuCanvas("Events", root);
    GameObject& layer = canvas.gameObject();
    auto& panel = layer.AddComponent<EventSelectionPanel>();
    const engine::Ref<EventSelectionPanel> ref(&panel);

    home::PanelTitle(layer, "EVENTS");
    engine::Button& featured =
        ModeCard(layer, Top(0.0f, home::kContentTop - 8.0f, {440.0f, 440.0f}),
                 {"FEATURED EVENTS", "mode_challenge", "Five special levels, one after another."}, 220.0f,
                 home::On(ref, [](EventSelectionPanel& p) { p.OpenEvent(EventSelectionPanel::kFeatured); }));
    engine::Button& back =
        home::BackButton(layer, home::On(ref, [](EventSelectionPanel& p) { p.BackButtonClick(); }));
    SetMenu(layer, &back, &featured);

    // Built hidden: the canvas is disabled while its object stays active, and the manager gets the
    // pointer to the canvas.
    canvas.SetEnabled(false);
    manager.eventPanel = &canvas;
}

void BuildEventLevelsPanel(GameObject& root, MainManager& manager) {
    engine::Canvas& canvas = home::MenuCanvas("EventLevels", root);
    GameObject& layer = canvas.gameObject();
    auto& events = layer.AddComponent<EventsWork>();
    const engine::Ref<EventsWork> ref(&events);

    home::PanelTitle(layer, "FEATURED EVENTS");
    // One parent per part, each child on its event's card; drawn back to front: the cards, their
    // fillers and ticks, the play buttons, the covers.
    GameObject& cards = Fill("Cards", layer);
    // EventsWork receives these parents rather than the separate children, so each parent needs
    // one child per event, in event order.
    GameObject& fillers = Fill("Fillers", layer);
    GameObject& ticks = Fill("Ticks", layer);
    GameObject& playButtons = Fill("PlayBtns", layer);
    GameObject& covers = Fill("Cover", layer);
    // Collects each play button with its object, in event order, as the choices for focus; its
    // scope is set at the end, because SetMenu returns it.
    auto& nextEventFocus = layer.AddComponent<FocusOnShown>();
    engine::Button* firstPlay = nullptr;
    for (int i = 0; i < EventsWork::kEvents; ++i) {
        const std::string number = std::to_string(i + 1);
        const float x = EventX(i);
        GameObject& card = Panel("Event" + number, cards, Centre({x, kEventsY}, kEventSize), kCardFace);
        Label(card, "Caption", Top(0.0f, -16.0f, {kEventSize.x - 16.0f, 48.0f}), "EVENT " + number,
              kCaptionSize, kText);
        Icon(card, "Art", Top(0.0f, -80.0f, {120.0f, 120.0f}), "icon_trophy", engine::Color::White());
        // Fills the card's lower half with a 12-unit margin: 184 of 208 wide, and from 12 to 188
        // below the centre line, where the card ends at 200.
        Paint(
            Node("Filler" + number, fillers, Centre({x, kEventsY - 100.0f}, {kEventSize.x - 24.0f, 176.0f})),
            kDoneFill, false);
        Icon(ticks, "Tick" + number, Centre({x, kEventsY - 72.0f}, {96.0f, 96.0f}), "icon_check", kText);
        // Captured by value below, so each button keeps its own level: the third card, i = 2,
        // reads EVENT 3 and loads kFirstLevel + 2.
        const int level = EventsWork::kFirstLevel + i;
        engine::Button& play =
            MenuButton(playButtons, "Play" + number, Centre({x, kEventsY - 144.0f}, {168.0f, 72.0f}),
                       "PLAY  ►", home::On(ref, [level](EventsWork& e) { e.LoadLevels(level); }), kGo);
        if (!firstPlay) firstPlay = &play;
        nextEventFocus.choices.push_back({&play.gameObject(), &play});
        // Has the card's own centre and size, and a parent created after the play buttons, so it
        // lies over the whole event.
        GameObject& cover = Node("Cover" + number, covers, Centre({x, kEventsY}, kEventSize));
        Paint(cover, kOutOfReach);
        Icon(cover, "Lock", Centre({0.0f, -60.0f}, {100.0f, 100.0f}), "icon_lock", kSilver);
    }
    events.Fillers = &fillers;
    events.Ticks = &ticks;
    events.PlayBtns = &playButtons;
    events.Cover = &covers;

    engine::Button& back = home::BackButton(layer, home::On(ref, [](EventsWork& e) { e.BackButtonClick(); }));
    nextEventFocus.scope = &SetMenu(layer, &back, firstPlay);

    canvas.SetEnabled(false);
    manager.levelSelectionPanelEvents = &canvas;
}

}  // namespace content::modes
