#pragma once
// The rate button: opens the store page of the maker's other game.

#include "core/Component.h"

class RateUsScript final : public engine::Behaviour {
public:
    void RateUs();
};
