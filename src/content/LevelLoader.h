#pragma once
// Turns a validated level template into the blueprint of the level's object tree, and the registry
// through which level components dress the objects they own.
//
// The tree, under one root (instantiate it at the origin: coordinates in the file are world ones):
//   StartPoint                       the race start (distances are measured from it)
//   Terrain / Chain <i>              EdgeCollider2D chain tagged from the file ("Ground", "Water"…)
//   Checkpoints / Checkpoint <i>     tag "Checkpoint", trigger box standing on the gate's point;
//                                    children 0 Flag, 1 Pole, 2 PlayerRespawn, 3 OpponentRespawn
//   FinishPoint / FinishLine         the point the progress bar measures to, carrying the trigger box
//                                    tagged "Finish" (so the finish trigger's parent is FinishPoint)
//   Zones / <kind or tag> <i>        trigger box, circle or polygon with the zone's tag
//   Props / <kind> <i>               the prop's collider (if any) and tag
// Zones and props are all created before any is dressed (props first, then zones), so a factory may
// link to any of them by id.
// Each gate, the finish line, zone and prop is then handed to the factory registered for its key
// (gates "Checkpoint", the finish line "Finish", a zone its kind or else its tag, a prop its kind)
// with its parameters; a key with no factory leaves the object with its collider and tag only (logged
// for a kind, which should have one).

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/LevelTemplate.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "storage/Json.h"

namespace content {

/// The zones and props of the level being built, by the ids their template gives them: how a factory
/// links its object to another one ("animationHolder": "lift1"). The template's validation has made
/// sure every reference names an object of the right kind.
class LevelObjectIds final {
public:
    void Add(const std::string& id, engine::GameObject& object);
    /// The object named by `params[key]`, a string id; nullptr when the param is absent or names none.
    engine::GameObject* Find(const engine::Json& params, std::string_view key) const;
    engine::GameObject* Find(std::string_view id) const;
    /// Runs `link` once every zone and prop is dressed: for a factory that needs what another
    /// object's own factory adds, whatever their order in the file.
    void AfterDressing(std::function<void()> link) const;
    /// Runs the links queued so far, in order.
    void RunLinks();

private:
    std::map<std::string, engine::GameObject*, std::less<>> objects_;
    mutable std::vector<std::function<void()>> links_;
};

/// Level components register here how they dress the level objects of their key (a tag or a
/// kind). Reached as `Services::Get<LevelObjectFactories>()`; main thread only.
class LevelObjectFactories final {
public:
    /// Dresses `object` — already named, placed, tagged and given its collider — from `params`
    /// (the file's params object; a gate gets {"last": bool}). Every zone and prop of the level exists
    /// by then, so `ids` finds any of them.
    using Factory = std::function<void(engine::GameObject& object, const engine::Json& params,
                                       const LevelObjectIds& ids)>;
    /// A factory that links to no other object.
    using PlainFactory = std::function<void(engine::GameObject& object, const engine::Json& params)>;

    /// Registers (or replaces) the factory of `key`.
    void Register(std::string_view key, Factory factory);
    void Register(std::string_view key, PlainFactory factory);
    /// Runs the factory of `key` on `object`. False when none is registered. A factory that throws
    /// is logged as an error and the level goes on being built.
    bool Dress(std::string_view key, engine::GameObject& object, const engine::Json& params,
               const LevelObjectIds& ids = {}) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

class LevelLoader final {
public:
    static constexpr std::string_view kStartPoint = "StartPoint";
    static constexpr std::string_view kTerrain = "Terrain";
    static constexpr std::string_view kCheckpoints = "Checkpoints";
    static constexpr std::string_view kFinishPoint = "FinishPoint";
    static constexpr std::string_view kFinishLine = "FinishLine";
    static constexpr std::string_view kZones = "Zones";
    static constexpr std::string_view kProps = "Props";
    /// A gate's children in order; 2 and 3 are the respawn markers the checkpoint reads.
    static constexpr std::array<std::string_view, 4> kGateChildren = {"Flag", "Pole", "PlayerRespawn",
                                                                      "OpponentRespawn"};

    /// The blueprint of `level`'s object tree; the root is named `name`. Factories are looked up in
    /// `Services::Get<LevelObjectFactories>()` each time the blueprint is instantiated, so ones
    /// registered later still apply. Keys without a factory are logged once per build at info level.
    static engine::Template Blueprint(std::shared_ptr<const LevelTemplate> level, std::string name);
};

}  // namespace content
