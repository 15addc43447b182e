#pragma once
// The player's coin balance on a screen where it matters (the level-complete screen, the pause
// menu's coins offer): writes DataManager's coins into its text whenever they change, so a payment
// shows at once.

#include <cstdint>
#include <optional>

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
class Text;
}

class CoinBalance final : public engine::Behaviour {
public:
    void Update() override;

    /// The label it writes ("12 345"); stays as it is without a DataManager.
    engine::Ref<engine::Text> label;

private:
    std::optional<std::int32_t> shown_;
};
