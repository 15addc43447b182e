#pragma once
// A rider skin: the sprite of each body part.

#include <string>

/// Sprite names of the eight rider parts.
struct BikeCharSO {
    std::string chest;
    std::string head;
    std::string shoulder;
    std::string arm;
    std::string hand;
    std::string thigh;
    std::string leg;
    std::string foot;
};
