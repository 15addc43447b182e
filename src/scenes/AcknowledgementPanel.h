#pragma once
// The acknowledgement pop-up: a message over the race and the OK that closes it.

#include "scenes/HudTemplate.h"

namespace content {

/// Builds the pop-up under `root`, switched off until the race controller shows a message.
void BuildAcknowledgementPanel(engine::GameObject& root, GameplayUi& ui);

}  // namespace content
