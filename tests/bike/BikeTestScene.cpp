/*
 * Builds the smallest scene the bike can ride in: sampled ground, the HUD and notice board, then
 * the bike itself.
 */
#include "BikeTestScene.h"

#include <algorithm>

#include "bike/Bike_Controller.h"
#include "bike/GamePlay.h"
#include "bike/LevelManager.h"
#include "core/Runtime.h"
#include "physics/EdgeCollider2D.h"
#include "scenes/PlayerBike.h"

namespace bike_test {

engine::GameObject& MakeGround(const std::function<float(float)>& height, float fromX, float toX,
                               float step) {
    auto& ground = engine::GameObject::Create("Ground");
    ground.tag = "Ground";
    std::vector<engine::Vector2> points;
    // Counts down from toX: 0 to 3 by 1 gives x = 3, 2, 1, 0. A step that does not divide the
    // range stops short of fromX, and a step of zero would never end.
    for (float x = toX; x >= fromX; x -= step) points.push_back({x, height(x)});
    auto& edge = ground.AddComponent<engine::EdgeCollider2D>();
    edge.SetPoints(std::move(points));
    return ground;
}

void MakeHudAndNoticeBoard() {
    engine::GameObject::Create("HUD").AddComponent<GamePlay>();
    engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();
}

Bike_Controller& SpawnBike(engine::Vector3 position) {
    auto& bike = engine::Instantiate(content::PlayerBikeTemplate(), position);
    return *bike.GetComponent<Bike_Controller>();
}

}  // namespace bike_test
