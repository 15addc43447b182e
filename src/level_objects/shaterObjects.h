#pragma once
// A wooden or fruit crate in a level: the bike smashes it, it is counted for the race's coins
// (wooden 10, fruit 20 when the race is completed) and its shattered copy falls apart where it
// stood. A crate that drops onto the ground breaks too, uncounted, unless it is `isGrounded`.
// A crate built as a trigger only disappears when the bike passes through it.

#include "core/Component.h"
#include "core/Runtime.h"
#include "core/Statics.h"

namespace engine {
class Collider2D;
struct Collision2D;
}  // namespace engine

class shaterObjects final : public engine::Behaviour {
public:
    /// Seconds (scaled) the shattered copy lives.
    static constexpr float kShardsLifetime = 1.2f;

    /// Registers `instance`.
    void Awake() override;
    /// "Player": counted (unless the player has finished) with one of the "Wood1"–"Wood4" sounds or
    /// none, then shattered. "Ground" (unless isGrounded): shattered and gone, uncounted and silent.
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    /// "Player" through a trigger crate: the crate just goes.
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    /// The last crate created.
    static inline engine::Static<engine::Ref<shaterObjects>> instance;

    /// The crate's shattered version, created where it broke.
    engine::Template brakableObject;
    /// Touching the ground does not break it.
    bool isGrounded = false;
    /// A fruit crate (else wooden).
    bool Fruits = false;

private:
    /// The shattered copy at the crate's place, unturned, destroyed kShardsLifetime s later.
    void SpawnShards();
};
