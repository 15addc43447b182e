#pragma once
// The engine's heart: owns the scene objects, runs the frame loop, the routines, the delayed calls,
// deferred destruction and scene loads. One Runtime is current at a time (`Runtime::Current()`);
// the desktop front end, the headless runner and every test create one.
//
// One frame (`Frame(seconds)`), in order:
//   1. clocks advance (scaled time = min(frame, maximumDeltaTime) x timeScale);
//   2. pending Starts;
//   3. fixed steps while the accumulator holds a fixedDeltaTime of scaled time, each: FixedUpdate,
//      physics step, contact messages, routines waiting for a fixed step, pending Starts;
//   4. Update, routines (scaled, real-time, next-frame, predicates), delayed calls, frame systems
//      (tweens, animation), LateUpdate;
//   5. draw (front end hook), end-of-frame routines;
//   6. deferred and due delayed destroys;
//   7. a pending scene load;
//   8. the frame's preference writes committed together (PrefStore::Commit).
// While the application is paused (no focus, or a pause source such as a full-screen ad holds) a
// frame only runs the real-time systems, draws and commits the preferences: no clock, physics step or
// routine moves.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameObject.h"
#include "core/Math.h"

namespace engine {

class Behaviour;
class PhysicsWorld;
class RoutineScheduler;
class InvokeScheduler;

/// A blueprint for a tree of objects: `build` fills the freshly created root. Awake runs for the
/// whole tree after `build` returns, so fields set in `build` are in place when Awake reads them.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

/// How many fixed steps a frame runs: a pure function of the accumulated scaled time.
struct FixedStepPlan {
    int steps = 0;
    double remainder = 0.0;
};
FixedStepPlan PlanFixedSteps(double accumulator, double fixedDeltaTime, int maxSteps);

/// Builds the objects of one scene (called with the new scene already current).
using SceneBuilder = std::function<void()>;

/// Progress of an asynchronous scene load. The scene switches at the end of the frame after it
/// was asked for, once `allowSceneActivation` is true.
struct AsyncOperation {
    float progress = 0.0f;  // 0 → 0.9 while held back by allowSceneActivation, 1 when done
    bool allowSceneActivation = true;
    bool isDone = false;
};

class Runtime final {
public:
    /// Becomes the current runtime; a check fails while another exists.
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The current runtime; a check fails when there is none.
    static Runtime& Current();
    static bool Exists();

    /// Runs one frame of `unscaledSeconds` of real time.
    void Frame(double unscaledSeconds);
    /// Runs frames of `frameSeconds` until `seconds` of real time have passed (paused frames count).
    void RunFor(double seconds, double frameSeconds);

    // --- Scenes ---
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    /// Loads the scene at the end of this frame: every object not marked to survive is destroyed.
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    /// Builds scene `buildIndex` right now (used once at boot and by tests).
    void LoadSceneImmediately(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }
    std::string activeSceneName() const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    void DontDestroyOnLoad(GameObject& root);

    // --- Objects ---
    GameObject& Instantiate(const Template& blueprint, const Vector3& position = {}, float rotationZ = 0.0f,
                            Transform* parent = nullptr);
    /// Destroys the object (and its children) or component at the end of the frame, or once
    /// `delaySeconds` of scaled time have passed.
    void Destroy(Object& target, float delaySeconds = 0.0f);
    /// Destroys at once; for scene teardown and tests. Never call it from inside a physics callback.
    void DestroyImmediate(Object& target);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    /// Runs `build` with lifecycle calls held back, then wakes every object it created.
    void Construct(const std::function<void()>& build);

    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (auto* t = ComponentAs<T>(c); t && Live(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = ComponentAs<T>(c); t && Live(*c)) out.push_back(t);
        return out;
    }

    // --- Application ---
    /// Sends the focus notification to every behaviour. Without focus the application is paused.
    void SetFocus(bool hasFocus);
    bool hasFocus() const { return focused_; }
    /// Holds the application paused while `holds()` returns true, as focus loss does (a full-screen
    /// ad). Asked at the start of every frame; kept for the runtime's life.
    void AddPauseSource(std::function<bool()> holds);
    /// No focus, or a pause source holds: frames only run the real-time systems and draw, no game or
    /// real time passes for the game, and the audio is held. Behaviours hear OnApplicationPause
    /// when this changes.
    bool paused() const { return paused_; }
    /// Adds an engine system run once per frame after the delayed calls and before LateUpdate
    /// (tweens, animation). Systems run in the order added; they are kept for the runtime's life.
    void AddFrameSystem(std::function<void()> system);
    /// Adds a system that also runs in paused frames, given each frame's real seconds: what lives
    /// outside the game's clocks (the simulated ad networks count their ads' seconds with it).
    void AddRealTimeSystem(std::function<void(double realSeconds)> system);
    /// A hook run in the draw slot of every frame (the desktop renderer).
    void SetDrawHook(std::function<void()> draw) { drawHook_ = std::move(draw); }
    /// A hook run as scene `buildIndex` is about to be built, the old scene gone (a recording starts).
    void SetSceneHook(std::function<void(int buildIndex)> hook) { sceneHook_ = std::move(hook); }

    /// Counts every component attached to or detached from any object: while it stays the same, no
    /// object's list of components has changed.
    static uint64_t componentChanges() { return componentChanges_; }

    PhysicsWorld& physics() { return *physics_; }
    RoutineScheduler& routines() { return *routines_; }
    InvokeScheduler& invokes() { return *invokes_; }

    struct Clock {
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double deltaTime = 0.0;
        double unscaledDeltaTime = 0.0;
        double fixedDeltaTime = 0.02;
        double timeScale = 1.0;
        double maximumDeltaTime = 1.0 / 3.0;
        double accumulator = 0.0;
        long frameCount = 0;
        long fixedStepCount = 0;
        bool inFixedStep = false;
    };
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    friend class Component;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct DelayedDestroy {
        ObjectId target;
        double dueTime;
    };
    struct FrameSystem {
        std::function<void(double realSeconds)> run;
        bool runsWhilePaused = false;
    };

    static bool Live(const Component& c) {
        return !c.destroyRequested() && c.gameObject().activeInHierarchy();
    }

    // Called by GameObject / Behaviour.
    void Adopt(std::unique_ptr<GameObject> root);
    std::unique_ptr<GameObject> Release(GameObject& root);
    void OnComponentAttached(Component& component);
    void OnComponentDetached(Component& component);
    void Activate(GameObject& object);    // Awake / OnEnable for a subtree that became active
    void Deactivate(GameObject& object);  // OnDisable + routine stop for a subtree that became inactive
    void Wake(Behaviour& b);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);

    /// The per-frame calls, each made only on the behaviours whose class overrides it.
    enum DispatchList { kFixedUpdates, kUpdates, kLateUpdates, kDispatchLists };

    void RunPendingStarts();
    void RunFixedStep();
    template <class Fn>
    void ForEachLiveBehaviour(DispatchList list, Fn&& fn);
    void FlushDestroys();
    void DestroyNow(Object& target);
    void TearDown(GameObject& object);
    void SwitchScene(int buildIndex);
    /// Re-reads focus and the pause sources; on a change holds or releases the audio and notifies.
    void UpdatePause();

    static Runtime* current_;
    inline static uint64_t componentChanges_ = 1;

    Clock clock_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // creation order; nullptr = removed, compacted after destroys
    std::vector<Behaviour*> behaviours_;  // dispatch order = creation order
    // The behaviours of behaviours_ that override each per-frame call, in the same order.
    std::array<std::vector<Behaviour*>, kDispatchLists> dispatch_;
    std::vector<ObjectId> pendingStart_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<SceneEntry> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::shared_ptr<AsyncOperation> pendingAsync_;
    int constructionDepth_ = 0;
    std::vector<ObjectId> constructed_;
    bool focused_ = true;
    bool paused_ = false;
    std::vector<std::function<bool()>> pauseSources_;
    bool listsHaveHoles_ = false;
    std::function<void()> drawHook_;
    std::function<void(int)> sceneHook_;
    std::vector<FrameSystem> systems_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;
};

// Free functions in the style of the engines we follow.
inline GameObject& Instantiate(const Template& blueprint, const Vector3& position = {},
                               float rotationZ = 0.0f, Transform* parent = nullptr) {
    return Runtime::Current().Instantiate(blueprint, position, rotationZ, parent);
}
inline void Destroy(Object& target, float delaySeconds = 0.0f) {
    Runtime::Current().Destroy(target, delaySeconds);
}
inline void DontDestroyOnLoad(GameObject& root) {
    Runtime::Current().DontDestroyOnLoad(root);
}

}  // namespace engine
