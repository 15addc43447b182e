#include "devlib/LevelGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/LevelCatalogue.h"

namespace content {
namespace {

// Steepest slope of a level's ground in degrees, walls (vertical pieces) and the shared start
// ramp (x below 6) left out.
float SteepestSlope(const LevelTemplate& level) {
    float steepest = 0.0f;
    for (const TerrainChain& chain : level.terrain) {
        for (size_t i = 0; i + 1 < chain.points.size(); ++i) {
            const engine::Vector2 a = chain.points[i], b = chain.points[i + 1];
            if (a.x == b.x || a.x < 6.0f) continue;
            steepest =
                std::max(steepest, std::atan(std::fabs((b.y - a.y) / (b.x - a.x))) * engine::Mathf::Rad2Deg);
        }
    }
    return steepest;
}

size_t Gaps(const LevelTemplate& level) {
    return static_cast<size_t>(std::count_if(level.terrain.begin(), level.terrain.end(),
                                             [](const TerrainChain& c) { return c.tag == "Water"; }));
}

class LevelGeneratorTest : public testing::Test {
protected:
    static void SetUpTestSuite() { levels_ = GenerateAllLevels(errors_); }
    static void TearDownTestSuite() { levels_.clear(); }
    static const LevelTemplate& Find(const std::string& path) {
        for (const GeneratedLevel& level : levels_)
            if (level.relativePath == path) return level.level;
        throw std::out_of_range(path);
    }
    static inline std::vector<GeneratedLevel> levels_;
    static inline std::vector<LevelError> errors_;
};

TEST_F(LevelGeneratorTest, SameSeedsGiveTheSameFiles) {
    ASSERT_TRUE(errors_.empty()) << errors_.front().ToString();
    std::vector<LevelError> again;
    const std::vector<GeneratedLevel> second = GenerateAllLevels(again);
    ASSERT_EQ(second.size(), levels_.size());
    for (size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(second[i].relativePath, levels_[i].relativePath);
        EXPECT_EQ(second[i].text, levels_[i].text) << second[i].relativePath;
    }
}

TEST_F(LevelGeneratorTest, WritesExactlyTheTemplatesOfEveryScene) {
    std::map<std::string, int> perFolder;
    for (const GeneratedLevel& level : levels_)
        ++perFolder[level.relativePath.substr(0, level.relativePath.find('/'))];
    for (const LevelFolder& folder : LevelCatalogue::Folders())
        EXPECT_EQ(perFolder[std::string(folder.folder)], folder.templateCount) << folder.folder;
    EXPECT_EQ(perFolder.size(), LevelCatalogue::Folders().size());
}

TEST_F(LevelGeneratorTest, DifficultyRisesWithinEachRunAndStaysDrivable) {
    for (const GeneratedSeries& series : GeneratedLevelSeries()) {
        const std::string folder(series.folder);
        const auto path = [&](int number) { return folder + "/" + std::to_string(number - 1) + ".json"; };
        const LevelTemplate& first = Find(path(series.firstLevel));
        const LevelTemplate& top = Find(path(series.lastLevel));
        EXPECT_GT(top.length, first.length + 400.0f) << series.title;
        EXPECT_GT(SteepestSlope(top), SteepestSlope(first)) << series.title;
        for (int number = series.firstLevel; number <= series.lastLevel; ++number) {
            const LevelTemplate& level = Find(path(number));
            EXPECT_LE(SteepestSlope(level), 50.5f) << path(number);
            EXPECT_GE(level.length, 340.0f) << path(number);
            EXPECT_FALSE(level.checkpoints.empty()) << path(number);
            float previous = level.start.x;
            for (const CheckpointGate& gate : level.checkpoints) {
                EXPECT_LT(gate.position.x - previous, 420.0f) << path(number);
                previous = gate.position.x;
            }
        }
    }
    // The first Campaign level is the one a beginner (or the balancing bot) rides first: gentle, no gaps.
    const LevelTemplate& campaign1 = Find("Campaign/0.json");
    EXPECT_EQ(Gaps(campaign1), 0u);
    EXPECT_LE(SteepestSlope(campaign1), 16.0f);
    EXPECT_LE(campaign1.length, 450.0f);
    EXPECT_GT(Gaps(Find("Campaign/59.json")), 0u);
}

TEST_F(LevelGeneratorTest, EveryZoneTagAndPropKindIsPlacedAndTheFirstCampaignLevelHasTheBasics) {
    ASSERT_TRUE(errors_.empty()) << errors_.front().ToString();
    // The zone tags the bike body, the camera and the props react to; each must appear somewhere, or
    // its effect is never met in play.
    const char* const kZoneTags[] = {"Camera_Zoom_in",
                                     "Camera_Zoom_Out",
                                     "Camera_Zoomin_20Ortho",
                                     "Camera_Mode_5",
                                     "AutoAccelrate",
                                     "AutoAccelrate2",
                                     "AutoAccelrate_false",
                                     "AccOn",
                                     "AccOff",
                                     "isGround",
                                     "Low_Gravity",
                                     "Semi_Low_Gravity",
                                     "Low_Gravity_False",
                                     "slomo",
                                     "shake",
                                     "lightOn",
                                     "lightOff",
                                     "massincrease",
                                     "massincreaseBK",
                                     "massdef",
                                     "massdefBk",
                                     "DisOff",
                                     "DisOn",
                                     "addforce",
                                     "addforcearrow",
                                     "movetrans",
                                     "moveup",
                                     "LerpLeft",
                                     "LerpRight",
                                     "LerpReset",
                                     "MissileCount",
                                     "Pushup_Stop",
                                     "woodbreaker"};
    std::set<std::string> zoneTags, zoneKinds, propKinds, terrainTags;
    for (const GeneratedLevel& generated : levels_) {
        for (const LevelZone& zone : generated.level.zones) {
            zoneTags.insert(zone.tag);
            if (!zone.kind.empty()) zoneKinds.insert(zone.kind);
        }
        for (const TerrainChain& chain : generated.level.terrain) terrainTags.insert(chain.tag);
        for (const LevelProp& prop : generated.level.props) {
            propKinds.insert(prop.kind);
            // A roller only knocks away a shelf tagged "woods".
            if (prop.kind == "Plank") {
                EXPECT_EQ(prop.tag, "woods") << generated.relativePath;
            }
        }
    }
    for (const char* tag : kZoneTags) EXPECT_TRUE(zoneTags.contains(tag)) << tag;
    EXPECT_TRUE(terrainTags.contains("Water"));
    for (const char* kind : {"Crate", "PlankBridge", "Fence", "Plank", "Roller", "Ramp", "PushUp"})
        EXPECT_TRUE(propKinds.contains(kind)) << kind;
    EXPECT_TRUE(zoneKinds.contains("Wood_Destroy"));

    // The first level a new player rides shows a crate, a fence, a boost and a checkpoint.
    const LevelTemplate& campaign1 = Find("Campaign/0.json");
    const auto props = [&](const char* kind) {
        return std::count_if(campaign1.props.begin(), campaign1.props.end(),
                             [&](const LevelProp& p) { return p.kind == kind; });
    };
    EXPECT_GE(props("Crate"), 1);
    EXPECT_GE(props("Fence"), 1);
    EXPECT_TRUE(std::any_of(campaign1.zones.begin(), campaign1.zones.end(),
                            [](const LevelZone& z) { return z.tag == "AutoAccelrate"; }));
    EXPECT_FALSE(campaign1.checkpoints.empty());
}

// The level folder of a generated file and its index ("Pvp/3.json" → "Pvp", 3).
std::pair<std::string, int> FolderAndIndex(const std::string& path) {
    const size_t slash = path.find('/');
    return {path.substr(0, slash), std::stoi(path.substr(slash + 1))};
}

TEST_F(LevelGeneratorTest, OpponentsGetSpawnersMinesAndSpeedZonesWhereTheirModesNeedThem) {
    ASSERT_TRUE(errors_.empty()) << errors_.front().ToString();
    // The spawn point and the start pad under it, as every level has them.
    constexpr engine::Vector2 kSpawn{-16.3f, 33.0f};
    constexpr float kPadY = 30.5f, kPadEndX = -15.5f;
    int speedZoneLevels = 0;
    for (const GeneratedLevel& generated : levels_) {
        SCOPED_TRACE(generated.relativePath);
        const auto [folder, index] = FolderAndIndex(generated.relativePath);
        const bool missileAttack = folder == "MissileAttackAndMultiplayer" && index < 35;
        const bool lineUp = folder == "MissileAttackAndMultiplayer" && index >= 35;
        int spawners = 0, mines = 0, stunts = 0;
        std::multiset<int> classes;
        for (const LevelProp& prop : generated.level.props) {
            if (prop.kind == "Mine") ++mines;
            if (prop.kind == "Ramp" || prop.kind == "PushUp") ++stunts;
            if (prop.kind == "PushUp") {
                // A deck with no stop above it would push itself (and the bike) up for ever.
                const bool stopped = std::any_of(
                    generated.level.zones.begin(), generated.level.zones.end(), [&](const LevelZone& zone) {
                        return zone.tag == "Pushup_Stop" &&
                               std::fabs(zone.position.x - prop.position.x) < 1.0f &&
                               zone.position.y > prop.position.y && zone.position.y < prop.position.y + 10.0f;
                    });
                EXPECT_TRUE(stopped) << "push-up at x " << prop.position.x;
            }
            if (prop.kind != "OpponentSpawner") continue;
            ++spawners;
            const engine::Vector2 at{prop.params.at("at")[0].get<float>(),
                                     prop.params.at("at")[1].get<float>()};
            const engine::Vector2 stand = prop.position + at;
            if (lineUp) {
                classes.insert(prop.params.at("class").get<int>());
                // Released by the bike landing on the pad, exactly on the pad.
                EXPECT_LE(std::fabs(kSpawn.x - prop.position.x), prop.shape.size.x * 0.5f);
                EXPECT_LE(std::fabs(kSpawn.y - prop.position.y), prop.shape.size.y * 0.5f);
                EXPECT_LT(stand.x, kPadEndX);
                EXPECT_NEAR(stand.y, kPadY + 1.1f, 0.02f);
            } else {
                const int opponent = prop.params.at("opponent").get<int>();
                EXPECT_GE(opponent, 0);
                EXPECT_LE(opponent, 18);
                // Ahead of its trigger, so the opponent drops in front of the bike.
                EXPECT_GT(at.x, 5.0f);
            }
        }
        if (missileAttack) {
            EXPECT_GE(spawners, 2);
            EXPECT_GE(mines, 1);
        } else if (lineUp) {
            EXPECT_EQ(classes, (std::multiset<int>{1, 1, 2, 2, 3, 3}));
            EXPECT_EQ(mines, 0);
        } else {
            EXPECT_EQ(spawners + mines, 0);
        }
        if (!missileAttack) {
            EXPECT_EQ(stunts, 0);
        }

        // Each speed-up is followed by its ease-off before the next one.
        std::vector<const LevelZone*> speedZones;
        for (const LevelZone& zone : generated.level.zones)
            if (zone.tag == "EnemyAccelOn" || zone.tag == "EnemyAccelOff") speedZones.push_back(&zone);
        std::sort(speedZones.begin(), speedZones.end(),
                  [](const LevelZone* a, const LevelZone* b) { return a->position.x < b->position.x; });
        for (size_t i = 0; i < speedZones.size(); ++i)
            EXPECT_EQ(speedZones[i]->tag, i % 2 == 0 ? "EnemyAccelOn" : "EnemyAccelOff") << i;
        EXPECT_EQ(speedZones.size() % 2, 0u);
        const bool opponentsRace = folder == "Pvp" || folder == "SkyHigh" || lineUp;
        if (!opponentsRace) {
            EXPECT_TRUE(speedZones.empty());
        }
        if (!speedZones.empty()) ++speedZoneLevels;
    }
    EXPECT_GE(speedZoneLevels, 20);
}

// A set piece placed on a flat, as its props show it: a row of crates, a fence or a roller (with its
// shelf), spanning x `from` to `to` (units).
struct SetPiece {
    std::string kind;
    float from = 0.0f, to = 0.0f;
    int crates = 0;
};

std::vector<SetPiece> FlatSetPieces(const LevelTemplate& level) {
    constexpr float kCratePitch = 4.5f, kRounding = 0.02f;  // files hold coordinates to 0.01
    std::vector<const LevelProp*> props;
    for (const LevelProp& prop : level.props)
        if (prop.kind == "Crate" || prop.kind == "Fence" || prop.kind == "Roller") props.push_back(&prop);
    std::sort(props.begin(), props.end(),
              [](const LevelProp* a, const LevelProp* b) { return a->position.x < b->position.x; });
    std::vector<SetPiece> pieces;
    float rowY = 0.0f;
    for (const LevelProp* prop : props) {
        const float x = prop->position.x;
        const bool sameRow = prop->kind == "Crate" && !pieces.empty() && pieces.back().kind == "Crate" &&
                             std::fabs(x - pieces.back().to - kCratePitch) < kRounding &&
                             std::fabs(prop->position.y - rowY) < kRounding;
        if (sameRow) {
            pieces.back().to = x;
            ++pieces.back().crates;
        } else {
            pieces.push_back({prop->kind, x, x, prop->kind == "Crate" ? 1 : 0});
        }
        rowY = prop->position.y;
    }
    return pieces;
}

TEST_F(LevelGeneratorTest, SetPiecesKeepTheirDistances) {
    // A set piece goes on a flat only if the flat starts at least 45 units after the last flat that got
    // one. It lies from 0.4 to 0.7 of its flat's length (a crate row runs up to 9 past its first
    // crate); a flat that can have a successor is under 35 long, and one needs 14 to get a piece. So
    // two pieces stand at least 45 − 0.7 × 35 + 0.4 × 14 = 26.1 apart.
    constexpr float kMinGap = 26.0f;
    // A plank bridge keeps no such distance: it has 8 units of straight run before its trench and a
    // flat too short for a set piece after it.
    constexpr float kBridgeRunUp = 8.0f, kBridgeTriggerLead = 1.5f;
    for (const GeneratedLevel& generated : levels_) {
        SCOPED_TRACE(generated.relativePath);
        const std::vector<SetPiece> pieces = FlatSetPieces(generated.level);
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].kind == "Crate") {
                EXPECT_LE(pieces[i].crates, 3) << "row at x " << pieces[i].from;
            }
            if (i == 0) continue;
            EXPECT_GE(pieces[i].from - pieces[i - 1].to, kMinGap)
                << pieces[i - 1].kind << " at x " << pieces[i - 1].to << ", " << pieces[i].kind << " at x "
                << pieces[i].from;
        }
        for (const LevelProp& bridge : generated.level.props) {
            if (bridge.kind != "PlankBridge") continue;
            // The trigger starts kBridgeTriggerLead into the deck and ends where the trench does.
            const float trenchFrom = bridge.position.x - bridge.shape.size.x * 0.5f - kBridgeTriggerLead;
            const float trenchTo = bridge.position.x + bridge.shape.size.x * 0.5f;
            for (const SetPiece& piece : pieces)
                EXPECT_TRUE(piece.to < trenchFrom - kBridgeRunUp || piece.from > trenchTo + kBridgeRunUp)
                    << piece.kind << " at x " << piece.from << " by the bridge at x " << bridge.position.x;
        }
    }
}

// A step straight down inside a ground chain: a ledge to drop off. A gap's lip wall ends its chain,
// so it does not count.
bool HasDrop(const LevelTemplate& level) {
    for (const TerrainChain& chain : level.terrain) {
        if (chain.tag != "Ground") continue;
        for (size_t i = 0; i + 2 < chain.points.size(); ++i) {
            const engine::Vector2 a = chain.points[i], b = chain.points[i + 1];
            if (a.x > 0.0f && a.x == b.x && b.y < a.y - 1.0f) return true;
        }
    }
    return false;
}

// Steepest run downhill (degrees), walls and the start ramp left out.
float SteepestDescent(const LevelTemplate& level) {
    float steepest = 0.0f;
    for (const TerrainChain& chain : level.terrain) {
        for (size_t i = 0; i + 1 < chain.points.size(); ++i) {
            const engine::Vector2 a = chain.points[i], b = chain.points[i + 1];
            if (a.x == b.x || a.x < 6.0f || b.y >= a.y) continue;
            steepest = std::max(steepest, std::atan((a.y - b.y) / (b.x - a.x)) * engine::Mathf::Rad2Deg);
        }
    }
    return steepest;
}

const LevelProp* PropWithId(const LevelTemplate& level, const engine::Json& id) {
    for (const LevelProp& prop : level.props)
        if (id.is_string() && prop.id == id.get<std::string>()) return &prop;
    return nullptr;
}

// A zone of kind `kind` whose param `key` names a prop of kind `target`.
bool ZoneDrives(const LevelTemplate& level, std::string_view kind, const char* key, std::string_view target) {
    return std::any_of(level.zones.begin(), level.zones.end(), [&](const LevelZone& zone) {
        if (zone.kind != kind || !zone.params.contains(key)) return false;
        const LevelProp* prop = PropWithId(level, zone.params[key]);
        return prop && prop->kind == target;
    });
}

bool MovesAPlatform(const LevelTemplate& level) {
    return ZoneDrives(level, "TweenAnimations", "tweenRefrences", "MovingPlatform") ||
           ZoneDrives(level, "AllTriggerWork", "animationHolder", "MovingPlatform");
}

bool LightensAClimb(const LevelTemplate& level) {
    return std::any_of(level.zones.begin(), level.zones.end(), [](const LevelZone& zone) {
        return zone.kind == "GravityChanger" && zone.params["valueForGravity"][1].get<float>() > -20.0f;
    });
}

bool BlowsUpABarrier(const LevelTemplate& level) {
    return std::any_of(level.zones.begin(), level.zones.end(), [&](const LevelZone& zone) {
        if (zone.kind != "AllTriggerWork" || !zone.params.value("disableObject", false) ||
            !zone.params.value("blastHappenes", false))
            return false;
        const LevelProp* barrier = PropWithId(level, zone.params["objectToDisable"]);
        return barrier && barrier->kind == "MovingPlatform" && barrier->hasShape && !barrier->trigger;
    });
}

int CountProps(const LevelTemplate& level, std::string_view kind) {
    return static_cast<int>(std::count_if(level.props.begin(), level.props.end(),
                                          [&](const LevelProp& prop) { return prop.kind == kind; }));
}

TEST_F(LevelGeneratorTest, EachModesLevelsShowItsCharacter) {
    ASSERT_TRUE(errors_.empty()) << errors_.front().ToString();
    const struct Case {
        const char* what;
        const char* folder;
        int firstLevel, lastLevel;
        std::function<bool(const LevelTemplate&)> has;
    } cases[] = {
        {"a ledge to lean forward off", "Campaign", 1, 10, HasDrop},
        // Level 1 keeps to gentle slopes.
        {"a descent steep enough to ease off on", "Campaign", 2, 10,
         [](const LevelTemplate& level) { return SteepestDescent(level) >= 30.0f; }},
        {"a platform a zone sets moving", "Fun", 1, 50, MovesAPlatform},
        {"lighter gravity up a climb", "SkyHigh", 1, 30, LightensAClimb},
        {"a barrier that blows up as the bike nears it", "Challenge", 2, 30, BlowsUpABarrier},
    };
    for (const Case& c : cases) {
        for (int number = c.firstLevel; number <= c.lastLevel; ++number) {
            const std::string path = std::string(c.folder) + "/" + std::to_string(number - 1) + ".json";
            EXPECT_TRUE(c.has(Find(path))) << path << " lacks " << c.what;
        }
    }

    // Missile Attack's hazards grow: its last ten levels have more opponents and mines than its first ten.
    const auto total = [&](int from, int to, std::string_view kind) {
        int sum = 0;
        for (int index = from; index <= to; ++index)
            sum += CountProps(Find("MissileAttackAndMultiplayer/" + std::to_string(index) + ".json"), kind);
        return sum;
    };
    for (const std::string_view kind : {"OpponentSpawner", "Mine"})
        EXPECT_GT(total(25, 34, kind), total(0, 9, kind)) << kind;

    // Every moving prop and trigger-zone kind the levels use is met somewhere.
    std::set<std::string> kinds;
    for (const GeneratedLevel& generated : levels_) {
        for (const LevelZone& zone : generated.level.zones) kinds.insert(zone.kind);
        for (const LevelProp& prop : generated.level.props) kinds.insert(prop.kind);
    }
    for (const char* kind : {"AllTriggerWork", "GravityChanger", "GivePath", "AnimStart", "TweenAnimations",
                             "PlayAnimationOnCheckPoint", "MovingPlatform", "Vehicle", "AdVelocity",
                             "AddForce", "adforce", "Fan_Fins_Script", "GearRotate", "HitGroundSound",
                             "DisableCollider", "Destroy", "LerpMe", "PathTerrain", "GraelReferer"})
        EXPECT_TRUE(kinds.contains(kind)) << kind;
}

}  // namespace
}  // namespace content
