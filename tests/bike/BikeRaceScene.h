#pragma once
// A real gameplay scene of a mode, loaded and settled, with helpers to hand the player bike's sensors
// a tagged zone or obstacle. Shared by the bike body's and the rider's tests.

#include <string>

#include "physics/Collider2D.h"
#include "support/EngineFixture.h"

class Bike_Body_script;
class GameplayManager;

namespace bike_test {

class RaceSceneTest : public testing_support::EngineFixture {
protected:
    void SetUp() override;
    /// Loads the gameplay scene of `mode` at `level`, lets it settle and releases the race.
    Bike_Body_script& Race(int mode, int level = 1);
    /// A trigger box tagged `tag`, standing far from the course.
    engine::Collider2D& Zone(const std::string& tag);
    /// The bike body entering a fresh zone tagged `tag`.
    void Enter(const std::string& tag);
    static Bike_Body_script& Body();
    static GameplayManager& Manager();
};

}  // namespace bike_test
