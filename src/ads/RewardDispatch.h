#pragma once
// The one table of rewarded-video rewards: MainManager::RewardNo names the reward a screen offered,
// and when the video has been watched the reward routine (AdmobController::GiveReward) runs the
// handler registered here under that value.
//
// Every screen that offers a video registers its handler with Register (once per run, from the
// component that owns the reward). A handler reaches its own singleton and throws when it is not in
// the loaded scene; the dispatch then logs it and keeps RewardNo, so nothing is lost or paid twice.

#include <functional>
#include <map>

#include "core/Statics.h"

class RewardDispatch final {
public:
    using Handler = std::function<void()>;

    /// The settings panel's free coins: RewardNo stays 17 after its handler, until the
    /// acknowledgement pop-up closes (the pop-up then shows the medium banner and clears it).
    static constexpr int kKeptUntilPopUpCloses = 17;
    /// RewardNo when no reward is pending.
    static constexpr int kNoReward = 0;

    /// What one dispatch did.
    enum class Outcome {
        NothingPending,  ///< RewardNo was 0 (logged "0")
        Paid,            ///< the handler ran and returned
        Unknown,         ///< no handler for the value: nothing happens, RewardNo kept
        Failed,          ///< the handler threw: logged, RewardNo kept
    };

    /// Adds (or replaces) the handler of reward `rewardNo` (> 0; 0 means "none pending" and is refused).
    static void Register(int rewardNo, Handler handler);
    static bool IsRegistered(int rewardNo);

    /// Runs the handler that MainManager::RewardNo names and then sets RewardNo to 0 (17 excepted).
    static Outcome Dispatch();

private:
    static inline engine::Static<std::map<int, Handler>> table;
};
