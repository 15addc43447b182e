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

/// Crate shards, fruit and the thrown mines' bodies: flung clear, they fall through the bikes instead
/// of being shoved along in front of them into the next crate.
inline constexpr int kDebrisLayer = 11;

/// Opponent bikes: they ride through the player and each other (they do not steer, so a bump would
/// stop them for good), and meet the ground, the level's zones, the player's attack triggers and the
/// player's rockets.
inline constexpr int kOpponentLayer = 12;
/// The player's rockets meet only opponents; the opponents' rockets only the player.
inline constexpr int kPlayerRocketLayer = 13;
inline constexpr int kOpponentRocketLayer = 14;

/// Fence pickets: the player's bike knocks them down, opponents ride through them (only the player's
/// bike breaks a fence, and an opponent cannot steer round one).
inline constexpr int kPicketLayer = 15;

/// Sets the layer matrix of the current physics world. Idempotent.
void ConfigureLayerCollisions();

}  // namespace content
