#include "race/Checkpoint.h"

void Checkpoint::ResetLastPoint() {
    lastPoint = kPlayerStart;
    lastPointForEnemy = kEnemyStart;
}

void Checkpoint::Start() {
    ins = this;
}
