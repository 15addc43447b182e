// Lifecycle order, weak references, deferred destruction, activation and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Runtime.h"
#include "core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string>* journal = nullptr;

/// Writes every lifecycle call it receives into the journal as "<label>.<call>".
class Recorder : public Behaviour {
public:
    std::string label = "r";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* call) {
        if (journal) journal->push_back(label + "." + call);
    }
};

class LifecycleTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        journal = &log;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        journal = nullptr;
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
    std::vector<std::string> log;
};

TEST_F(LifecycleTest, FirstFrameRunsStartThenFixedThenUpdateThenLate) {
    frameSeconds = 0.02;  // exactly one fixed step per frame
    auto& go = GameObject::Create("a");
    go.AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "r.Update",
                                             "r.LateUpdate"}));
}

// Classes that override some per-frame calls and not others, in the ways game code does.
class UpdateOnly : public Behaviour {
public:
    std::string label;
    void Update() override { journal->push_back(label + ".Update"); }
};
class StepsOnly : public Behaviour {
public:
    std::string label;
    void FixedUpdate() override { journal->push_back(label + ".FixedUpdate"); }
};
class QuietSubclass final : public UpdateOnly {};  // inherits its parent's Update
class PrivateLate final : public Behaviour {
public:
    std::string label;

private:
    void LateUpdate() override { journal->push_back(label + ".LateUpdate"); }
};
class StaysInTouch final : public Behaviour {
    void OnTriggerStay2D(Collider2D& /*other*/) override {}
    void OnCollisionStay2D(const Collision2D& /*collision*/) override {}
};
class Idle final : public Behaviour {};

TEST(CallbackOverridesTest, EachClassIsCalledForWhatItOverridesAndOnlyThat) {
    struct Case {
        const char* name;
        unsigned overridden;
        unsigned expected;
    };
    using B = Behaviour;
    const Case cases[] = {
        {"Update only", B::CallbacksOverriddenBy<UpdateOnly>(), B::kUpdate},
        {"FixedUpdate only", B::CallbacksOverriddenBy<StepsOnly>(), B::kFixedUpdate},
        {"inherited from a parent class", B::CallbacksOverriddenBy<QuietSubclass>(), B::kUpdate},
        {"a private override", B::CallbacksOverriddenBy<PrivateLate>(), B::kLateUpdate},
        {"stay messages", B::CallbacksOverriddenBy<StaysInTouch>(), B::kTriggerStay | B::kCollisionStay},
        {"nothing", B::CallbacksOverriddenBy<Idle>(), 0u},
        {"everything", B::CallbacksOverriddenBy<Recorder>(), B::kFixedUpdate | B::kUpdate | B::kLateUpdate},
    };
    for (const Case& c : cases) EXPECT_EQ(c.overridden, c.expected) << c.name;
}

TEST_F(LifecycleTest, BehavioursThatOverrideACallAreCalledInCreationOrderAmongOthersThatDoNot) {
    frameSeconds = 0.02;  // exactly one fixed step per frame
    auto& go = GameObject::Create("mixed");
    go.AddComponent<UpdateOnly>().label = "u1";
    go.AddComponent<Idle>();
    go.AddComponent<StepsOnly>().label = "s1";
    go.AddComponent<PrivateLate>().label = "p1";
    auto& doomed = go.AddComponent<UpdateOnly>();
    doomed.label = "gone";
    go.AddComponent<QuietSubclass>().label = "q1";
    go.AddComponent<Recorder>().label = "r";
    go.AddComponent<UpdateOnly>().label = "u2";
    Frames(1);
    log.clear();
    runtime().Destroy(doomed);
    Frames(1);  // destroyed at this frame's end, after its last Update
    auto& late = GameObject::Create("late");
    late.AddComponent<StepsOnly>().label = "s2";
    late.AddComponent<UpdateOnly>().label = "u3";
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"s1.FixedUpdate", "r.FixedUpdate", "s2.FixedUpdate", "u1.Update",
                                             "q1.Update", "r.Update", "u2.Update", "u3.Update",
                                             "p1.LateUpdate", "r.LateUpdate"}))
        << "the destroyed one gone, the new ones last, the rest as created";
}

TEST_F(LifecycleTest, TemplateWakesWholeTreeBeforeAnyStartAndSeesFieldsSetByBuilder) {
    std::string labelSeenInAwake;
    struct Reader : Behaviour {
        std::string* seen = nullptr;
        std::string value;
        void Awake() override { *seen = value; }
    };
    Template bike{"Bike", [&](GameObject& root) {
                      root.AddComponent<Recorder>().label = "root";
                      auto& child = GameObject::Create("Wheel", &root.transform());
                      child.AddComponent<Recorder>().label = "wheel";
                      auto& reader = child.AddComponent<Reader>();
                      reader.seen = &labelSeenInAwake;
                      reader.value = "set-by-builder";
                      EXPECT_TRUE(log.empty()) << "no lifecycle call while the tree is being built";
                  }};
    auto& root = Instantiate(bike, {3, 4, 0}, 90.0f);
    EXPECT_EQ(labelSeenInAwake, "set-by-builder");
    EXPECT_EQ(log,
              (std::vector<std::string>{"root.Awake", "wheel.Awake", "root.OnEnable", "wheel.OnEnable"}));
    EXPECT_FLOAT_EQ(root.transform().position().x, 3.0f);
    EXPECT_FLOAT_EQ(root.transform().eulerZ(), 90.0f);
    Frames(1);
    EXPECT_EQ(Count("root.Start"), 1);
    EXPECT_EQ(Count("wheel.Start"), 1);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndStopsUpdatingWhenDeactivated) {
    auto& parent = GameObject::Create("parent");
    parent.SetActive(false);
    auto& child = GameObject::Create("child", &parent.transform());
    child.AddComponent<Recorder>();
    EXPECT_FALSE(child.activeInHierarchy());
    Frames(2);
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Count("r.Update"), 1);
    parent.SetActive(false);
    EXPECT_EQ(log.back(), "r.OnDisable");
    Frames(3);
    EXPECT_EQ(Count("r.Update"), 1);
    parent.SetActive(true);
    Frames(1);
    EXPECT_EQ(Count("r.Awake"), 1) << "Awake runs once";
    EXPECT_EQ(Count("r.Start"), 1) << "Start runs once";
    EXPECT_EQ(Count("r.OnEnable"), 2);
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwakeButNotStartedUntilEnabled) {
    auto& go = GameObject::Create("a");
    Template t{"t", [](GameObject& root) { root.AddComponent<Recorder>().SetEnabled(false); }};
    auto& made = Instantiate(t);
    (void)go;
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake"}));
    made.GetComponent<Recorder>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Count("r.Start"), 1);
    EXPECT_EQ(Count("r.Update"), 1);
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndRefsEmptyAfterwards) {
    auto& go = GameObject::Create("doomed");
    auto& rec = go.AddComponent<Recorder>();
    Ref<GameObject> objectRef(go);
    Ref<Recorder> componentRef(rec);
    Frames(1);
    struct Killer : Behaviour {
        Ref<GameObject> target;
        bool stillThereAfterDestroy = false;
        void Update() override {
            if (!target) return;
            Destroy(*target);
            stillThereAfterDestroy = static_cast<bool>(target);
        }
    };
    auto& killer = GameObject::Create("killer").AddComponent<Killer>();
    killer.target = objectRef;
    Frames(2);  // Start of the killer, then its Update destroys
    EXPECT_TRUE(killer.stillThereAfterDestroy) << "the object lives until the end of the frame";
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(Count("r.OnDisable"), 1);
    EXPECT_EQ(Count("r.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DestroyWithDelayUsesScaledTime) {
    auto& go = GameObject::Create("later");
    Ref<GameObject> ref(go);
    runtime().Destroy(go, 1.0f);
    Seconds(0.9);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(0.0f);
    Seconds(5.0);
    EXPECT_TRUE(ref) << "a delayed destroy stands still at time scale 0";
    Time::SetTimeScale(1.0f);
    Seconds(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    auto& go = GameObject::Create("host");
    auto& rec = go.AddComponent<Recorder>();
    Ref<Recorder> ref(rec);
    runtime().Destroy(rec);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(Count("r.OnDestroy"), 1);
}

/// A final class, and a final class derived from the open Recorder.
class Plain final : public Behaviour {};
class LoudRecorder final : public Recorder {};

TEST_F(LifecycleTest, ComponentLookupsFindExactlyTheClassAskedForOrOneDerivedFromIt) {
    auto& first = GameObject::Create("first");
    auto& second = GameObject::Create("second");
    auto& loud = first.AddComponent<LoudRecorder>();
    auto& plain = second.AddComponent<Plain>();
    auto& recorder = second.AddComponent<Recorder>();
    EXPECT_EQ(first.GetComponent<LoudRecorder>(), &loud);
    EXPECT_EQ(first.GetComponent<Recorder>(), &loud) << "a subclass answers for its base";
    EXPECT_EQ(first.GetComponent<Plain>(), nullptr);
    EXPECT_EQ(second.GetComponent<LoudRecorder>(), nullptr) << "its base does not answer for it";
    EXPECT_EQ(second.GetComponent<Plain>(), &plain);
    EXPECT_EQ(second.GetComponents<Recorder>(), std::vector<Recorder*>{&recorder});
    EXPECT_EQ(runtime().FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{&loud, &recorder}));
    // Destroyed at once, a component leaves a hole in the runtime's list until the frame ends.
    runtime().DestroyImmediate(plain);
    EXPECT_EQ(runtime().FindObjectOfType<Plain>(), nullptr);
    EXPECT_EQ(runtime().FindObjectOfType<LoudRecorder>(), &loud);
}

TEST_F(LifecycleTest, SceneLoadDestroysAllButSurvivors) {
    Ref<GameObject> survivor, local;
    runtime().RegisterScene(0, "Loading", [&] {
        auto& keep = GameObject::Create("Keep");
        keep.AddComponent<Recorder>().label = "keep";
        DontDestroyOnLoad(keep);
        survivor = keep;
        local = GameObject::Create("Local");
    });
    runtime().RegisterScene(2, "Home", [&] { GameObject::Create("HomeRoot").tag = "Home"; });
    runtime().LoadSceneImmediately(0);
    EXPECT_EQ(runtime().activeSceneName(), "Loading");
    runtime().LoadScene(2);
    EXPECT_TRUE(local) << "the load happens at the end of the frame";
    Frames(1);
    EXPECT_EQ(runtime().activeSceneIndex(), 2);
    EXPECT_TRUE(survivor);
    EXPECT_FALSE(local);
    EXPECT_NE(GameObject::FindWithTag("Home"), nullptr);
    EXPECT_EQ(Count("keep.OnDestroy"), 0);
    runtime().LoadScene(7);  // not registered: ignored, logged
    Frames(1);
    EXPECT_EQ(runtime().activeSceneIndex(), 2);
}

TEST_F(LifecycleTest, AsyncSceneLoadWaitsForActivation) {
    runtime().RegisterScene(1, "Splash", [] {});
    runtime().RegisterScene(2, "Home", [] {});
    runtime().LoadSceneImmediately(1);
    auto op = runtime().LoadSceneAsync(2);
    op->allowSceneActivation = false;
    Frames(3);
    EXPECT_EQ(runtime().activeSceneIndex(), 1);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(runtime().activeSceneIndex(), 2);
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject::Create("bad").AddComponent<Thrower>();
    GameObject::Create("good").AddComponent<Recorder>();
    LogCapture capture;
    Frames(2);
    EXPECT_TRUE(capture.ContainsError("boom"));
    EXPECT_EQ(Count("r.Update"), 2);
}

TEST_F(LifecycleTest, TransformWorldPoseFollowsParents) {
    auto& parent = GameObject::Create("p");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerZ(90);
    parent.transform().SetLocalScale({2, 2, 1});
    auto& child = GameObject::Create("c", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.transform().position().y, 0.0f, 1e-5f);
    // Reparenting keeps the world pose.
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.transform().eulerZ(), 90.0f, 1e-5f);
    EXPECT_EQ(parent.transform().Find("c"), nullptr);
}

}  // namespace
