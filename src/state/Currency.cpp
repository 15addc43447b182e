/*
 * Converts the coin and gem balance to its JSON save form and back, with the defaults standing in
 * for whatever cannot be read.
 */
#include "state/Currency.h"

#include <algorithm>

#include <spdlog/fmt/fmt.h>

#include "storage/JsonReader.h"

engine::OrderedJson Currency::ToJson() const {
    engine::OrderedJson json = engine::OrderedJson::object();
    json["coins"] = coins;
    json["gems"] = gems;
    return json;
}

Currency::Read Currency::FromJson(const engine::Json& json, const Currency& defaults, std::string rootPath) {
    Read read{defaults, false, {}};
    engine::JsonReader reader(json, std::move(rootPath));
    const engine::JsonNode root = reader.Root();
    if (!root.IsObject()) {
        read.wrongShape = true;
    } else {
        // Pairing each name with a pointer to its field lets one loop body write straight into the
        // result.
        for (auto [name, field] :
             {std::pair{"coins", &read.value.coins}, std::pair{"gems", &read.value.gems}}) {
            const auto member = root.Member(name, engine::JsonNeed::Required);
            if (!member) {
                // A missing member marks the shape wrong, but the loop goes on so the other
                // balance is still read.
                read.wrongShape = true;
                continue;
            }
            const auto number = member->Int();
            // A member of the wrong type keeps its default and leaves `wrongShape` alone.
            if (!number) continue;
            if (*number < 0) member->Fail(fmt::format("{} raised to 0", *number));
            *field = std::max(*number, 0);
        }
    }
    read.faults = reader.Messages();
    return read;
}
