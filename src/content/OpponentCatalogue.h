#pragma once
// The opponents the race scenes create, read from assets/opponents/opponents.json (format in
// assets/opponents/README.md): the race opponents (PvP, Sky High), the Missile Attack and line-up set
// the spawners release, and the parked group shown at the start of the line-up race.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Math.h"

namespace content {

/// One opponent: its driving profile and its look.
struct OpponentProfile {
    /// Behaviour profile, 1–3.
    int AIlevel = 1;
    /// Motor-speed multiplier and the starting scheduled acceleration.
    float speed = 20.0f;
    float accelration = 0.0f;
    /// Cap of the scheduled acceleration outside the line-up race.
    float maxspeed = 150.0f;
    /// Health steps counting up to 1: 1 dies at the first hit, −2 at the fourth.
    int OppoHealth = 1;
    /// Index into the renderer's opponent looks.
    int look = 0;
};

/// A bike of the parked line-up group: its look and where it stands from the group's origin.
struct ParkedOpponent {
    int look = 0;
    engine::Vector2 at;
};

struct OpponentCatalogue {
    /// The race list is indexed by the preference "OpponentNumber" (Sky High draws 0–18).
    static constexpr std::size_t kRaceOpponents = 19;
    /// The line-up classes draw Missile Attack indices up to 18.
    static constexpr std::size_t kMinMissileAttackOpponents = 19;
    static constexpr std::size_t kMaxOpponents = 64;
    static constexpr std::size_t kMaxParked = 12;

    std::vector<OpponentProfile> race;
    std::vector<OpponentProfile> missileAttack;
    std::vector<ParkedOpponent> lineUpGroup;

    static std::filesystem::path File();
    /// The catalogue of `file`, or an empty one with every fault ("$.race[3].AIlevel: …") in
    /// `*faults`.
    static OpponentCatalogue Read(const std::filesystem::path& file, std::vector<std::string>* faults);
    /// The catalogue of `file`; one that cannot be used is logged and replaced by Fallback().
    static OpponentCatalogue Load(const std::filesystem::path& file = File());
    /// Plain opponents of every profile in turn, each in its own look, and a group of three.
    static OpponentCatalogue Fallback();
};

}  // namespace content
