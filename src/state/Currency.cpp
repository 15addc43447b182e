#include "state/Currency.h"

#include "state/SaveFields.h"

engine::OrderedJson Currency::ToJson() const {
    engine::OrderedJson json = engine::OrderedJson::object();
    json["coins"] = coins;
    json["gems"] = gems;
    return json;
}

Currency::Read Currency::FromJson(const engine::Json& json, const Currency& defaults) {
    Read read{defaults, false, {}};
    if (!json.is_object()) {
        read.wrongShape = true;
        read.faults.push_back(fmt::format("holds a JSON {} instead of an object", json.type_name()));
        return read;
    }
    for (auto [name, field] : {std::pair{"coins", &read.value.coins}, std::pair{"gems", &read.value.gems}}) {
        const auto member = json.find(name);
        if (member == json.end()) {
            read.wrongShape = true;
            read.faults.push_back(fmt::format("has no \"{}\"", name));
            continue;
        }
        const auto number = save_fields::ReadInt32(*member);
        if (!number) {
            read.faults.push_back(fmt::format("\"{}\" is not a whole number", name));
        } else if (*number < 0) {
            *field = 0;
            read.faults.push_back(fmt::format("\"{}\" was {}, raised to 0", name, *number));
        } else {
            *field = *number;
        }
    }
    return read;
}
