#pragma once
// One chest kind: its look and how many wait to be opened.

#include <cstdint>
#include <string>

/// An authored chest kind. Coin and card rewards scale with `teir` and `chestLevel`.
struct SeralizedChest {
    std::string chestName;
    /// Sprite names of the chest body and of its two lid states.
    std::string chestBase;
    std::string chestClosedLid;
    std::string chestOpenLid;
    /// Chests of this kind waiting to be opened.
    int32_t amountLeft = 0;
    int32_t teir = 1;
    int32_t chestLevel = 1;

    bool operator==(const SeralizedChest&) const = default;
};
