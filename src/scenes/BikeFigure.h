#pragma once
// Where the parts of a bike and its seated rider lie, for the garage picture and the race bike alike,
// in the bike's axle frame (rear axle (0, 0), front axle (1, 0), wheelbase units, y up). Each part is a
// box its part sprite fills: a limb or a shock runs up its box's y axis from its far end.

#include <array>

#include "content/BikeLookRecords.h"
#include "core/GameObject.h"
#include "core/Math.h"

namespace content {

struct FigurePart {
    LookPartKind kind;
    engine::Vector2 centre;
    engine::Vector2 size;
    /// Turn of the box (degrees, counter-clockwise).
    float degrees = 0.0f;
};

/// The box along a segment from its upper end `top` to its lower end `bottom`, `width` across.
FigurePart Segment(LookPartKind kind, engine::Vector2 top, engine::Vector2 bottom, float width);

/// The wheels' size: the race tyre's radius over its wheelbase, twice.
inline constexpr float kFigureWheelSize = 0.46f;

/// The bike's own parts: rear wheel, front wheel, frame, rear shock, front shock (back to front).
std::array<FigurePart, 5> BikeFigure();
/// The rider's near side, back to front: thigh, lower leg, shoe, chest, head, upper arm, forearm.
std::array<FigurePart, 7> RiderFigure();
/// The rider's limbs on the far side (upper arm, forearm, thigh, lower leg, shoe), drawn behind the
/// bike: the near ones moved a little back and up.
std::array<FigurePart, 5> FarRiderLimbs();

/// Puts the part renderers of the race bike and of the rider on it on the player bike's objects, and
/// the BikePartChanger that dresses them in the chosen look: the frame and the shocks as children of
/// `body`, each tyre on its wheel, the rider's parts as children of `rider`. `wheelbase` is the
/// distance between the axles in `body`'s units, the rear axle at `rearAxle`.
void DressPlayerBike(engine::GameObject& body, engine::GameObject& rearWheel, engine::GameObject& frontWheel,
                     engine::GameObject& rider, engine::Vector2 rearAxle, float wheelbase);

/// The thrown rider's pieces (boxes of the given sizes, y up, the hand and the boot at the bottom)
/// dressed as parts, and the BikeRagdollChanger on `root` that dresses them in the chosen look.
struct RagdollPieces {
    engine::GameObject* head;
    engine::GameObject* chest;
    engine::GameObject* armFront;
    engine::GameObject* armBack;
    engine::GameObject* legs;
    engine::Vector2 headSize, chestSize, armSize, legsSize;
};
void DressRagdoll(engine::GameObject& root, const RagdollPieces& pieces);

}  // namespace content
