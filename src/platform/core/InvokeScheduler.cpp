#include "core/InvokeScheduler.h"

#include <algorithm>
#include <exception>

#include "core/Component.h"
#include "core/Runtime.h"
#include "services/Log.h"

namespace engine {

namespace {
// A repeating call catches up at most this many periods in one frame (a tiny rate after a long
// frame must not stall the loop).
constexpr int kMaxCatchUp = 100;
}  // namespace

void InvokeScheduler::Schedule(Behaviour& owner, std::string_view name, double delay, double rate) {
    const auto& clock = Runtime::Current().clock();
    calls_.push_back(
        {owner.id(), std::string(name), clock.time + std::max(0.0, delay), rate, clock.frameCount, false});
}

void InvokeScheduler::Cancel(const Behaviour& owner, std::string_view name) {
    for (auto& c : calls_)
        if (c.owner == owner.id() && c.name == name) c.cancelled = true;
}

void InvokeScheduler::CancelAll(const Behaviour& owner) {
    for (auto& c : calls_)
        if (c.owner == owner.id()) c.cancelled = true;
}

bool InvokeScheduler::IsPending(const Behaviour& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner.id() && c.name == name;
    });
}

bool InvokeScheduler::IsPending(const Behaviour& owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == owner.id(); });
}

void InvokeScheduler::RunDue() {
    const auto& clock = Runtime::Current().clock();
    const size_t count = calls_.size();  // calls scheduled by the calls below wait for a later frame
    for (size_t i = 0; i < count; ++i) {
        for (int n = 0; n < kMaxCatchUp; ++n) {
            Call& call = calls_[i];
            if (call.cancelled || call.scheduledFrame >= clock.frameCount || call.due > clock.time) break;
            auto* owner = dynamic_cast<Behaviour*>(ObjectTable::Resolve(call.owner));
            if (!owner || owner->destroyRequested()) {
                call.cancelled = true;
                break;
            }
            if (call.rate > 0.0) {
                call.due += call.rate;
            } else {
                call.cancelled = true;
            }
            std::string name = call.name;  // `calls_` may grow inside the call
            owner->CallInvokable(name);
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace engine
