#pragma once
// Delayed and repeating calls by operation name, on scaled time. A call never runs in the frame it
// was scheduled in; it runs in the Update phase of the first later frame whose time has reached it.

#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"

namespace engine {

class Behaviour;

class InvokeScheduler final {
public:
    void Schedule(Behaviour& owner, std::string_view name, double delay, double rate);
    void Cancel(const Behaviour& owner, std::string_view name);
    void CancelAll(const Behaviour& owner);
    bool IsPending(const Behaviour& owner, std::string_view name) const;
    bool IsPending(const Behaviour& owner) const;
    void RunDue();
    void Clear() { calls_.clear(); }

private:
    struct Call {
        ObjectId owner;
        std::string name;
        double due = 0.0;
        double rate = -1.0;  // < 0: once
        long scheduledFrame = 0;
        bool cancelled = false;
    };
    std::vector<Call> calls_;
};

}  // namespace engine
