#pragma once
// The two ad networks the game talks to, as one service: `Services::Get<engine::AdNetworks>()`.
// By default both are the local simulations, configured from the settings (sections ad_sim_primary,
// ad_sim_second, ad_simulation) and seeded from ad_simulation.seed (0: one draw of the game's
// Random). The front end reads Screen() to draw the ads and sends its close input to PressClose.
// Main thread only.

#include <memory>

#include "sdk/AdNetworkScreen.h"
#include "sdk/PrimaryAdNetwork.h"
#include "sdk/SecondAdNetwork.h"

namespace engine {

class PrimaryAdNetworkSimulation;
class SecondAdNetworkSimulation;

class AdNetworks final {
public:
    /// Both simulations, configured from `Services::Get<Settings>()`.
    AdNetworks();
    /// Given networks (a real SDK binding, or simulations a test configured).
    AdNetworks(std::shared_ptr<PrimaryAdNetwork> primary, std::shared_ptr<SecondAdNetwork> second);
    ~AdNetworks();
    AdNetworks(const AdNetworks&) = delete;
    AdNetworks& operator=(const AdNetworks&) = delete;

    PrimaryAdNetwork& primary() const { return *primary_; }
    SecondAdNetwork& second() const { return *second_; }
    /// The simulation behind primary(), or nullptr for a real SDK.
    PrimaryAdNetworkSimulation* simulatedPrimary() const { return simulatedPrimary_; }
    /// The simulation behind second(), or nullptr for a real SDK.
    SecondAdNetworkSimulation* simulatedSecond() const { return simulatedSecond_; }

    /// What the simulated networks show now (empty for real SDKs, which draw themselves).
    AdNetworkScreen Screen() const;
    /// The full-screen ad's close control; true when it closed one.
    bool PressClose();

private:
    std::shared_ptr<PrimaryAdNetwork> primary_;
    std::shared_ptr<SecondAdNetwork> second_;
    PrimaryAdNetworkSimulation* simulatedPrimary_ = nullptr;  // views of the two above
    SecondAdNetworkSimulation* simulatedSecond_ = nullptr;
};

}  // namespace engine
