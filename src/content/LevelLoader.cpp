/*
 * Builds the object tree of a level from its template. Blueprint wraps the template in a build
 * function; when that runs, a TreeBuilder creates the objects with their tags and colliders, then
 * has LevelObjectFactories dress them by tag or kind. LevelObjectIds carries the named objects
 * between these steps, so factories can look each other's objects up and queue links that run once
 * everything is dressed.
 */
#include "content/LevelLoader.h"

#include <exception>
#include <utility>
#include <vector>

#include <spdlog/fmt/fmt.h>

#include "content/ObjectTree.h"
#include "core/Services.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/PolygonCollider2D.h"
#include "services/Log.h"
#include "state/Tags.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// A trigger box standing on its object's point: it spans y to y + height.
void StandingTrigger(GameObject& object, Vector2 size) {
    auto& box = object.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    // A box is centred on its offset, so it is lifted by half its height: a height of 4 gives an
    // offset of 2 and a span from 0 to 4.
    box.SetOffset({0.0f, size.y * 0.5f});
    box.SetIsTrigger(true);
}

void AddShape(GameObject& object, const LevelShape& shape, bool trigger) {
    engine::Collider2D* collider = nullptr;
    switch (shape.type) {
        case ShapeType::Box: {
            auto& box = object.AddComponent<engine::BoxCollider2D>();
            box.SetSize(shape.size);
            collider = &box;
            break;
        }
        case ShapeType::Circle: {
            auto& circle = object.AddComponent<engine::CircleCollider2D>();
            circle.SetRadius(shape.radius);
            collider = &circle;
            break;
        }
        case ShapeType::Polygon: {
            auto& polygon = object.AddComponent<engine::PolygonCollider2D>();
            polygon.SetPoints(shape.points);
            collider = &polygon;
            break;
        }
    }
    // Set once after the switch, so it applies to whichever collider was added.
    collider->SetIsTrigger(trigger);
}

// The file lists a chain with its solid side on the right; Box2D collides on the right of each
// edge, so the collider gets the points in reverse: the open side then faces the bike.
void AddChain(GameObject& object, const TerrainChain& chain) {
    std::vector<Vector2> points(chain.points.rbegin(), chain.points.rend());
    auto& edge = object.AddComponent<engine::EdgeCollider2D>();
    // A closed chain of fewer than 3 points encloses nothing and is laid as an open one.
    if (chain.closed && points.size() >= 3) {
        // A loop: back to the first point, each end's ghost the neighbour across the join.
        edge.SetAdjacentStartPoint(points.back());
        // Both ghosts must be taken before the first point is repeated. File points A B C D arrive
        // here as D C B A: the start ghost is A, the end ghost C, and the final list is D C B A D.
        edge.SetAdjacentEndPoint(points[1]);
        points.push_back(points.front());
    }
    edge.SetPoints(std::move(points));
}

// Holds references to the template, the root and the factories, so all three must outlive Run. One
// builder serves one run: the ids and the undressed counts build up in it.
class TreeBuilder final {
public:
    TreeBuilder(const LevelTemplate& level, GameObject& root, const LevelObjectFactories& factories)
        : level_(level), root_(root), factories_(factories) {}

    void Run() {
        Child(root_, std::string(LevelLoader::kStartPoint), level_.start);
        Terrain();
        Gates();
        Finish();
        // Zones and props are all created, placed and named before any of them is dressed, so a
        // factory can find an id that comes later in the file. Gates and the finish line are
        // dressed earlier, so zone and prop ids are not yet known to their factories.
        const std::vector<GameObject*> zones = Zones();
        const std::vector<GameObject*> props = Props();
        // Props first: zones link to the props they drive and find them dressed.
        for (size_t i = 0; i < props.size(); ++i)
            Dress(level_.props[i].kind, *props[i], level_.props[i].params, true);
        for (size_t i = 0; i < zones.size(); ++i) {
            const LevelZone& zone = level_.zones[i];
            // A zone without a kind is looked up by its tag, and a missing factory is then not
            // counted as undressed.
            Dress(zone.kind.empty() ? zone.tag : zone.kind, *zones[i], zone.params, !zone.kind.empty());
        }
        // Links wait until here because one may need an object that was dressed after the one that
        // queued it.
        ids_.RunLinks();
        for (const auto& [key, count] : undressed_)
            engine::Log::Info("level '{}': no factory for \"{}\" ({} objects): collider and tag only",
                              root_.name, key, count);
    }

private:
    /// Objects whose tag does their work (gates, the finish line, tag zones) need no factory; a kind
    /// without one is missing what makes it that kind, and is reported.
    void Dress(std::string_view key, GameObject& object, const engine::Json& params, bool kind) {
        // The factory is tried first whatever `kind` says; `kind` only decides whether a miss is
        // counted. Counting per key gives one log line for each missing factory instead of one per
        // object.
        if (!factories_.Dress(key, object, params, ids_) && kind) ++undressed_[std::string(key)];
    }

    void Terrain() {
        GameObject& group = Child(root_, std::string(LevelLoader::kTerrain));
        for (size_t i = 0; i < level_.terrain.size(); ++i) {
            GameObject& chain = Child(group, fmt::format("Chain {}", i));
            chain.tag = level_.terrain[i].tag;
            AddChain(chain, level_.terrain[i]);
        }
    }

    void Gates() {
        GameObject& group = Child(root_, std::string(LevelLoader::kCheckpoints));
        for (size_t i = 0; i < level_.checkpoints.size(); ++i) {
            const CheckpointGate& gate = level_.checkpoints[i];
            // Names count from 1 while the template list counts from 0: entry 0 becomes
            // "Checkpoint 1".
            GameObject& object = Child(group, fmt::format("Checkpoint {}", i + 1), gate.position);
            object.tag = Tags::Checkpoint;
            StandingTrigger(object, gate.size);
            // In the order of kGateChildren, which the loop below indexes in step, so a change to
            // one needs the same change in the other. Positions are local to the gate: a gate at x
            // 40 with a respawn at x 38 gives -2.
            const Vector2 marks[4] = {{0.0f, gate.size.y},
                                      {},
                                      gate.playerRespawn - gate.position,
                                      gate.opponentRespawn - gate.position};
            for (size_t c = 0; c < LevelLoader::kGateChildren.size(); ++c)
                Child(object, std::string(LevelLoader::kGateChildren[c]), marks[c]);
            // The gate passes its "last" flag on as params, in the same form in which zones and
            // props pass theirs from the file.
            Dress(Tags::Checkpoint, object, engine::Json{{"last", gate.last}}, false);
        }
    }

    void Finish() {
        GameObject& point = Child(root_, std::string(LevelLoader::kFinishPoint), level_.finish.position);
        // The line is a child at the finish point's own position; the tag and the trigger sit on
        // the line, not on the point.
        GameObject& line = Child(point, std::string(LevelLoader::kFinishLine));
        line.tag = Tags::Finish;
        StandingTrigger(line, level_.finish.size);
        Dress(Tags::Finish, line, engine::Json::object(), false);
    }

    static void Place(GameObject& object, Vector2 position, float rotation) {
        object.transform().SetLocalPosition(Vector3(position));
        object.transform().SetLocalEulerZ(rotation);
    }

    // The zones, undressed, in file order.
    std::vector<GameObject*> Zones() {
        std::vector<GameObject*> objects;
        GameObject& group = Child(root_, std::string(LevelLoader::kZones));
        for (size_t i = 0; i < level_.zones.size(); ++i) {
            const LevelZone& zone = level_.zones[i];
            GameObject& object =
                Child(group, fmt::format("{} {}", zone.kind.empty() ? zone.tag : zone.kind, i));
            Place(object, zone.position, zone.rotation);
            object.tag = zone.tag;
            // Zones are triggers whatever their shape; for props the template decides, and a prop
            // may have no shape at all.
            AddShape(object, zone.shape, true);
            Named(zone.id, object, objects);
        }
        return objects;
    }

    // The props, undressed, in file order.
    std::vector<GameObject*> Props() {
        std::vector<GameObject*> objects;
        GameObject& group = Child(root_, std::string(LevelLoader::kProps));
        for (size_t i = 0; i < level_.props.size(); ++i) {
            const LevelProp& prop = level_.props[i];
            GameObject& object = Child(group, fmt::format("{} {}", prop.kind, i));
            Place(object, prop.position, prop.rotation);
            object.tag = prop.tag;
            if (prop.hasShape) AddShape(object, prop.shape, prop.trigger);
            Named(prop.id, object, objects);
        }
        return objects;
    }

    // The object is listed even without an id, because Run pairs objects[i] with entry i of the
    // template. Skipping one would dress every later object with the wrong params.
    void Named(const std::string& id, GameObject& object, std::vector<GameObject*>& objects) {
        if (!id.empty()) ids_.Add(id, object);
        objects.push_back(&object);
    }

    const LevelTemplate& level_;
    GameObject& root_;
    const LevelObjectFactories& factories_;
    LevelObjectIds ids_;
    std::map<std::string, int> undressed_;
};

}  // namespace

void LevelObjectIds::Add(const std::string& id, GameObject& object) {
    // A repeated id replaces the earlier object, so the last one added is the one found. Props are
    // added after zones and win a shared id.
    objects_[id] = &object;
}

GameObject* LevelObjectIds::Find(std::string_view id) const {
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second;
}

// Looks up the object whose id is stored under `key` in the params. Params that are not an object,
// an absent key, a value that is not a string and an unknown id all give nullptr, so callers need
// a single check.
GameObject* LevelObjectIds::Find(const engine::Json& params, std::string_view key) const {
    if (!params.is_object()) return nullptr;
    const auto it = params.find(std::string(key));
    if (it == params.end() || !it->is_string()) return nullptr;
    return Find(it->get<std::string>());
}

// Const so that factories, which get the ids as a const reference, can still queue work.
void LevelObjectIds::AfterDressing(std::function<void()> link) const {
    links_.push_back(std::move(link));
}

void LevelObjectIds::RunLinks() {
    // A link that throws is a fault of its object alone: logged, and the others still run.
    for (auto& link : std::exchange(links_, {})) {
        try {
            link();
        } catch (const std::exception& e) {
            engine::Log::Error("linking level objects failed: {}", e.what());
        }
    }
}

// Registering a key again replaces its factory.
void LevelObjectFactories::Register(std::string_view key, Factory factory) {
    factories_[std::string(key)] = std::move(factory);
}

void LevelObjectFactories::Register(std::string_view key, PlainFactory factory) {
    if (!factory) {
        // Stored as an empty factory so that Dress returns false for it. Wrapped in the lambda
        // below it would look present and throw when called.
        factories_[std::string(key)] = nullptr;
        return;
    }
    factories_[std::string(key)] = [plain = std::move(factory)](
                                       GameObject& object, const engine::Json& params,
                                       const LevelObjectIds&) { plain(object, params); };
}

// The result tells whether a factory exists for the key, not whether it succeeded: one that throws
// is logged and still gives true. The object keeps whatever the factory had done by then, and the
// rest of the level is still built.
bool LevelObjectFactories::Dress(std::string_view key, GameObject& object, const engine::Json& params,
                                 const LevelObjectIds& ids) const {
    const auto it = factories_.find(key);
    if (it == factories_.end() || !it->second) return false;
    try {
        it->second(object, params, ids);
    } catch (const std::exception& e) {
        engine::Log::Error("dressing level object '{}' as \"{}\" failed: {}", object.name, key, e.what());
    } catch (...) {
        engine::Log::Error("dressing level object '{}' as \"{}\" failed", object.name, key);
    }
    return true;
}

engine::Template LevelLoader::Blueprint(std::shared_ptr<const LevelTemplate> level, std::string name) {
    engine::Template blueprint;
    // Copied here because the lambda below moves `name` away.
    blueprint.name = name;
    // The lambda shares ownership of the template, so it stays alive as long as the blueprint
    // does, even after the catalogue's cache is cleared. The factories are fetched at build time,
    // so those registered after this call still count. A null level gives just the named root.
    blueprint.build = [level = std::move(level), name = std::move(name)](GameObject& root) {
        root.name = name;
        if (level) TreeBuilder(*level, root, engine::Services::Get<LevelObjectFactories>()).Run();
    };
    return blueprint;
}

}  // namespace content
