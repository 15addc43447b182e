/*
 * Owns the two ad networks and merges what their simulations show into one screen. Each network is
 * held twice: as a shared interface pointer that owns it, and as a raw simulation pointer that is
 * null for any other implementation. Screen and PressClose use only the raw pointers, asking the
 * primary network first.
 */
#include "sdk/AdNetworks.h"

#include <cstdint>

#include "core/Services.h"
#include "sdk/PrimaryAdNetworkSimulation.h"
#include "sdk/SecondAdNetworkSimulation.h"
#include "services/Random.h"
#include "services/Settings.h"

namespace engine {
namespace {

// A non-zero setting gives repeatable ads and leaves Random untouched. With 0 the draw advances
// Random once, so the point at which AdNetworks is constructed affects the seed.
std::uint64_t SimulationSeed(const Settings& settings) {
    const int seed = settings.GetInt("ad_simulation.seed", 0);
    if (seed != 0) return static_cast<std::uint64_t>(seed);
    // One draw ties the ad simulation to the run's seed without touching the game's later draws.
    return Services::Get<Random>().NextU64();
}

std::shared_ptr<SecondAdNetworkSimulation> MakeSecond(const Settings& settings, std::uint64_t seed) {
    auto second = SecondAdNetworkSimulation::Create(
        SimulatedAdConfig::FromSettings(settings, "ad_sim_second", "Vexa"), seed);
    second->AddRewardedPlacement(settings.GetString("ad_second.rewarded_placement", "Rewarded_Android"));
    return second;
}

}  // namespace

AdNetworks::AdNetworks() {
    const Settings& settings = Services::Get<Settings>();
    const std::uint64_t seed = SimulationSeed(settings);
    auto primary = PrimaryAdNetworkSimulation::Create(
        SimulatedAdConfig::FromSettings(settings, "ad_sim_primary", "Admob"), seed);
    // The second stream is offset so the two networks do not draw the same numbers.
    auto second = MakeSecond(settings, seed ^ 0x9E3779B97F4A7C15ull);
    // The raw pointers must be taken before the moves below empty the locals; they stay valid
    // because the members keep the objects alive.
    simulatedPrimary_ = primary.get();
    simulatedSecond_ = second.get();
    primary_ = std::move(primary);
    second_ = std::move(second);
}

AdNetworks::AdNetworks(std::shared_ptr<PrimaryAdNetwork> primary, std::shared_ptr<SecondAdNetwork> second)
    : primary_(std::move(primary)),
      second_(std::move(second)),
      simulatedPrimary_(dynamic_cast<PrimaryAdNetworkSimulation*>(primary_.get())),
      simulatedSecond_(dynamic_cast<SecondAdNetworkSimulation*>(second_.get())) {}

AdNetworks::~AdNetworks() = default;

AdNetworkScreen AdNetworks::Screen() const {
    AdNetworkScreen screen;
    if (simulatedPrimary_) {
        screen.fullScreen = simulatedPrimary_->FullScreen();
        screen.banners = simulatedPrimary_->Banners();
    }
    // The primary network's full-screen ad wins; the second's appears only when there is none.
    if (simulatedSecond_ && !screen.fullScreen) screen.fullScreen = simulatedSecond_->FullScreen();
    return screen;
}

bool AdNetworks::PressClose() {
    // Returning at the first success keeps one press from closing an ad in both networks.
    if (simulatedPrimary_ && simulatedPrimary_->PressClose()) return true;
    return simulatedSecond_ && simulatedSecond_->PressClose();
}

}  // namespace engine
