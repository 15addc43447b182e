#include "bike/Rider.h"

void Rider::Start() { instance = engine::Ref<Rider>(this); }
