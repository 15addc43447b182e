#include "opponents/Bike_Controller_enemy.h"

#include "physics/Collider2D.h"

int Bike_Controller_enemy::DifficultySetterForAi() {
    return {};
}
std::string Bike_Controller_enemy::PositionText(int /*position*/) {
    return {};
}
engine::Routine Bike_Controller_enemy::FindFinishLine() {
    co_return;
}
void Bike_Controller_enemy::AIonSpeed() {}
void Bike_Controller_enemy::acceleration_increase_enemy() {}
void Bike_Controller_enemy::SmoothAccel(float /*x*/) {}
void Bike_Controller_enemy::BoostByenemy() {}
void Bike_Controller_enemy::disableBoost() {}
void Bike_Controller_enemy::BoostOff() {}
void Bike_Controller_enemy::RotationOff() {}
void Bike_Controller_enemy::EnemyBikeOff() {}
void Bike_Controller_enemy::GetPlayerPosition() {}
void Bike_Controller_enemy::PositionTextUpdate() {}
void Bike_Controller_enemy::FrontHit() {}
void Bike_Controller_enemy::RearHit() {}
void Bike_Controller_enemy::RocketHit() {}
void Bike_Controller_enemy::EnemyHit() {}
void Bike_Controller_enemy::CrushHim() {}
void Bike_Controller_enemy::AfterEffect() {}
void Bike_Controller_enemy::KillEnemy() {}
void Bike_Controller_enemy::RespawnOnDeath() {}
void Bike_Controller_enemy::RespawnResetValues() {}
void Bike_Controller_enemy::NormalSpeed() {}
void Bike_Controller_enemy::SpeedBack() {}
void Bike_Controller_enemy::emojiOff() {}
void Bike_Controller_enemy::ShakeScript_off() {}
void Bike_Controller_enemy::PlayerSpeedBack() {}
void Bike_Controller_enemy::MissileShootEnemy() {}
void Bike_Controller_enemy::Awake() {}
void Bike_Controller_enemy::Start() {}
void Bike_Controller_enemy::FixedUpdate() {}
void Bike_Controller_enemy::OnDisable() {}
void Bike_Controller_enemy::OnTriggerEnter2D(engine::Collider2D& /*other*/) {}
void Bike_Controller_enemy::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {}
void Bike_Controller_enemy::OnTriggerExit2D(engine::Collider2D& /*other*/) {}
void Bike_Controller_enemy::OnCollisionExit2D(const engine::Collision2D& /*collision*/) {}
