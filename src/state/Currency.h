#pragma once
// The coin and gem balance, saved as "Currency.json".

#include <cstdint>
#include <string>
#include <vector>

#include "storage/Json.h"

/// The player's balance. Plain record: the serialiser writes the fields in this order,
/// e.g. {"coins":2500,"gems":40}.
struct Currency {
    /// Soft currency (race rewards, chests).
    int32_t coins = 0;
    /// Hard currency (bike unlocks, shop).
    int32_t gems = 0;

    /// The save-file form: one object, members in declaration order.
    engine::OrderedJson ToJson() const;

    /// What reading a save file made of it, and what it had to mend on the way.
    struct Read;
    /// Reads `json` over `defaults`: every member that is a 32-bit integer is kept (a negative balance is
    /// raised to 0), a member of the wrong type keeps its default. `wrongShape` when `json` is not an
    /// object holding both members. Faults name their place from `rootPath`, where `json` stands in
    /// its file.
    static Read FromJson(const engine::Json& json, const Currency& defaults, std::string rootPath = "$");

    bool operator==(const Currency&) const = default;
};

struct Currency::Read {
    Currency value;
    /// Not an object with both members: the file is not one of ours and should be moved aside.
    bool wrongShape = false;
    /// One line per thing that was mended, "$.path: what", for the log; empty for a clean file.
    std::vector<std::string> faults;
};
