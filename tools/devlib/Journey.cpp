/*
 * Steps a scripted headless run and answers questions about the race by reading the live game
 * objects. The constructor fixes the launch options, and frames then come from the script that the
 * class wraps. The static queries look the race controller, gates, rider and ad screen up again on
 * each call, so no pointer is kept across a scene load. Without a race controller they answer null
 * or false.
 */
#include "devlib/Journey.h"

#include <algorithm>

#include "bike/Rider.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Services.h"
#include "physics/BoxCollider2D.h"
#include "race/Checkpoint.h"
#include "race/GameplayManager.h"
#include "sdk/AdNetworks.h"
#include "state/Tags.h"
#include "ui/Button.h"
#include "ui/Canvas.h"

namespace app {

namespace {

RunOptions CampaignOne(const std::filesystem::path& dataDir, uint64_t seed) {
    RunOptions options = MenuScript::FromLaunch(dataDir, Journey::kFrameSeconds);
    options.seed = seed;
    options.autostart = Autostart{1, 1};
    options.bot = true;
    return options;
}

// A gate with no box collider counts as not passed.
bool TriggerOff(const engine::GameObject& gate) {
    const auto* trigger = gate.GetComponent<engine::BoxCollider2D>();
    return trigger && !trigger->enabled();
}

}  // namespace

Journey::Journey(const std::filesystem::path& dataDir, uint64_t seed) : script_(CampaignOne(dataDir, seed)) {}

std::optional<engine::Vector3> Journey::RunUntilNewBike(double seconds) {
    // Looked up every frame: a scene load on the way replaces the race controller.
    const auto bike = [] {
        const GameplayManager* race = Race();
        return race ? race->playerObject.get() : nullptr;
    };
    // Bikes are told apart by id, since a new object could reuse the address of a destroyed one.
    // If there is no bike yet, the default id stands in and the first bike to appear counts as
    // new.
    const engine::ObjectId before = bike() ? bike()->id() : engine::ObjectId{};
    std::optional<engine::Vector3> at;
    RunUntil(
        [&] {
            // Frames without a bike keep the wait going: ids 7, none, 9 end it at 9.
            if (const engine::GameObject* now = bike(); now && now->id() != before)
                at = now->transform().position();
            return at.has_value();
        },
        seconds);
    return at;
}

GameplayManager* Journey::Race() {
    return GameplayManager::Instance.ptr();
}

bool Journey::Racing() {
    const GameplayManager* race = Race();
    return race && race->raceHasStarted && !race->timeIsPaused;
}

std::vector<engine::GameObject*> Journey::Gates() {
    std::vector<engine::GameObject*> gates = engine::GameObject::FindGameObjectsWithTag(Tags::Checkpoint);
    std::ranges::sort(gates, {},
                      [](const engine::GameObject* gate) { return gate->transform().position().x; });
    return gates;
}

engine::GameObject* Journey::LastGatePassed() {
    const std::vector<engine::GameObject*> gates = Gates();
    // Searching from the right tolerates a missed gate: with gates at x 100, 400 and 700 and only
    // 400 off, the result is 400.
    const auto passed =
        std::find_if(gates.rbegin(), gates.rend(), [](auto* gate) { return TriggerOff(*gate); });
    return passed == gates.rend() ? nullptr : *passed;
}

engine::Vector3 Journey::RespawnPoint(const engine::GameObject& gate) {
    const engine::Transform& t = gate.transform();
    // A gate without the child respawns at itself, as Checkpoint does.
    return Checkpoint::kPlayerRespawnChild < t.childCount()
               ? t.GetChild(Checkpoint::kPlayerRespawnChild).position()
               : t.position();
}

engine::Button* Journey::FindButton(const engine::Ref<engine::Canvas>& screen, std::string_view path) {
    if (!screen) return nullptr;
    const engine::Transform* found = screen->transform().Find(path);
    return found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
}

bool Journey::Crash() {
    Rider* rider = Rider::instance.ptr();
    // Refusing a rider that has already failed means true is returned only for a crash this call
    // caused.
    if (!rider || rider->OneTimeFail) return false;
    rider->failOnCollision();
    // Read again because the call may leave the flag unset.
    return rider->OneTimeFail;
}

bool Journey::Shows(engine::Ref<engine::Canvas> GameplayManager::*screen) {
    const GameplayManager* race = Race();
    // The null check must come first, as the member pointer is applied to the controller.
    return race && Showing(race->*screen);
}

bool Journey::MediumRectangleShows() {
    if (!engine::Services::Has<engine::AdNetworks>()) return false;
    for (const auto& banner : engine::Services::Get<engine::AdNetworks>().Screen().banners)
        if (banner.size == engine::AdSize::MediumRectangle()) return true;
    return false;
}

}  // namespace app
