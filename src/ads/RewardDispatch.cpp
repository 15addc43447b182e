/*
 * Looks up the handler for the pending reward number, runs it, and clears the number only after a
 * normal return. A reward that fails or has no handler therefore stays pending for a later
 * dispatch.
 */
#include "ads/RewardDispatch.h"

#include <exception>
#include <utility>

#include "home/MainManager.h"
#include "services/Log.h"

using engine::Log;

void RewardDispatch::Register(int rewardNo, Handler handler) {
    // An empty function is refused here because calling it in Dispatch would throw.
    if (rewardNo <= 0 || !handler) {
        Log::Error("RewardDispatch: refused a handler for reward {}", rewardNo);
        return;
    }
    table.get()[rewardNo] = std::move(handler);
}

bool RewardDispatch::IsRegistered(int rewardNo) {
    return table.get().contains(rewardNo);
}

RewardDispatch::Outcome RewardDispatch::Dispatch() {
    // Read once, so the logs and the test for 17 use the number dispatched even if the handler
    // changes RewardNo.
    const int rewardNo = MainManager::RewardNo;
    if (rewardNo == kNoReward) {
        Log::Info("0");
        return Outcome::NothingPending;
    }
    auto it = table.get().find(rewardNo);
    if (it == table.get().end()) return Outcome::Unknown;
    // A copy, so a handler that registers or replaces handlers cannot pull the one running from under us.
    const Handler handler = it->second;
    try {
        handler();
    } catch (const std::exception& e) {
        Log::Error("Reward {} failed: {}", rewardNo, e.what());
        return Outcome::Failed;
    } catch (...) {
        Log::Error("Reward {} failed with an unknown exception", rewardNo);
        return Outcome::Failed;
    }
    if (rewardNo != kKeptUntilPopUpCloses) MainManager::RewardNo = kNoReward;
    return Outcome::Paid;
}
