#pragma once
// The physics layers the game puts its objects on (GameObject::layer) and which of them pass through
// each other. Everything not named here stays on layer 0 and collides with everything.

namespace content {

/// The player's bike: body, wheels and rider.
inline constexpr int kPlayerLayer = 8;
/// The player bike's attack triggers (switched on in Missile Attack).
inline constexpr int kPlayerAttackLayer = 9;
/// The triggers of plank bridges and fences. Only the player's bike reaches them: a flung crate, a
/// shard or the attack trigger out in front would otherwise be the first thing in and leave the
/// structure standing.
inline constexpr int kBreakableTriggerLayer = 10;

/// Crate shards and fruit: thrown clear of the crate, they fall through the bike instead of being
/// shoved along in front of it into the next crate.
inline constexpr int kDebrisLayer = 11;

/// Sets the layer matrix of the current physics world. Idempotent.
void ConfigureLayerCollisions();

}  // namespace content
