#pragma once
// The blast effects shown for crashes, mines and rocket hits: TotalBombs copies of the blast template
// made before the first frame and reused. How a shown blast hides itself again is the template's
// business (its own timer or animation); a hidden copy is free again.
//
// The pool also owns the skeleton that plays the blast clip: SetBlastState("EnemyBlast") starts it
// looping at a fifth of normal speed, and asking for the clip already playing changes nothing.

#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Runtime.h"
#include "core/Statics.h"

namespace engine {
class SkeletonAnimation;
class Transform;
}  // namespace engine

class BombEffectPooler final : public engine::Behaviour {
public:
    /// The only state SetBlastState acts on.
    static constexpr std::string_view kEnemyBlast = "EnemyBlast";
    /// Playback rate of the blast clip.
    static constexpr float kBlastTimeScale = 0.2f;

    /// The first inactive blast copy, or nullptr.
    engine::GameObject* GetBombs();
    /// "EnemyBlast": the blast clip, looping, at kBlastTimeScale. Any other state does nothing.
    void SetBlastState(std::string_view state);
    /// Plays `animation` on track 0 of `skeletonAnimation` with `loop` at `timeScale` (that track's
    /// rate) and remembers it in `currentAnimation`; nothing when it is `currentAnimation` already.
    void SetAnimForBlast(std::string_view animation, bool loop, float timeScale);

    /// Shows a blast at `at`'s position and rotation: the first free copy of the scene's pool,
    /// activated. nullptr, and nothing shown, when there is no pool or no free copy.
    static engine::GameObject* ShowBlast(const engine::Transform& at);

    /// Registers `instance`.
    void Awake() override;
    /// `CurrentState`, `currentAnimation` := "EnemyBlast", SetBlastState("EnemyBlast"), then the copies.
    void Start() override;
    /// Destroys every copy still there.
    void OnDestroy() override;

    /// The pool of the gameplay scene, set when it is created.
    static inline engine::Static<engine::Ref<BombEffectPooler>> instance;

    /// Name of the blast clip of `skeletonAnimation`.
    std::string Blast;
    /// The last state asked for and the clip last played.
    std::string CurrentState;
    std::string currentAnimation;
    /// The skeleton that plays the blast clip.
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    /// One blast effect, to copy.
    engine::Template BombEffect;
    /// Pool size; the pool never grows.
    int TotalBombs = 0;
    /// The copies, in creation order.
    std::vector<engine::Ref<engine::GameObject>> ListBombs;
};
