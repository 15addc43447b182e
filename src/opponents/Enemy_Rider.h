#pragma once
// Keeps an opponent upright: opponents never crash, so when the rider's collider touches the ground
// the whole bike is put level at once. Sits on the opponent's "Rider" child; `Player` is the
// opponent's root (the bike).

#include "core/Component.h"
#include "core/Object.h"

namespace engine {
struct Collision2D;
}  // namespace engine

class Enemy_Rider final : public engine::Behaviour {
public:
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    /// The opponent bike this rider sits on.
    engine::Ref<engine::GameObject> Player;
};
