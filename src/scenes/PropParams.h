#pragma once
// Reading a level prop's params for the factories that dress it: every fault is collected and
// Check() throws them all at once, each as "params.key: what is wrong", so a faulty prop is left
// undressed rather than half-built (the loader logs the throw, naming the object).

#include <cmath>
#include <stdexcept>
#include <string>

#include <spdlog/fmt/fmt.h>

#include "core/GameObject.h"
#include "core/Math.h"
#include "storage/Json.h"
#include "storage/JsonReader.h"

namespace content {

/// Largest impulse (N·s) or impulse torque a prop's params may give.
inline constexpr float kMaxImpulse = 100000.0f;
/// Largest side of the sensor round a prop (units).
inline constexpr float kMaxPropReach = 50.0f;

[[noreturn]] inline void Fail(const std::string& what) {
    throw std::invalid_argument(what);
}

/// The params of one prop, read in full before anything is built.
class Params final {
public:
    explicit Params(const engine::Json& params) : reader_(params, "params"), root_(reader_.Root()) {}
    Params(const Params&) = delete;
    Params& operator=(const Params&) = delete;

    const engine::JsonNode& root() const { return root_; }
    float Number(const char* key, float fallback, float lo, float hi) const {
        float number = fallback;
        root_.Read(key, engine::JsonNeed::Optional, number, lo, hi);
        return number;
    }
    int Integer(const char* key, int fallback, int lo, int hi) const {
        int number = fallback;
        root_.Read(key, engine::JsonNeed::Optional, number, lo, hi);
        return number;
    }
    /// A point [x, y] with both coordinates within ±limit; `need` says whether it must be there.
    engine::Vector2 Point(const char* key, engine::JsonNeed need, engine::Vector2 fallback,
                          float limit) const {
        engine::Vector2 point = fallback;
        if (root_.Read(key, need, point) && (std::abs(point.x) > limit || std::abs(point.y) > limit)) {
            root_.Member(key, need)->Fail(fmt::format("must lie within {} units", limit));
            return fallback;
        }
        return point;
    }
    /// "reach", required: [width, height] of the sensor round the prop, both above 0.
    engine::Vector2 Reach() const {
        const engine::Vector2 reach = Point("reach", engine::JsonNeed::Required, {}, kMaxPropReach);
        if (root_.Member("reach", engine::JsonNeed::Optional) && (reach.x <= 0.0f || reach.y <= 0.0f))
            root_.Member("reach", engine::JsonNeed::Optional)->Fail("width and height must be positive");
        return reach;
    }
    bool Flag(const char* key, bool fallback) const {
        bool flag = fallback;
        root_.Read(key, engine::JsonNeed::Optional, flag);
        return flag;
    }
    void Check() const {
        if (!reader_.ok()) Fail(fmt::format("{}", fmt::join(reader_.Messages(), "; ")));
    }

private:
    engine::JsonReader reader_;
    engine::JsonNode root_;
};

template <class Shape>
Shape& Need(engine::GameObject& object, const char* what) {
    auto* shape = object.GetComponent<Shape>();
    if (!shape) Fail(fmt::format("needs a {} shape", what));
    return *shape;
}

}  // namespace content
