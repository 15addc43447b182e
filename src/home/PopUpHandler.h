#pragma once
// The home scene's pop-ups, one at a time: the acknowledgement (the game's one message box), quit,
// more games and the card-game invitation. A pop-up asked for while another shows is dropped.

#include <array>
#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Statics.h"

namespace engine {
class Canvas;
class Text;
}  // namespace engine

class PopUpHandler final : public engine::Behaviour {
public:
    enum class PopUpIndex { AcknowledgementPanel = 0, QuitPanel = 1, MoreGames = 2, Rtf = 3, None = 4 };

    void OpenAcknowledgementPanel(std::string_view textToReplace);
    void OpenQuitPanel();
    void OpenMoreGames();
    void OpenRtfPanel();
    /// Closes the open pop-up; then the banners by RewardNo (17: the medium one and RewardNo 0;
    /// otherwise the small one at position 0).
    void ClosePanel();
    /// The card game, then close.
    void StartRtf();
    void ApplicationExitTrue();
    /// Opens `url` when the device is online; failures are logged.
    void GameLink(const std::string& url);

    /// The first one becomes Instance; a second destroys its own object.
    void Awake() override;

    /// The pop-up canvases by PopUpIndex.
    std::array<engine::Ref<engine::Canvas>, 4> popUpObject;
    /// The canvas behind every pop-up.
    engine::Ref<engine::Canvas> parentCanvas;
    engine::Ref<engine::Text> acknowledgementText;

    static inline engine::Static<engine::Ref<PopUpHandler>> Instance;
    /// The open pop-up; None when none is.
    static inline engine::Static<PopUpIndex> _index{PopUpIndex::None};

private:
    void Open(PopUpIndex index);
};
