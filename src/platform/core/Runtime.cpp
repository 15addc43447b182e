/*
 * Drives the engine's frame: it advances the clocks, runs pending Starts, fixed steps, behaviour
 * callbacks, routines, invokes and systems, then draws, and only afterwards carries out queued
 * destroys and a pending scene switch. It also owns the root objects and takes behaviours through
 * Awake, OnEnable, Start, OnDisable and OnDestroy, using flags on each behaviour to keep these in
 * order. Many walks hold ids and resolve them again, since a handler may destroy objects. Removed
 * components leave null holes in the lists, which FlushDestroys closes.
 */
#include "core/Runtime.h"

#include <algorithm>

#include "audio/AudioSystem.h"
#include "core/Assert.h"
#include "core/Component.h"
#include "core/InvokeScheduler.h"
#include "core/RoutineScheduler.h"
#include "core/Services.h"
#include "physics/PhysicsWorld.h"
#include "services/Log.h"
#include "storage/PlayerPrefs.h"

namespace engine {

namespace {

/// The frame's preference writes land together, durable from here on.
void CommitPreferences() {
    if (Services::Has<PrefStore>()) Services::Get<PrefStore>().Commit();
}

}  // namespace

Runtime* Runtime::current_ = nullptr;

// Splits the accumulated time into whole steps and a remainder for the next frame: 0.05 with a
// step of 0.02 gives 2 steps and leaves 0.01. When maxSteps ends the loop, the unspent time stays
// in the remainder.
FixedStepPlan PlanFixedSteps(double accumulator, double fixedDeltaTime, int maxSteps) {
    FixedStepPlan plan;
    plan.remainder = accumulator;
    if (fixedDeltaTime <= 0.0) return plan;
    // A little tolerance so that 3 x 0.02 of accumulated frames counts as three steps, not two.
    constexpr double kTolerance = 1e-9;
    while (plan.steps < maxSteps && plan.remainder + kTolerance >= fixedDeltaTime) {
        plan.remainder -= fixedDeltaTime;
        ++plan.steps;
    }
    // The tolerance can admit a step slightly larger than the time left, which takes the remainder
    // just below zero.
    if (plan.remainder < 0.0) plan.remainder = 0.0;
    return plan;
}

Runtime::Runtime()
    : physics_(std::make_unique<PhysicsWorld>()),
      routines_(std::make_unique<RoutineScheduler>()),
      invokes_(std::make_unique<InvokeScheduler>()) {
    RR_ASSERT(!current_, "only one engine Runtime may exist at a time");
    // The members above are built before this is set, so their constructors cannot use Current().
    current_ = this;
}

// Each DestroyNow takes its root out of roots_, so the loop also reaches roots that a handler adds
// meanwhile. current_ is cleared last, so that destructors run by the earlier steps can still find
// the runtime.
Runtime::~Runtime() {
    // Scene objects go first: their components still reach the physics world and the schedulers.
    while (!roots_.empty()) DestroyNow(*roots_.back());
    routines_->Clear();
    invokes_->Clear();
    components_.clear();
    behaviours_.clear();
    for (auto& list : dispatch_) list.clear();
    physics_.reset();
    current_ = nullptr;
}

Runtime& Runtime::Current() {
    RR_ASSERT(current_, "no engine Runtime exists");
    return *current_;
}

bool Runtime::Exists() {
    return current_ != nullptr;
}

// --- Frame loop ---------------------------------------------------------------------------------

void Runtime::Frame(double unscaledSeconds) {
    // A negative span counts as zero, so unscaled time never runs backwards.
    unscaledSeconds = std::max(0.0, unscaledSeconds);
    auto& c = clock_;
    UpdatePause();
    // frameCount, time and unscaledTime all keep their values here, so even WaitRealtime stands
    // still during a pause. Queued destroys and scene loads also wait until it ends.
    if (paused_) {
        // A paused application (no focus, a full-screen ad): no game time passes, nothing is
        // simulated; only what lives on real time outside the game moves on.
        c.unscaledDeltaTime = 0.0;
        c.deltaTime = 0.0;
        for (auto& system : systems_)
            if (system.runsWhilePaused) system.run(unscaledSeconds);
        if (drawHook_) drawHook_();
        CommitPreferences();
        return;
    }
    ++c.frameCount;
    c.unscaledDeltaTime = unscaledSeconds;
    c.unscaledTime += unscaledSeconds;
    // The cap touches game time only: with a maximum of 0.1 and a time scale of 1, a frame of 0.5
    // s adds 0.1 to time but 0.5 to unscaledTime.
    c.deltaTime = std::min(unscaledSeconds, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;

    // Comes before the fixed steps and Update, because dispatch skips a behaviour whose Start has
    // not run.
    RunPendingStarts();

    c.accumulator += c.deltaTime;
    // Room for the longest frame at time scale 1 plus one step for the carried remainder: a
    // maximum of 0.1 with a step of 0.02 gives 5 + 1 = 6. The lower bound of 1e-6 avoids a
    // division by zero.
    const int maxSteps =
        static_cast<int>(std::ceil(c.maximumDeltaTime / std::max(c.fixedDeltaTime, 1e-6))) + 1;
    FixedStepPlan plan = PlanFixedSteps(c.accumulator, c.fixedDeltaTime, maxSteps);
    c.accumulator = plan.remainder;
    for (int i = 0; i < plan.steps; ++i) RunFixedStep();

    ForEachLiveBehaviour(kUpdates, [](Behaviour& b) { SafeCall(b, "Update", [&] { b.Update(); }); });
    // Routines resume after the Update callbacks, so they see what those changed in this frame.
    routines_->ResumeUpdatePhase();
    invokes_->RunDue();
    for (auto& system : systems_) system.run(unscaledSeconds);
    ForEachLiveBehaviour(kLateUpdates,
                         [](Behaviour& b) { SafeCall(b, "LateUpdate", [&] { b.LateUpdate(); }); });

    if (drawHook_) drawHook_();
    routines_->ResumeEndOfFrame();

    // Delays that have run out join the queue before the flush, so their targets go in this same
    // frame. Due times are in scaled time and are not reached while the time scale is 0.
    for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
        if (it->dueTime <= c.time) {
            destroyQueue_.push_back(it->target);
            it = delayedDestroys_.erase(it);
        } else {
            ++it;
        }
    }
    FlushDestroys();

    // The switch comes after drawing and destroys, when no behaviour pass is walking the lists. An
    // async load held back by allowSceneActivation stays pending at progress 0.9.
    if (pendingScene_ >= 0 && (!pendingAsync_ || pendingAsync_->allowSceneActivation)) {
        // Cleared before the switch, so that a LoadScene called while the new scene wakes is kept
        // for the next frame.
        const int scene = std::exchange(pendingScene_, -1);
        auto async = std::exchange(pendingAsync_, nullptr);
        SwitchScene(scene);
        if (async) {
            async->progress = 1.0f;
            async->isDone = true;
        }
    } else if (pendingAsync_) {
        pendingAsync_->progress = 0.9f;
    }
    CommitPreferences();
}

// Runs whole frames until the span is covered: 0.05 s in frames of 0.02 takes 3 frames. The 1e-9
// keeps rounding from adding one more when the span divides evenly.
void Runtime::RunFor(double seconds, double frameSeconds) {
    // A frame length of zero would never move `passed` forward, and the loop would not end.
    if (frameSeconds <= 0.0) return;
    // Counted here, not on the clock: the clock stands still in paused frames.
    for (double passed = 0.0; passed < seconds - 1e-9; passed += frameSeconds) Frame(frameSeconds);
}

void Runtime::RunFixedStep() {
    auto& c = clock_;
    c.inFixedStep = true;
    c.fixedTime += c.fixedDeltaTime;
    // Raised before the callbacks, so a NextFixedStep awaited in this step's FixedUpdate carries
    // the new count and resumes after the following step.
    ++c.fixedStepCount;
    // Behaviours enabled by an earlier step of this frame get their Start before this step's
    // FixedUpdate.
    RunPendingStarts();
    ForEachLiveBehaviour(kFixedUpdates,
                         [](Behaviour& b) { SafeCall(b, "FixedUpdate", [&] { b.FixedUpdate(); }); });
    // Physics moves after FixedUpdate, so what the callbacks set acts in this very step, and the
    // routines resumed next see its result.
    physics_->Step(static_cast<float>(c.fixedDeltaTime));
    routines_->ResumeFixedStep();
    c.inFixedStep = false;
}

template <class Fn>
void Runtime::ForEachLiveBehaviour(DispatchList list, Fn&& fn) {
    // Behaviours added during the pass wait for their Start; removed ones leave a hole.
    const std::vector<Behaviour*>& members = dispatch_[list];
    const size_t count = members.size();
    // Walks by index because a callback may attach a behaviour and make the vector grow, which
    // would invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = members[i];
        if (b && b->enableCalled_ && b->startCalled_ && !b->destroyRequested()) fn(*b);
    }
}

// Works in batches, since a Start may enable further behaviours, whose Starts then run in the next
// round of the same call. After 16 rounds the rest waits for the next call, so behaviours that
// keep creating others cannot hang the frame.
void Runtime::RunPendingStarts() {
    for (int guard = 0; guard < 16 && !pendingStart_.empty(); ++guard) {
        auto batch = std::exchange(pendingStart_, {});
        for (ObjectId id : batch) {
            auto* b = dynamic_cast<Behaviour*>(ObjectTable::Resolve(id));
            if (!b) continue;
            // Cleared before the checks below, so that a behaviour found disabled can be queued
            // again by EnableBehaviour.
            b->startQueued_ = false;
            if (b->startCalled_ || b->destroyRequested()) continue;
            if (!b->enableCalled_) continue;  // re-queued when enabled again
            b->startCalled_ = true;
            SafeCall(*b, "Start", [&] { b->Start(); });
        }
    }
}

// --- Lifecycle ----------------------------------------------------------------------------------

void Runtime::OnComponentAttached(Component& component) {
    ++componentChanges_;
    // The component remembers its position, so detaching can clear the entry without a search.
    component.componentIndex_ = static_cast<int>(components_.size());
    components_.push_back(&component);
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (b) {
        b->behaviourIndex_ = static_cast<int>(behaviours_.size());
        behaviours_.push_back(b);
        constexpr std::array<Behaviour::Callback, kDispatchLists> kCalls = {
            Behaviour::kFixedUpdate, Behaviour::kUpdate, Behaviour::kLateUpdate};
        for (size_t list = 0; list < kDispatchLists; ++list) {
            // A list holds only behaviours that override its callback, which spares each pass the
            // empty calls.
            if (!b->Overrides(kCalls[list])) continue;
            b->dispatchIndex_[list] = static_cast<int>(dispatch_[list].size());
            dispatch_[list].push_back(b);
        }
    }
    // During a Construct the waking is put off: the id is noted, and the outermost Construct wakes
    // the whole batch. Otherwise a behaviour on an active object gets its Awake right here, and
    // OnEnable if it is enabled.
    if (constructionDepth_ > 0) {
        constructed_.push_back(component.id());
        return;
    }
    if (b && component.gameObject().activeInHierarchy()) {
        Wake(*b);
        if (b->enabled_) EnableBehaviour(*b);
    }
}

// Entries are set to null and not erased, so a pass in progress keeps its indices. FlushDestroys
// closes the holes later.
void Runtime::OnComponentDetached(Component& component) {
    ++componentChanges_;
    if (component.componentIndex_ >= 0) components_[static_cast<size_t>(component.componentIndex_)] = nullptr;
    if (component.behaviourIndex_ >= 0) behaviours_[static_cast<size_t>(component.behaviourIndex_)] = nullptr;
    for (size_t list = 0; list < kDispatchLists; ++list) {
        int& slot = component.dispatchIndex_[list];
        if (slot >= 0) dispatch_[list][static_cast<size_t>(slot)] = nullptr;
        slot = -1;
    }
    component.componentIndex_ = -1;
    component.behaviourIndex_ = -1;
    listsHaveHoles_ = true;
}

// Awake runs at most once per behaviour, and not while a Construct is open.
void Runtime::Wake(Behaviour& b) {
    if (b.awoken_ || constructionDepth_ > 0) return;
    b.awoken_ = true;
    SafeCall(b, "Awake", [&] { b.Awake(); });
}

void Runtime::EnableBehaviour(Behaviour& b) {
    if (b.enableCalled_ || !b.awoken_ || b.destroyRequested()) return;
    b.enableCalled_ = true;
    SafeCall(b, "OnEnable", [&] { b.OnEnable(); });
    // enableCalled_ is read again because OnEnable may have disabled the behaviour, and then no
    // Start may be queued.
    if (!b.startCalled_ && !b.startQueued_ && b.enableCalled_) {
        b.startQueued_ = true;
        pendingStart_.push_back(b.id());
    }
}

// Does nothing without an earlier OnEnable, which keeps the two callbacks paired. The flag drops
// before the call, so disabling again from within OnDisable has no effect.
void Runtime::DisableBehaviour(Behaviour& b) {
    if (!b.enableCalled_) return;
    b.enableCalled_ = false;
    SafeCall(b, "OnDisable", [&] { b.OnDisable(); });
}

namespace {
// Goes depth first, with each parent before its children.
template <class Visit>
void VisitTree(GameObject& object, Visit&& visit) {
    visit(object);
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) VisitTree(t.GetChild(i).gameObject(), visit);
}
// Behaviours of `object` as ids, so a handler that destroys or adds components cannot upset the walk.
std::vector<ObjectId> BehaviourIds(const GameObject& object) {
    std::vector<ObjectId> ids;
    for (const auto& c : object.components())
        if (dynamic_cast<Behaviour*>(c.get())) ids.push_back(c->id());
    return ids;
}
}  // namespace

void Runtime::Activate(GameObject& object) {
    if (constructionDepth_ > 0) return;
    // The tree is gathered as ids first, because the handlers called below may destroy objects or
    // change the hierarchy.
    std::vector<ObjectId> objects;
    VisitTree(object, [&](GameObject& o) { objects.push_back(o.id()); });
    for (ObjectId oid : objects) {
        auto* o = dynamic_cast<GameObject*>(ObjectTable::Resolve(oid));
        // A child that is switched off itself stays inactive even when its parent becomes active.
        if (!o || !o->activeInHierarchy()) continue;
        for (ObjectId bid : BehaviourIds(*o)) {
            auto* b = dynamic_cast<Behaviour*>(ObjectTable::Resolve(bid));
            // Tested again for each behaviour, since the Awake of an earlier one may have
            // deactivated the object.
            if (!b || !o->activeInHierarchy()) continue;
            Wake(*b);
            if (b->enabled_) EnableBehaviour(*b);
        }
    }
}

// Expects the active state to be switched off already, as objects that still count as active are
// skipped. DisableBehaviour does not stop routines, so they are stopped here, also for behaviours
// that were not enabled.
void Runtime::Deactivate(GameObject& object) {
    std::vector<ObjectId> objects;
    VisitTree(object, [&](GameObject& o) { objects.push_back(o.id()); });
    for (ObjectId oid : objects) {
        auto* o = dynamic_cast<GameObject*>(ObjectTable::Resolve(oid));
        if (!o || o->activeInHierarchy()) continue;
        for (ObjectId bid : BehaviourIds(*o)) {
            auto* b = dynamic_cast<Behaviour*>(ObjectTable::Resolve(bid));
            if (!b) continue;
            DisableBehaviour(*b);
            routines_->StopAll(*b);
        }
    }
}

// Runs `build` with waking held back, then wakes what it attached. A nested call only lowers the
// depth, so an Instantiate inside a scene builder wakes together with the scene.
void Runtime::Construct(const std::function<void()>& build) {
    ++constructionDepth_;
    try {
        build();
    } catch (...) {
        // Without this, a throwing build would leave the depth raised, and no behaviour would wake
        // afterwards.
        --constructionDepth_;
        throw;
    }
    if (--constructionDepth_ > 0) return;
    // Taken out first, because an Awake may itself construct objects and fill the list anew.
    auto built = std::exchange(constructed_, {});
    // Every Awake of the batch first, then every OnEnable (which queues Start for the next phase).
    for (ObjectId id : built) {
        auto* b = dynamic_cast<Behaviour*>(ObjectTable::Resolve(id));
        if (b && b->gameObject().activeInHierarchy()) Wake(*b);
    }
    for (ObjectId id : built) {
        auto* b = dynamic_cast<Behaviour*>(ObjectTable::Resolve(id));
        if (b && b->enabled_ && b->gameObject().activeInHierarchy()) EnableBehaviour(*b);
    }
}

// --- Objects ------------------------------------------------------------------------------------

void Runtime::Adopt(std::unique_ptr<GameObject> root) {
    roots_.push_back(std::move(root));
}

// Hands ownership to the caller, or returns null when the object is not among the roots.
std::unique_ptr<GameObject> Runtime::Release(GameObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

GameObject& Runtime::Instantiate(const Template& blueprint, const Vector3& position, float rotationZ,
                                 Transform* parent) {
    GameObject* root = nullptr;
    // The object is placed before the blueprint builds on it, and Awake follows when the Construct
    // closes. Inside an outer Construct, Awake has therefore not run yet when this method returns.
    Construct([&] {
        root = &GameObject::Create(blueprint.name, parent);
        root->transform().SetPosition(position);
        root->transform().SetEulerZ(rotationZ);
        if (blueprint.build) blueprint.build(*root);
    });
    return *root;
}

// Marks the target and queues it for the end of the frame; further calls are then ignored. A
// delayed request leaves the mark unset, so the target keeps getting its callbacks until the delay
// has run out.
void Runtime::Destroy(Object& target, float delaySeconds) {
    if (target.destroyRequested_) return;
    if (delaySeconds > 0.0f) {
        delayedDestroys_.push_back({target.id(), clock_.time + delaySeconds});
        return;
    }
    target.destroyRequested_ = true;
    destroyQueue_.push_back(target.id());
}

void Runtime::DestroyImmediate(Object& target) {
    DestroyNow(target);
}

void Runtime::FlushDestroys() {
    // Destroy handlers may destroy more; a few rounds settle any chain.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        auto batch = std::exchange(destroyQueue_, {});
        // An object may be queued twice or have gone along with its parent; its id then resolves
        // to null and is skipped.
        for (ObjectId id : batch)
            if (Object* o = ObjectTable::Resolve(id)) DestroyNow(*o);
    }
    // Closing holes moves entries, so each stored index is rewritten: an entry at index 2 behind a
    // single hole moves to 1. Doing this during a dispatch pass would make the pass skip
    // behaviours.
    if (listsHaveHoles_) {
        auto compact = [](auto& list, auto&& index) {
            std::erase(list, nullptr);
            for (size_t i = 0; i < list.size(); ++i) index(*list[i]) = static_cast<int>(i);
        };
        compact(components_, [](Component& c) -> int& { return c.componentIndex_; });
        compact(behaviours_, [](Behaviour& b) -> int& { return b.behaviourIndex_; });
        for (size_t list = 0; list < kDispatchLists; ++list)
            compact(dispatch_[list], [list](Behaviour& b) -> int& { return b.dispatchIndex_[list]; });
        listsHaveHoles_ = false;
    }
}

// Marks the whole tree, then disables its behaviours, and only then calls OnDestroy, so the
// OnDisable calls are over before the first OnDestroy. Nothing is freed here; DestroyNow does that
// afterwards.
void Runtime::TearDown(GameObject& object) {
    std::vector<GameObject*> tree;
    VisitTree(object, [&](GameObject& o) {
        o.destroyRequested_ = true;
        tree.push_back(&o);
    });
    for (GameObject* o : tree)
        for (ObjectId bid : BehaviourIds(*o))
            if (auto* b = dynamic_cast<Behaviour*>(ObjectTable::Resolve(bid))) DisableBehaviour(*b);
    for (GameObject* o : tree)
        for (const auto& c : o->components()) {
            c->destroyRequested_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                routines_->StopAll(*b);
                invokes_->CancelAll(*b);
                // A behaviour that never woke gets no OnDestroy, and destroyed_ prevents a second
                // call.
                if (b->awoken_ && !b->destroyed_) {
                    b->destroyed_ = true;
                    SafeCall(*b, "OnDestroy", [&] { b->OnDestroy(); });
                }
            }
            c->destroyed_ = true;
        }
}

// Callbacks run while the object is still in its parent's list or in roots_; after that it is
// unlinked and freed. A target that is neither a GameObject nor a Component is left alone.
void Runtime::DestroyNow(Object& target) {
    if (auto* object = dynamic_cast<GameObject*>(&target)) {
        TearDown(*object);
        std::unique_ptr<GameObject> owned;
        if (object->parent_) {
            auto& siblings = object->parent_->children_;
            auto it = std::find_if(siblings.begin(), siblings.end(),
                                   [&](const auto& c) { return c.get() == object; });
            if (it != siblings.end()) {
                // Ownership moves out before the erase, so the destructors run only after the list
                // is whole again.
                owned = std::move(*it);
                siblings.erase(it);
            }
        } else {
            owned = Release(*object);
        }
        owned.reset();
        return;
    }
    auto* component = dynamic_cast<Component*>(&target);
    if (!component) return;
    component->destroyRequested_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        DisableBehaviour(*b);
        routines_->StopAll(*b);
        invokes_->CancelAll(*b);
        if (b->awoken_ && !b->destroyed_) {
            b->destroyed_ = true;
            SafeCall(*b, "OnDestroy", [&] { b->OnDestroy(); });
        }
    }
    component->destroyed_ = true;
    auto& list = component->gameObject().components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
    if (it != list.end()) {
        // Freed at the end of this block, after the entry has left the list.
        auto owned = std::move(*it);
        list.erase(it);
    }
}

// --- Scenes -------------------------------------------------------------------------------------

void Runtime::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    if (buildIndex < 0) return;
    // The table grows to reach the index: registering 5 in an empty table makes six entries, and 0
    // to 4 have no builder, so LoadScene refuses them.
    if (static_cast<size_t>(buildIndex) >= scenes_.size())
        scenes_.resize(static_cast<size_t>(buildIndex) + 1);
    scenes_[static_cast<size_t>(buildIndex)] = {std::move(name), std::move(builder)};
}

void Runtime::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount() || !scenes_[static_cast<size_t>(buildIndex)].builder) {
        Log::Error("scene {} is not registered; load ignored", buildIndex);
        return;
    }
    // Only recorded here, as Frame makes the switch at its end. A later request in the same frame
    // replaces this one.
    pendingScene_ = buildIndex;
    pendingAsync_ = nullptr;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    LoadScene(buildIndex);
    if (pendingScene_ == buildIndex) {
        pendingAsync_ = op;
    } else {
        op->isDone = true;  // nothing to load: report done so that no caller waits forever
        op->progress = 1.0f;
    }
    return op;
}

// Switches within the call, without waiting for the end of the frame.
void Runtime::LoadSceneImmediately(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount() || !scenes_[static_cast<size_t>(buildIndex)].builder) {
        Log::Error("scene {} is not registered", buildIndex);
        return;
    }
    SwitchScene(buildIndex);
}

std::string Runtime::activeSceneName() const {
    if (activeScene_ < 0 || activeScene_ >= static_cast<int>(scenes_.size())) return {};
    return scenes_[static_cast<size_t>(activeScene_)].name;
}

void Runtime::SwitchScene(int buildIndex) {
    // Everything of the old scene goes; objects marked to survive stay.
    std::vector<ObjectId> doomed;
    // A negative sceneIndex_ marks a root that survives. Ids are gathered first, because
    // DestroyNow erases from roots_.
    for (const auto& root : roots_)
        if (root->sceneIndex_ >= 0) doomed.push_back(root->id());
    for (ObjectId id : doomed)
        if (Object* o = ObjectTable::Resolve(id)) DestroyNow(*o);
    delayedDestroys_.erase(
        std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                       [](const DelayedDestroy& d) { return !ObjectTable::Resolve(d.target); }),
        delayedDestroys_.end());
    // Set before the hook and the builder run, so both already see the new scene as the active
    // one.
    activeScene_ = buildIndex;
    Log::Info("scene {} '{}' loaded", buildIndex, activeSceneName());
    if (sceneHook_) sceneHook_(buildIndex);
    // A copy, because a builder that registers another scene may make scenes_ grow and move the
    // function that is running.
    const SceneBuilder builder = scenes_[static_cast<size_t>(buildIndex)].builder;
    Construct([&] { builder(); });
}

// Marks the whole tree from its root, even when called on a child, because SwitchScene decides by
// the root alone.
void Runtime::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    VisitTree(*root, [](GameObject& o) { o.sceneIndex_ = -1; });
}

// --- Application --------------------------------------------------------------------------------

void Runtime::SetFocus(bool hasFocus) {
    if (focused_ == hasFocus) return;
    focused_ = hasFocus;
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->enableCalled_)
            SafeCall(*b, "OnApplicationFocus", [&] { b->OnApplicationFocus(hasFocus); });
    }
    // Comes after the loop, so a change of focus reaches behaviours as OnApplicationFocus before
    // any OnApplicationPause it causes.
    UpdatePause();
}

void Runtime::AddPauseSource(std::function<bool()> holds) {
    pauseSources_.push_back(std::move(holds));
}

void Runtime::AddFrameSystem(std::function<void()> system) {
    // The wrapper drops the real seconds to fit the common signature, and `false` leaves the
    // system out of paused frames.
    systems_.push_back({[system = std::move(system)](double) { system(); }, false});
}

void Runtime::AddRealTimeSystem(std::function<void(double realSeconds)> system) {
    systems_.push_back({std::move(system), true});
}

void Runtime::UpdatePause() {
    bool paused = !focused_;
    // holds() stands first so that each source is asked every time; with the operands swapped, the
    // first true would cut off the later ones.
    for (const auto& holds : pauseSources_) paused = holds() || paused;
    // Audio and behaviours are told only when the state changes, though this runs every frame.
    if (paused == paused_) return;
    paused_ = paused;
    Services::Get<AudioSystem>().SetApplicationPause(paused);
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->enableCalled_) SafeCall(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
    }
}

}  // namespace engine
