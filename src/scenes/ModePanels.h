#pragma once
// The panels of the home's mode screens, one builder each (called by BuildModeScreens), and the
// pieces they share: the large mode cards with their clips, and the cover that holds a list still
// while a choice runs.

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "animation/Animation.h"
#include "core/GameObject.h"
#include "core/Object.h"
#include "scenes/HomeKit.h"
#include "scenes/UiKit.h"
#include "ui/Button.h"
#include "ui/FocusScope.h"

class MainManager;

namespace content::modes {

void BuildGaragePanel(engine::GameObject& root, MainManager& manager);
void BuildModeListPanel(engine::GameObject& root, MainManager& manager);
void BuildSubModeListPanel(engine::GameObject& root, MainManager& manager);
void BuildLevelGridPanel(engine::GameObject& root, MainManager& manager);
void BuildEventsPanel(engine::GameObject& root, MainManager& manager);
void BuildEventLevelsPanel(engine::GameObject& root, MainManager& manager);
void BuildLineUpPanel(engine::GameObject& root, MainManager& manager);

// The faces of the cards and slots, the fill of a level or event done or next, and the shade over
// one still out of reach (the caption under it still reads).
inline constexpr engine::Color kCardFace{0.14f, 0.20f, 0.33f, 1.0f};
inline constexpr engine::Color kDoneFill{0.20f, 0.52f, 0.34f, 1.0f};
inline constexpr engine::Color kOutOfReach{0.04f, 0.05f, 0.08f, 0.62f};
/// Top of the mode cards, just under the panel's title.
inline constexpr float kCardsTop = home::kContentTop - 8.0f;

/// What a mode card shows: its name, its art ("mode_*") and one line on what the mode is.
struct CardFace {
    std::string name;
    std::string art;
    std::string blurb;
};

/// The number of levels the grid of `mode` (GameModes::k…) offers, as the cards name it.
int GridLevels(int mode);

/// A mode card: one large button with its art at the top (none when `face.art` is empty: the caller
/// draws its own), its name under it and the blurb below. `artSize` is the side of the art's square.
engine::Button& ModeCard(engine::GameObject& parent, const ui::Place& place, const CardFace& face,
                         float artSize, std::function<void()> onClick);

/// The clips of a mode card: `entry` pops it in after `entryDelay` seconds, `click` punches it (or,
/// when `clickLeaves`, shrinks it away: its list gives way to the next one).
engine::Animation& CardClips(engine::GameObject& card, std::string entry, float entryDelay, std::string click,
                             bool clickLeaves = false);

/// One card of a mode list: its face and what it calls on the list's `Script`.
template <class Script>
struct ModeChoice {
    CardFace face;
    void (Script::*click)();
    /// The card shrinks away when pressed (its list gives way to another one).
    bool leaves = false;
};

/// The layout of a row of mode cards: the card size, the distance between card centres, the art's
/// side and the seconds between one card's entry and the next one's.
struct CardRowLayout {
    engine::Vector2 cardSize;
    float spacing = 0.0f;
    float artSize = 0.0f;
    float entryStagger = 0.0f;
};

/// The cards of `choices` in a row centred under the title, each with the list's entry and choice
/// clips of its index (`Script::kEntryClips`, `Script::kChoiceClips`) in `script.animationClip` at
/// that index; returns the cards' buttons in order.
template <class Script, std::size_t N>
std::array<engine::Button*, N> CardRow(engine::GameObject& parent, Script& script,
                                       const std::array<ModeChoice<Script>, N>& choices,
                                       const CardRowLayout& layout) {
    const engine::Ref<Script> ref(&script);
    std::array<engine::Button*, N> buttons{};
    for (std::size_t i = 0; i < N; ++i) {
        const ModeChoice<Script>& choice = choices[i];
        const float x = layout.spacing * (static_cast<float>(i) - static_cast<float>(N - 1) * 0.5f);
        buttons[i] = &ModeCard(parent, ui::Top(x, kCardsTop, layout.cardSize), choice.face, layout.artSize,
                               [ref, click = choice.click] {
                                   if (ref) (ref.get()->*click)();
                               });
        script.animationClip[i] = &CardClips(buttons[i]->gameObject(), std::string(Script::kEntryClips[i]),
                                             layout.entryStagger * static_cast<float>(i),
                                             std::string(Script::kChoiceClips[i]), choice.leaves);
    }
    return buttons;
}

/// A full-screen, see-through cover over everything built before it on `canvas`: while it shows it
/// takes every press and keeps focus off the buttons under it. Built hidden.
engine::GameObject& PressCover(engine::GameObject& canvas);

/// Gives the menu on `menu` (a home::MenuCanvas, or a panel pair's raycast canvas: both come with
/// one) `back` as its back button and `first` as where focus lands.
engine::FocusScope& SetMenu(engine::GameObject& menu, engine::Button* back, engine::Button* first);

}  // namespace content::modes
