#include "devlib/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include <spdlog/fmt/fmt.h>

#include "services/Random.h"
#include "state/LevelKinds.h"
#include "state/Tags.h"

namespace content {

namespace {

using engine::Vector2;

constexpr double kPi = std::numbers::pi;
constexpr double kGravity = 20.0;  // units/s², what the bike body sets at race start

// The race creates the bike at (-16.3, 33) after a reset and a race opponent at (0.45, 25): the
// spawn pad sits 2.5 under the first, and the lead-in ramp passes under the second.
constexpr Vector2 kSpawn{-16.3f, 33.0f};
constexpr double kPadY = 30.5;
constexpr double kLeftWallX = -60.0;
constexpr double kLeadInFromX = -15.5;
constexpr double kLeadInToX = 5.5;
constexpr double kLeadInY = 22.0;
constexpr double kRespawnHeight = 2.5;       // respawn markers above the ground, as the spawn is
constexpr double kPitDepth = 10.0;           // water under a gap, below the lower lip
constexpr double kWallHeight = 20.0;         // walls at both ends keep the bike on the track
constexpr double kAverageTurnDegrees = 5.0;  // between two pieces of a curve
// An opponent bike's body stands this high over the ground its wheels rest on.
constexpr double kOpponentRideHeight = 1.1;
// Missile Attack: units between the loose ramps and push-up decks, which take turns, and how many
// opponent templates the spawners go through in turn.
constexpr double kStuntEvery = 150.0;
constexpr int kMissileAttackOpponents = 19;

constexpr std::array<GeneratedSeries, 7> kSeries = {{
    {"Campaign", LevelStyle::Campaign, "Campaign", 1, 60},
    {"Pvp", LevelStyle::Pvp, "PvP", 1, 45},
    {"Fun", LevelStyle::Fun, "Fun", 1, 50},
    {"SkyHigh", LevelStyle::SkyHigh, "Sky High", 1, 30},
    {"MissileAttackAndMultiplayer", LevelStyle::MissileAttack, "Missile Attack", 1, 35},
    {"MissileAttackAndMultiplayer", LevelStyle::LineUp, "Line-up race", 36, 55},
    {"Challenge", LevelStyle::Challenge, "Challenge", 1, 30},
}};

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// A value that runs from level 1's to the top level's as difficulty goes from 0 to 1.
struct Range {
    double first, last;
    double At(double difficulty) const { return Lerp(first, last, difficulty); }
};

// Missile Attack: units between opponent spawners and between rows of mines, closer as levels get harder.
constexpr Range kSpawnerEvery{130.0, 70.0};
constexpr Range kMinesEvery{90.0, 50.0};

// Relative odds of each section.
struct Weights {
    double flat, hills, climb, table, jump, whoops;
};

// What makes one run of levels feel like its mode.
struct Tuning {
    Range length;         // units
    Range slope;          // steepest slope, degrees
    Range hill;           // typical hill height, units
    Range wave;           // how much longer than the slope limit needs hills are (a random pick)
    double jumpFrom;      // difficulty from which gaps appear
    Range gap;            // widest gap, units, from jumpFrom to the top level
    Range speed;          // take-off speed a gap may ask for, units/s
    double climbBias;     // 0: climbs and descents alike, 1: climbs only
    double pickupEvery;   // units between missile pickups
    double boostEvery;    // units between boost zones on flats (0: only before gaps)
    Weights first, last;  // section odds at level 1 and at the top level
};

Tuning TuningFor(LevelStyle style) {
    switch (style) {
        case LevelStyle::Campaign:  // rolling hills, gaps from level 6
            return {.length = {400, 1550},
                    .slope = {14, 45},
                    .hill = {2, 12},
                    .wave = {1.2, 2.0},
                    .jumpFrom = 0.08,
                    .gap = {4, 11},
                    .speed = {9.5, 14},
                    .climbBias = 0,
                    .pickupEvery = 300,
                    .boostEvery = 0,
                    .first = {3, 5, 1, 0, 0, 0},
                    .last = {1, 4, 2, 1.5, 2, 0.5}};
        case LevelStyle::Pvp:  // race-like, wider hills
            return {.length = {450, 1500},
                    .slope = {18, 44},
                    .hill = {3, 11},
                    .wave = {1.5, 2.5},
                    .jumpFrom = 0.1,
                    .gap = {4, 10},
                    .speed = {9.5, 14},
                    .climbBias = 0,
                    .pickupEvery = 300,
                    .boostEvery = 350,
                    .first = {2, 5, 1, 0.5, 0, 0},
                    .last = {1, 4, 2, 2, 1.5, 0}};
        case LevelStyle::Fun:  // wild jumps from the start
            return {.length = {400, 1450},
                    .slope = {20, 50},
                    .hill = {3, 14},
                    .wave = {1.1, 1.8},
                    .jumpFrom = 0.0,
                    .gap = {4.5, 13},
                    .speed = {10, 15},
                    .climbBias = 0,
                    .pickupEvery = 300,
                    .boostEvery = 0,
                    .first = {1.5, 3, 1, 2, 1.5, 0},
                    .last = {1, 2, 1.5, 3, 4, 0.5}};
        case LevelStyle::SkyHigh:  // climbing heights
            return {.length = {400, 1500},
                    .slope = {18, 48},
                    .hill = {5, 22},
                    .wave = {1.1, 1.6},
                    .jumpFrom = 0.15,
                    .gap = {4, 10},
                    .speed = {9.5, 14},
                    .climbBias = 0.85,
                    .pickupEvery = 300,
                    .boostEvery = 350,
                    .first = {1.5, 1.5, 5, 1, 0, 0},
                    .last = {1, 1, 6, 1.5, 1.5, 0.5}};
        case LevelStyle::MissileAttack:  // flatter and long: room for the fights
            return {.length = {600, 1800},
                    .slope = {12, 32},
                    .hill = {1.5, 6},
                    .wave = {1.5, 3.0},
                    .jumpFrom = 0.3,
                    .gap = {4, 8},
                    .speed = {9.5, 13},
                    .climbBias = 0,
                    .pickupEvery = 120,
                    .boostEvery = 400,
                    .first = {4, 4, 0.5, 0, 0, 0},
                    .last = {3, 4, 1, 1, 0.7, 0}};
        case LevelStyle::LineUp:  // a wide race course for a pack of bikes
            return {.length = {800, 1600},
                    .slope = {16, 38},
                    .hill = {3, 10},
                    .wave = {2.0, 3.5},
                    .jumpFrom = 0.2,
                    .gap = {4, 9},
                    .speed = {9.5, 13},
                    .climbBias = 0,
                    .pickupEvery = 250,
                    .boostEvery = 300,
                    .first = {2, 5, 1, 1, 0, 0},
                    .last = {1.5, 5, 1.5, 2, 1, 0}};
        case LevelStyle::Challenge:  // technical: bumps, steps and gaps
            return {.length = {350, 1200},
                    .slope = {22, 50},
                    .hill = {3, 10},
                    .wave = {1.0, 1.3},
                    .jumpFrom = 0.0,
                    .gap = {4, 13},
                    .speed = {10, 15},
                    .climbBias = 0,
                    .pickupEvery = 300,
                    .boostEvery = 0,
                    .first = {1, 2, 2, 1.5, 1, 2},
                    .last = {0.5, 2, 2.5, 2, 3, 3}};
    }
    return TuningFor(LevelStyle::Campaign);
}

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

// Section shapes: 0 at t = 0, rising to 1 at t = 1 (a bump returns to 0).
double Bump(double t) {
    return (1.0 - std::cos(2.0 * kPi * t)) * 0.5;
}
// Slope rising from 0 to its top, ending at the lip: max slope (pi/2)·rise/length at t = 1.
double Kicker(double t) {
    return 1.0 - std::cos(kPi * t * 0.5);
}
// Slope falling from its top at t = 0 to flat: max slope (pi/2)·rise/length at t = 0.
double Landing(double t) {
    return std::sin(kPi * t * 0.5);
}
// Straight ramp with eased ends (a share `ease` of the length each): the slope climbs linearly to its
// top, holds, and falls back to 0; max slope rise / ((1 − ease) · length).
double EasedRamp(double t, double ease) {
    const double k = 1.0 / (1.0 - ease);
    if (t < ease) return k * t * t / (2.0 * ease);
    if (t > 1.0 - ease) return 1.0 - k * (1.0 - t) * (1.0 - t) / (2.0 * ease);
    return k * (t - ease * 0.5);
}
constexpr double kRampEase = 0.3;
double Ramp(double t) {
    return EasedRamp(t, kRampEase);
}
// The lead-in: a shorter ease so it stays under 27° while passing 1.5 under the opponent's spawn.
double LeadInRamp(double t) {
    return EasedRamp(t, 0.2);
}

// FNV-1a: a level's seed from its folder and number, stable across platforms and runs.
std::uint64_t SeedFor(std::string_view folder, int number) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : fmt::format("{}/{}", folder, number)) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

struct P {
    double x = 0.0, y = 0.0;
};

// Drops points that lie within 1 cm of the straight line their neighbours make, and points
// closer than a few centimetres to the one before: flats and ramps keep only their ends.
std::vector<Vector2> Simplify(const std::vector<P>& in) {
    constexpr double tolerance = 0.01, minGap = 0.05;
    std::vector<Vector2> out;
    if (in.empty()) return out;
    size_t kept = 0;
    out.push_back({static_cast<float>(in[0].x), static_cast<float>(in[0].y)});
    for (size_t i = 1; i + 1 < in.size(); ++i) {
        const P a = in[kept], b = in[i + 1];
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        bool straight = len > 0.0;
        for (size_t j = kept + 1; straight && j <= i; ++j)
            straight = std::fabs((in[j].x - a.x) * dy - (in[j].y - a.y) * dx) / len < tolerance;
        if (straight || std::hypot(in[i].x - a.x, in[i].y - a.y) < minGap) continue;
        out.push_back({static_cast<float>(in[i].x), static_cast<float>(in[i].y)});
        kept = i;
    }
    out.push_back({static_cast<float>(in.back().x), static_cast<float>(in.back().y)});
    return out;
}

// The background theme of a level: a run of five levels shares one, and each mode starts elsewhere.
int ThemeOf(const GeneratedSeries& series, int number) {
    return (static_cast<int>(series.style) * 3 + (number - series.firstLevel) / 5) % 8;
}
constexpr int kDuskTheme = 3, kNightTheme = 7;

// What has been placed so far, and where.
struct Marks {
    double ascent = 0.0;
    double lastPickup = 0.0, lastBoost = 0.0, lastPiece = -1e9;
    double lastSpawner = 0.0, lastMines = 0.0, lastStunt = 0.0;
    int spawned = 0, stunts = 0, ids = 0, lessons = 0, gears = 0, decks = 0, barriers = 0, barrels = 0;
    bool boost = false, pickup = false, fence = false, bridge = false, roller = false, moon = false,
         push = false, flimsy = false, rocks = false, bigClimb = false;
};

class LevelBuilder final {
public:
    LevelBuilder(const GeneratedSeries& series, int number)
        : series_(series),
          number_(number),
          tuning_(TuningFor(series.style)),
          rng_(SeedFor(series.folder, number)),
          d_(series.lastLevel > series.firstLevel
                 ? static_cast<double>(number - series.firstLevel) / (series.lastLevel - series.firstLevel)
                 : 0.0),
          early_(number - series.firstLevel < 10),
          theme_(ThemeOf(series, number)),
          night_(theme_ == kDuskTheme || theme_ == kNightTheme),
          // Set pieces: a plank bridge after each run's first level, a roller in every third level;
          // the trickier zones where the mode is about them.
          wantBridge_(number > series.firstLevel),
          wantRoller_((number - series.firstLevel) % 3 == 2),
          moonFlats_((series.style == LevelStyle::Fun || series.style == LevelStyle::SkyHigh) &&
                     number % 4 == 2),
          tiltZones_(series.style == LevelStyle::Pvp || series.style == LevelStyle::LineUp),
          opponentZones_(series.style == LevelStyle::Pvp || series.style == LevelStyle::SkyHigh ||
                         series.style == LevelStyle::LineUp),
          fights_(series.style == LevelStyle::MissileAttack),
          heavyClimbs_(series.style == LevelStyle::SkyHigh || series.style == LevelStyle::Challenge),
          slowJumps_(number % 4 == 0),
          lightJumps_((series.style == LevelStyle::Fun || series.style == LevelStyle::SkyHigh) &&
                      number % 3 == 0),
          coastJumps_(series.style == LevelStyle::Challenge && number % 2 == 1),
          lessons_(series.style == LevelStyle::Campaign && early_),
          playground_(series.style == LevelStyle::Fun),
          gravityClimbs_(series.style == LevelStyle::SkyHigh),
          skyBridges_(series.style == LevelStyle::SkyHigh && number % 2 == 0),
          hardSections_(series.style == LevelStyle::Challenge) {
        slope_ = std::tan(Radians(tuning_.slope.At(d_)));
        hill_ = tuning_.hill.At(d_);
        const bool sky = series.style == LevelStyle::SkyHigh;
        minY_ = sky ? 0.0 : -60.0;
        maxY_ = sky ? 900.0 : 120.0;
    }

    LevelTemplate Build() {
        const double length = tuning_.length.At(d_) * U(0.95, 1.05);
        const double finishTarget = kSpawn.x + length - 40.0;  // where the flat before the finish starts
        LeadIn();
        double nextGate = kSpawn.x + std::min(U(250, 350), 0.5 * length);
        for (;;) {
            const bool gateNext = nextGate < finishTarget - 110.0;
            const double room = (gateNext ? nextGate : finishTarget) - X();
            if (room <= 0.0) {
                if (!gateNext) break;
                Gate();
                nextGate = X() + U(250, 350);
            } else if (room < 25.0) {
                Flat(room);
            } else {
                // A section that would run far past the next gate or the finish is taken back.
                const Snapshot before = Save();
                Section();
                if (X() - before.x > room + 15.0) {
                    Restore(before);
                    Flat(std::min(room, U(10, 30)));
                }
            }
        }
        if (!level_.checkpoints.empty()) level_.checkpoints.back().last = true;
        FinishRun();
        return Finish();
    }

private:
    double U(double a, double b) { return a + (b - a) * static_cast<double>(rng_.Value()); }
    bool Chance(double p) { return U(0.0, 1.0) < p; }
    double X() const { return chain_.back().x; }
    double Y() const { return chain_.back().y; }
    void LineTo(double x, double y) { chain_.push_back({x, y}); }

    // Everything a section changes, to take it back.
    struct Snapshot {
        double x;
        std::vector<P> chain;
        size_t ground, water, zones, props, paths;
        Marks marks;
    };
    Snapshot Save() const {
        return {
            X(),           chain_, ground_.size(), water_.size(), level_.zones.size(), level_.props.size(),
            paths_.size(), marks_};
    }
    void Restore(const Snapshot& s) {
        chain_ = s.chain;
        ground_.resize(s.ground);
        water_.resize(s.water);
        level_.zones.resize(s.zones);
        level_.props.resize(s.props);
        paths_.resize(s.paths);
        marks_ = s.marks;
    }

    // A section of `length` rising by `rise` along `shape`, as straight pieces at most `step` long
    // and turning at most ~5° on average, so a steep crest stays round instead of becoming a spike.
    void Curve(double length, double rise, const std::function<double(double)>& shape, double step) {
        const P from = chain_.back();
        constexpr int kProbe = 256;
        double turn = 0.0, previous = 0.0;
        for (int i = 0; i < kProbe; ++i) {
            const double t0 = static_cast<double>(i) / kProbe, t1 = static_cast<double>(i + 1) / kProbe;
            const double angle = std::atan2(rise * (shape(t1) - shape(t0)), length / kProbe);
            if (i > 0) turn += std::fabs(angle - previous);
            previous = angle;
        }
        const int pieces = std::max({2, static_cast<int>(std::ceil(length / step)),
                                     static_cast<int>(std::ceil(turn / Radians(kAverageTurnDegrees)))});
        for (int i = 1; i <= pieces; ++i) {
            const double t = static_cast<double>(i) / pieces;
            LineTo(from.x + length * t, from.y + rise * shape(t));
        }
        marks_.ascent += std::max(0.0, rise);
    }

    // Flips a height change that would leave the allowed band.
    double Bounded(double rise) const { return (Y() + rise > maxY_ || Y() + rise < minY_) ? -rise : rise; }

    LevelZone& Zone(std::string_view tag, std::string_view kind, Vector2 size, double x, double y,
                    engine::Json params = {}) {
        LevelZone zone;
        zone.tag = tag;
        zone.kind = kind;
        zone.shape.type = ShapeType::Box;
        zone.shape.size = size;
        zone.position = {static_cast<float>(x), static_cast<float>(y)};
        zone.params = params.is_object() ? std::move(params) : engine::Json::object();
        return level_.zones.emplace_back(std::move(zone));
    }
    // A zone from 20 below to 40 above the ground at `x`: the bike meets it whatever the ground does
    // between here and the set piece it starts.
    LevelZone& TallZone(std::string_view kind, double x, double groundY, engine::Json params) {
        return Zone(Tags::Untagged, kind, {3, 60}, x, groundY + 10.0, std::move(params));
    }
    // An id unique in the level, for an object another one names.
    std::string NextId(std::string_view what) { return fmt::format("{}{}", what, ++marks_.ids); }
    void Boost(double x) { Zone(Tags::AutoAccelrate, "", {3, 8}, x, Y() + 4.0); }
    void CameraOut(double x) { Zone(Tags::Camera_Zoom_Out, "", {3, 24}, x, Y() + 12.0); }
    // Back to the usual race framing (orthographic size 20, offset 10 ahead and 4 up).
    void CameraNormal(double x) {
        Zone(Tags::Untagged, ZoneKinds::CameraZoomAndOffset, {3, 24}, x, Y() + 12.0,
             {{"zoom", 20}, {"offset", engine::Json::array({10, 4})}});
    }
    void Pickup(double x) {
        LevelZone zone;
        zone.tag = Tags::MissileCount;
        zone.shape.type = ShapeType::Circle;
        zone.shape.radius = 0.8f;
        zone.position = {static_cast<float>(x), static_cast<float>(Y() + 2.2)};
        level_.zones.push_back(std::move(zone));
        marks_.lastPickup = x;
    }

    void LeadIn() {
        chain_ = {{kLeftWallX, kPadY + kWallHeight}, {kLeftWallX, kPadY}, {kLeadInFromX, kPadY}};
        Curve(kLeadInToX - kLeadInFromX, kLeadInY - kPadY, LeadInRamp, 2.0);
        Flat(15.0);
        if (series_.style == LevelStyle::MissileAttack)
            Zone(Tags::Camera_Mode_5, "", {3, 30}, 8.0, Y() + 15.0);
        if (early_) CameraNormal(12.0);
        marks_.lastPickup = X();
        marks_.lastBoost = X();
        if (night_) Zone(Tags::lightOn, "", {3, 24}, 20.0, Y() + 12.0);
        if (series_.style == LevelStyle::LineUp) LineUpSpawners();
        // Challenge: loose pebbles on the pad, kicked on ahead each time the level is built.
        if (hardSections_)
            for (int i = 0; i < 3; ++i)
                Prop(PropKinds::adforce, Tags::Untagged, BoxShape(0.3, 0.3), false, kSpawn.x + 3.0 + 0.6 * i,
                     kPadY + 0.16, {{"mass", 0.3}});
    }

    // The line-up pack: two opponents of each class parked on the start pad behind the bike, released
    // by the bike landing on the pad (each spawner fires once).
    void LineUpSpawners() {
        constexpr int kClasses[] = {1, 2, 3, 1, 2, 3};
        const double triggerY = kPadY + 2.0;
        for (size_t i = 0; i < std::size(kClasses); ++i) {
            const double x = kSpawn.x - 3.5 * static_cast<double>(i + 1);
            Prop(PropKinds::OpponentSpawner, Tags::Untagged, BoxShape(4.0, 4.0), true, kSpawn.x, triggerY,
                 {{"class", kClasses[i]},
                  {"at",
                   engine::Json::array({Cm(x - kSpawn.x), Cm(kPadY + kOpponentRideHeight - triggerY)})}});
        }
    }

    // On a Missile Attack flat: a spawner at its start that drops an opponent onto its far end, ahead of
    // the bike, or a few mines lying on it. True when the flat got one of them.
    bool Fight(double from, double length) {
        if (from < 60.0) return false;
        const double y = Y();
        if (length >= 16.0 && from - marks_.lastSpawner >= kSpawnerEvery.At(d_)) {
            const double triggerY = y + 10.0;
            const double standX = length - 4.0 - 2.0;
            Prop(PropKinds::OpponentSpawner, Tags::Untagged, BoxShape(2.0, 20.0), true, from + 2.0, triggerY,
                 {{"opponent", marks_.spawned % kMissileAttackOpponents},
                  {"at", engine::Json::array({Cm(standX), Cm(y + kOpponentRideHeight - triggerY)})}});
            marks_.lastSpawner = from;
            ++marks_.spawned;
            return true;
        }
        // After the first row of mines, so that every level has mines to avoid.
        if (marks_.lastMines > 0.0 && length >= 18.0 && from - marks_.lastStunt >= kStuntEvery) {
            const double x = from + length * 0.5;
            if (marks_.stunts++ % 2 == 0)
                LooseRamp(x);
            else
                PushUpDeck(x);
            marks_.lastStunt = from;
            return true;
        }
        if (length >= 14.0 && from - marks_.lastMines >= kMinesEvery.At(d_)) {
            // Longer rows in harder levels, as many as the flat's second half holds.
            const int room = 1 + static_cast<int>((length * 0.55 - 1.0) / 3.0);
            const int count = std::min(rng_.RandomInt(1, 3 + static_cast<int>(2.0 * d_)), std::min(room, 4));
            for (int i = 0; i < count; ++i)
                Prop(PropKinds::Mine, Tags::Untagged, BoxShape(0.8, 0.5), true,
                     from + length * 0.45 + 3.0 * i, y + 0.25);
            marks_.lastMines = from;
            return true;
        }
        return false;
    }

    // A low wedge lying on a flat that leaps up and spins when the bike comes within 10 units: a
    // surprise to ride under or over. Its faces are gentle whichever way it lands, so an opponent
    // meeting it later still drives over it.
    void LooseRamp(double x) {
        LevelShape wedge;
        wedge.type = ShapeType::Polygon;
        wedge.points = {{-2.5f, 0.0f}, {2.5f, 0.0f}, {0.0f, 0.9f}};
        Prop(PropKinds::Ramp, Tags::Untagged, wedge, false, x, Y() + 0.02,
             {{"reach", engine::Json::array({20, 8})}});
    }

    // A thin deck on a flat that pushes the bike riding onto it up, a kicker that throws it, until the
    // deck meets its stop 4 units up. Only 0.3 high at rest, so an opponent arriving first rides over it.
    void PushUpDeck(double x) {
        constexpr double kDeckHeight = 0.3, kLift = 4.0;
        Prop(PropKinds::PushUp, Tags::Untagged, BoxShape(6.0, kDeckHeight), false, x,
             Y() + kDeckHeight * 0.5 + 0.01, {{"reach", engine::Json::array({6, 3})}});
        Zone(Tags::Pushup_Stop, "", {8, 1}, x, Y() + kLift + 0.5);
    }

    // A straight run; pickups, boosts and the breakables go on flats, where they cannot throw the
    // bike: a boost at the start, a pickup in the middle, a set piece in the second half.
    void Flat(double length) {
        const double from = X(), y = Y();
        LineTo(from + length, y);
        if (length < 10.0) return;
        const bool firstBoost = early_ && !marks_.boost && from > 40.0 && length >= 15.0;
        if (firstBoost || (tuning_.boostEvery > 0 && from - marks_.lastBoost >= tuning_.boostEvery)) {
            Boost(from + 3.0);
            marks_.boost = true;
            marks_.lastBoost = from;
        }
        if (from + length * 0.5 - marks_.lastPickup >= tuning_.pickupEvery ||
            (early_ && !marks_.pickup && from > 40.0)) {
            Pickup(from + length * 0.5);
            marks_.pickup = true;
        }
        if (from < 30.0 || from - marks_.lastPiece < 45.0) return;
        if (fights_ && Fight(from, length)) {
            marks_.lastPiece = from;
            return;
        }
        if (moonFlats_ && !marks_.moon && length >= 25.0) {
            // Low gravity for the length of the flat; the closing zone is tall enough to catch a
            // bike floating high above it.
            Zone(Tags::Low_Gravity, "", {2, 30}, from + 2.0, y + 15.0);
            Column(Tags::Low_Gravity_False, from + length - 2.0);
            marks_.moon = true;
        } else if (!marks_.fence && length >= 16.0) {
            Fence(from + length * 0.7);
            marks_.fence = true;
        } else if (playground_ && number_ % 2 == 0 && !marks_.push && length >= 20.0) {
            // On a flat of its own, and never in a level with a flimsy wall: the bike shoving the toy
            // against another piece, or against the wall that only the bike itself breaks, is stuck.
            PushedToy(from + 2.0, from + length * 0.4);
        } else if (wantRoller_ && !marks_.roller && length >= 20.0) {
            Roller(from + length * 0.55);
            marks_.roller = true;
        } else if (hardSections_ && marks_.barriers < 1 + static_cast<int>(2.0 * d_) && length >= 16.0) {
            BlastBarrier(from + length * 0.7);
        } else if ((playground_ || hardSections_) && marks_.gears < 2 && length >= 22.0) {
            GearHump(from + length * 0.6);
            if (playground_) Fan(from + length * 0.6 - 6.0);
        } else if ((playground_ || hardSections_) && marks_.barrels < 2 && length >= 16.0) {
            Barrel(from + length * 0.6);
        } else if (playground_ && number_ % 2 == 1 && !marks_.flimsy && length >= 14.0) {
            FlimsyWall(from + length * 0.6);
        } else if (hardSections_ && !marks_.rocks && length >= 14.0) {
            Rockfall(from + length * 0.5);
        } else if (length >= 14.0) {
            Crates(from + length * 0.4, from + length - 0.5);
        } else {
            return;
        }
        marks_.lastPiece = from;
    }

    // A zone from well below the ground to far above it: nothing riding past can miss it.
    void Column(std::string_view tag, double x) { Zone(tag, "", {2, 300}, x, Y() + 140.0); }

    LevelProp& Prop(std::string_view kind, std::string_view tag, LevelShape shape, bool trigger, double x,
                    double y, engine::Json params = engine::Json::object()) {
        LevelProp& prop = ShapelessProp(kind, x, y, std::move(params));
        prop.tag = tag;
        prop.hasShape = true;
        prop.shape = std::move(shape);
        prop.trigger = trigger;
        return prop;
    }
    LevelProp& ShapelessProp(std::string_view kind, double x, double y, engine::Json params) {
        LevelProp prop;
        prop.kind = kind;
        prop.position = {static_cast<float>(x), static_cast<float>(y)};
        prop.params = std::move(params);
        return level_.props.emplace_back(std::move(prop));
    }
    static LevelShape CircleShape(double radius) {
        LevelShape shape;
        shape.type = ShapeType::Circle;
        shape.radius = static_cast<float>(radius);
        return shape;
    }
    static engine::Json Point(double x, double y) { return engine::Json::array({Cm(x), Cm(y)}); }
    static LevelShape BoxShape(double w, double h) {
        LevelShape shape;
        shape.size = {static_cast<float>(w), static_cast<float>(h)};
        return shape;
    }
    // Rounded as the file's coordinates are.
    static double Cm(double v) { return std::round(v * 100.0) / 100.0; }
    // A piece of a structure, [dx, dy, width, height].
    static engine::Json Piece(double dx, double dy, double w, double h) {
        return engine::Json::array({Cm(dx), Cm(dy), Cm(w), Cm(h)});
    }

    // One to three crates in a row resting on the ground from `x` to at most `to`, some of them fruit
    // crates. They stand far enough apart that a crate the bike flings in the physics step it breaks
    // (up to twice the bike's top speed) cannot reach the next one.
    void Crates(double x, double to) {
        constexpr double size = 1.2, pitch = 4.5;
        const int room = 1 + static_cast<int>(std::floor((to - x - size) / pitch));
        const int count = std::min(rng_.RandomInt(1, 3), room);
        for (int i = 0; i < count; ++i) {
            engine::Json params = engine::Json::object();
            if (Chance(0.3)) params["fruit"] = true;
            Prop(PropKinds::Crate, Tags::Untagged, BoxShape(size, size), false, x + pitch * i,
                 Y() + size * 0.5, std::move(params));
        }
    }

    // Five pickets standing on the ground; the trigger reaches 1.3 units beyond them either side.
    void Fence(double x) {
        constexpr double height = 2.2, triggerHeight = 4.0;
        engine::Json pieces = engine::Json::array();
        for (int i = 0; i < 5; ++i)
            pieces.push_back(Piece(-1.2 + 0.6 * i, -triggerHeight * 0.5 + 0.02 + height * 0.5, 0.22, height));
        Prop(PropKinds::Fence, Tags::Untagged, BoxShape(5.0, triggerHeight), true, x,
             Y() + triggerHeight * 0.5, {{"pieces", std::move(pieces)}});
        // The pickets the bike knocks down break up in the next few units instead of being shoved along.
        Zone(Tags::Untagged, ZoneKinds::Wood_Destroy, {10, 4}, x + 3.5, Y() + 2.0);
    }

    // A heavy log on a plank shelf 7 units up, let go once the bike is 3 units past it: it crashes
    // down behind the bike, through a breaker zone that cracks, knocking the shelf away.
    void Roller(double x) {
        constexpr double shelfHeight = 7.0, radius = 1.1, shelfThickness = 0.3;
        const double shelfY = Y() + shelfHeight;
        Prop(PropKinds::Plank, Tags::woods, BoxShape(3.4, shelfThickness), false, x, shelfY);
        Prop(PropKinds::Roller, Tags::Untagged, CircleShape(radius), false, x,
             shelfY + shelfThickness * 0.5 + radius + 0.02,
             {{"releaseX", std::round((x + 3.0) * 100.0) / 100.0}});
        Zone(Tags::woodbreaker, "", {3, 1.5}, x, shelfY - 2.0);
    }

    // A dry trench `depth` deep with a flat bottom and walls of at most 22°, which a bike that falls
    // in rides out of. Returns its span.
    double Trench(double depth, double bottom) {
        const double wall = depth / (std::tan(Radians(22.0)) * (1.0 - kRampEase));
        const double from = X();
        Curve(wall, -depth, Ramp, 1.5);
        LineTo(X() + bottom, Y());
        Curve(wall, depth, Ramp, 1.5);
        return X() - from;
    }

    // A plank bridge over a dry trench: the planks give way under the bike and it rides out of the
    // trench (walls at most 22°). The planks falling into the trench play their breaking animation.
    void Bridge() {
        LineTo(X() + 8.0, Y());
        const double depth = U(1.6, 2.4);
        const double x0 = X(), y0 = Y();
        const double span = Trench(depth, U(3.0, 6.0));
        // The trigger starts 1.5 into the deck, so the bike is on the planks when they go.
        constexpr double lead = 1.5, triggerHeight = 3.0;
        const double cx = x0 + (lead + span) * 0.5, cy = y0 + 1.0;
        const int planks = static_cast<int>(std::round(span));
        const double width = span / planks;
        engine::Json pieces = engine::Json::array();
        for (int i = 0; i < planks; ++i)
            pieces.push_back(Piece(x0 + width * (i + 0.5) - cx, -1.15, width - 0.06, 0.3));
        Prop(PropKinds::PlankBridge, Tags::Untagged, BoxShape(span - lead, triggerHeight), true, cx, cy,
             {{"pieces", std::move(pieces)}});
        Zone(Tags::Untagged, ZoneKinds::Wood_Destroy,
             {static_cast<float>(span - 2.0), static_cast<float>(depth - 0.7)}, x0 + span * 0.5,
             y0 - depth * 0.5 - 0.35);
        marks_.bridge = true;
        Flat(U(8, 14));
    }

    // A ledge the bike rides off onto a landing ramp below it: leaning forward in the air brings it
    // down on both wheels, where holding the throttle alone lands it on the rear wheel.
    void Drop() {
        const double height = U(2.5, 3.5);
        if (Y() - height - 2.0 < minY_) {
            Flat(20.0);
            return;
        }
        Flat(U(15, 20));
        CameraOut(X() - 6.0);
        Zone(Tags::DisOff, "", {2, 10}, X() - 8.0, Y() + 4.0);
        LineTo(X(), Y() - height);
        Zone(Tags::shake, "", {2, 10}, X() + 4.0, Y() + 3.0);
        Curve(10.0, -1.5, Landing, 2.0);
        LineTo(X() + U(12, 18), Y());
        Zone(Tags::DisOn, "", {2, 10}, X() - 6.0, Y() + 4.0);
        CameraNormal(X() - 4.0);
    }

    // A crest and a 32° run down from it: off the throttle (or on the brake) the bike stays on the
    // ground; at full throttle it takes off over the steepening and lands nose first.
    void SteepDescent() {
        const double rise = Bounded(U(5.0, 7.0));
        Curve(std::fabs(rise) / (slope_ * 0.8 * (1.0 - kRampEase)), rise, Ramp, 3.0);
        Flat(U(4, 6));
        const double fall = Y() - rise - 2.0 < minY_ ? rise : rise + 2.0;
        CameraOut(X() - 2.0);
        Curve(fall / (std::tan(Radians(32.0)) * (1.0 - kRampEase)), -fall, Ramp, 2.0);
        Flat(U(12, 18));
        CameraNormal(X() - 4.0);
    }

    // A dry trench bridged by a deck that slides to and fro along it once the bike comes near: a
    // tween that a zone before it plays, or the deck's run an all-purpose zone over it starts. The deck is
    // longer than the trench by its travel and flush with the ground, so it rests on ground at both ends
    // wherever it is.
    void MovingDeck() {
        LineTo(X() + 10.0, Y());
        constexpr double thickness = 0.4;
        const double x0 = X(), y0 = Y();
        const double span = Trench(3.5, U(4.0, 6.0));
        const double travel = U(4.0, 6.0);
        const double width = span + travel + 4.0;
        const double cx = x0 - 2.0 - travel + width * 0.5, cy = y0 - thickness * 0.5;
        const std::string deck = NextId("deck");
        const int variant = (number_ + marks_.decks++) % 3;
        engine::Json params = engine::Json::object();
        if (variant != 1)
            params["tween"] = {
                {"by", Point(travel, 0.0)}, {"duration", Cm(travel / 3.0)}, {"loops", -1}, {"yoyo", true}};
        Prop(PropKinds::MovingPlatform, Tags::Ground, BoxShape(width, thickness), false, cx, cy, params).id =
            deck;
        const double before = x0 - 2.0 - travel - 15.0;
        if (variant == 0) {
            TallZone(ZoneKinds::TweenAnimations, before, y0, {{"tweenRefrences", deck}});
        } else if (variant == 1) {
            Zone(Tags::Untagged, ZoneKinds::AllTriggerWork, {static_cast<float>(width), 6}, cx, y0 + 3.0,
                 {{"doPlatformMotion", true},
                  {"animationHolder", deck},
                  {"startPosition", Point(cx, cy)},
                  {"EndPosition", Point(cx + travel, cy)}});
        } else {
            TallZone(ZoneKinds::AllTriggerWork, before, y0,
                     {{"playAnimation", true}, {"animationHolder", deck}});
        }
        Flat(U(8, 14));
    }

    // A gear half sunk in the flat and turning the way the bike rides, a hump that throws it on. It
    // stands still until the bike passes a zone before it (Challenge: until the bike comes near it).
    void GearHump(double x) {
        constexpr double radius = 2.5, above = 0.9;
        const std::string gear = NextId("gear");
        const double y = Y() + above - radius;
        Prop(PropKinds::GearRotate, Tags::Ground, CircleShape(radius), false, x, y, {{"idle", true}}).id =
            gear;
        if (hardSections_)
            Zone(Tags::Untagged, ZoneKinds::PlayAnimationOnCheckPoint, {12, 8}, x, y, {{"parent", gear}});
        else
            TallZone(ZoneKinds::AnimStart, x - 25.0, Y(), {{"AnimObj", gear}});
        ++marks_.gears;
    }

    // A loose barrel that leaps up and spins when the bike comes within 10 units: the bike passes
    // under it while it is in the air.
    void Barrel(double x) {
        Prop(PropKinds::AddForce, Tags::Untagged, BoxShape(1.0, 1.2), false, x, Y() + 0.62,
             {{"VecY", 220}, {"Torquethrust", -300}, {"reach", engine::Json::array({20, 8})}});
        ++marks_.barrels;
    }

    // A thin wall of boxes that gives way: the bike touching it makes it stop being solid.
    void FlimsyWall(double x) {
        Prop(PropKinds::DisableCollider, Tags::Untagged, BoxShape(0.4, 2.4), false, x, Y() + 1.2);
        marks_.flimsy = true;
    }

    // A barrier across the track that blows up as the bike nears it.
    void BlastBarrier(double x) {
        const std::string barrier = NextId("barrier");
        Prop(PropKinds::MovingPlatform, Tags::Ground, BoxShape(0.8, 3.0), false, x, Y() + 1.5).id = barrier;
        TallZone(ZoneKinds::AllTriggerWork, x - 20.0, Y(),
                 {{"disableObject", true}, {"blastHappenes", true}, {"objectToDisable", barrier}});
        ++marks_.barriers;
    }

    // Rocks fall from a ledge onto the flat when the level starts, each landing with a boom; they lie
    // there, small enough to ride over.
    void Rockfall(double x) {
        for (int i = 0; i < 2; ++i)
            Prop(PropKinds::HitGroundSound, Tags::Untagged, CircleShape(0.3), false, x + 3.0 * i,
                 Y() + 9.0 + i);
        marks_.rocks = true;
    }

    // A toy the bike's push zone sets going: a light box on the flat that flies off, slides along
    // (to a stop zone further on) or rises, when the bike rides through the zone before it.
    void PushedToy(double zoneX, double x) {
        static constexpr std::string_view kPushTags[] = {Tags::addforce, Tags::addforcearrow, Tags::movetrans,
                                                         Tags::moveup};
        // Toys come in every other level; each push in turn.
        const std::string_view tag = kPushTags[(number_ / 2) % 4];
        Zone(tag, "", {2, 8}, zoneX, Y() + 4.0);
        Prop(PropKinds::AdVelocity, Tags::Untagged, BoxShape(1.0, 1.0), false, x, Y() + 0.52, {{"mass", 2}});
        if (tag == Tags::addforcearrow || tag == Tags::movetrans) Column(Tags::freezeRigid, x + 40.0);
        marks_.push = true;
    }

    // A fan on a post beside a set piece, its blades turning.
    void Fan(double x) { ShapelessProp(PropKinds::Fan_Fins_Script, x, Y() + 6.0, {{"xVelocity", 2}}); }

    // A cart parked past the finish that drives off towards the end wall as the bike nears the line.
    void FinishCart(double finishX) {
        const std::string cart = NextId("cart");
        Prop(PropKinds::Vehicle, Tags::Untagged, BoxShape(3.0, 0.6), false, finishX + 8.0, Y() + 1.2,
             {{"motorSpeed", 900}})
            .id = cart;
        TallZone(ZoneKinds::AllTriggerWork, finishX - 30.0, Y(),
                 {{"startVehical", true}, {"objectToDisable", cart}});
    }

    void Gate() {
        LineTo(X() + 10.0, Y());
        const double x = X(), y = Y();
        // A boost into the first gate, once per attempt (the zone fires once per level build); it sits
        // on the gate's own lead-in, clear of the set pieces of the flat after the gate.
        if (level_.checkpoints.empty()) Zone(Tags::AutoAccelrate2, "", {3, 8}, x - 5.0, y + 4.0);
        CheckpointGate gate;
        gate.position = {static_cast<float>(x), static_cast<float>(y)};
        gate.playerRespawn = {static_cast<float>(x + 4.0), static_cast<float>(y + kRespawnHeight)};
        gate.opponentRespawn = {static_cast<float>(x + 8.0), static_cast<float>(y + kRespawnHeight)};
        level_.checkpoints.push_back(gate);
        Flat(20.0);
    }

    void Section() {
        // Campaign's lessons come first, once the bike is past the start; Fun's first moving deck soon after.
        // The very first level keeps to gentle slopes: its lesson is the drop alone.
        const int lessons = number_ == series_.firstLevel ? 1 : 2;
        if (lessons_ && marks_.lessons < lessons && X() > 60.0) {
            if (marks_.lessons++ == 0)
                Drop();
            else
                SteepDescent();
            return;
        }
        if (playground_ && marks_.decks == 0 && X() > 120.0) {
            MovingDeck();
            return;
        }
        // Every Sky High level has a big climb, in lighter gravity, early on.
        if (gravityClimbs_ && !marks_.bigClimb && X() > 80.0) {
            marks_.bigClimb = true;
            ClimbBy(std::max(9.0, hill_ * U(1.0, 1.6)));
            return;
        }
        const Weights& a = tuning_.first;
        const Weights& b = tuning_.last;
        const bool gaps = d_ >= tuning_.jumpFrom;
        const std::array<double, 6> weights = {Lerp(a.flat, b.flat, d_),
                                               Lerp(a.hills, b.hills, d_),
                                               Lerp(a.climb, b.climb, d_),
                                               Lerp(a.table, b.table, d_),
                                               gaps ? Lerp(a.jump, b.jump, d_) + 0.5 : 0.0,
                                               Lerp(a.whoops, b.whoops, d_)};
        double total = 0.0;
        for (double w : weights) total += w;
        double pick = U(0.0, total);
        size_t choice = 0;
        while (choice + 1 < weights.size() && pick >= weights[choice]) pick -= weights[choice++];
        switch (choice) {
            case 0:
                if (wantBridge_ && !marks_.bridge)
                    Bridge();
                else if (playground_ && marks_.decks < 3)
                    MovingDeck();
                else
                    Flat(U(10, 35));
                break;
            case 1:
                Hills();
                break;
            case 2:
                Climb();
                break;
            case 3:
                TableTop();
                break;
            case 4:
                Jump();
                break;
            default:
                Whoops();
                break;
        }
    }

    void Hills() {
        const int count = rng_.RandomInt(1, 3);
        const double wave = U(tuning_.wave.first, tuning_.wave.last);
        for (int i = 0; i < count; ++i) {
            double height = hill_ * U(0.4, 1.0);
            if (Chance(0.3)) height *= -0.7;  // a dip
            height = Bounded(height);
            const double length = std::max(10.0, kPi * std::fabs(height) / (slope_ * U(0.65, 1.0))) * wave;
            // Scenery tilts one way up the hill and the other way down it.
            if (tiltZones_)
                Zone(height > 0 ? Tags::LerpLeft : Tags::LerpRight, "", {2, 20}, X() + 1.0, Y() + 10.0);
            const double crest = X() + length * 0.5;
            // A signpost on the first crest that leans with the scenery.
            if (tiltZones_ && i == 0)
                ShapelessProp(PropKinds::LerpMe, crest, Y() + height + 4.0,
                              {{"LeftRotations", engine::Json::array({12})},
                               {"RightRotations", engine::Json::array({-12})}});
            Curve(length, height, Bump, 3.0);
            if (tiltZones_)
                Zone(height > 0 ? Tags::LerpRight : Tags::LerpLeft, "", {2, 20}, crest, Y() + height + 10.0);
        }
        if (tiltZones_) Zone(Tags::LerpReset, "", {2, 20}, X() - 1.0, Y() + 10.0);
    }

    void Climb() {
        double rise = hill_ * U(0.6, 1.6);
        if (!Chance(0.5 + 0.5 * tuning_.climbBias)) rise = -rise;
        ClimbBy(rise);
    }

    void ClimbBy(double rise) {
        rise = Bounded(rise);
        const double length = std::fabs(rise) / (slope_ * U(0.6, 1.0) * (1.0 - kRampEase));
        const bool big = std::fabs(rise) >= 8.0;
        // Heavier wheels for a long climb keep the nose down; their usual weights come back at the top.
        const bool heavy = heavyClimbs_ && big && rise > 0.0;
        if (big) CameraOut(X() + 1.0);
        // Opponents drive up a big climb at full speed and ease off to the usual pace halfway up, so
        // they neither bog down on it nor fly far off its top.
        const bool surge = opponentZones_ && big && rise > 0.0;
        const double foot = X(), footY = Y();
        if (surge) Column(Tags::EnemyAccelOn, foot + 1.0);
        if (heavy) {
            Zone(Tags::massincrease, "", {2, 12}, X() + 2.0, Y() + 5.0);
            Zone(Tags::massincreaseBK, "", {2, 12}, X() + 4.0, Y() + 5.0);
        }
        // Sky High: lighter gravity all the way up a big climb; leaving the zone restores it.
        if (gravityClimbs_ && big && rise > 0.0)
            Zone(Tags::Untagged, ZoneKinds::GravityChanger,
                 {static_cast<float>(length), static_cast<float>(rise + 16.0)}, foot + length * 0.5,
                 footY + rise * 0.5 + 6.0, {{"valueForGravity", Point(0.0, -13.0)}});
        Curve(length, rise, Ramp, 3.0);
        if (surge) Zone(Tags::EnemyAccelOff, "", {2, 300}, foot + length * 0.5, footY + rise * 0.5 + 140.0);
        if (heavy) {
            Zone(Tags::massdef, "", {2, 12}, X() + 2.0, Y() + 5.0);
            Zone(Tags::massdefBk, "", {2, 12}, X() + 4.0, Y() + 5.0);
        }
        Flat(U(8, 20));
        if (big) CameraNormal(X() - 4.0);
    }

    void TableTop() {
        const double up = Bounded(hill_ * U(0.4, 0.9) + 1.0);
        Curve(std::fabs(up) / (slope_ * U(0.8, 1.0) * (1.0 - kRampEase)), up, Ramp, 3.0);
        Flat(U(6, 18));
        const double down = Bounded(-up * U(0.7, 1.2));
        Curve(std::fabs(down) / (slope_ * U(0.7, 1.0) * (1.0 - kRampEase)), down, Ramp, 3.0);
        Flat(U(6, 12));
    }

    void Whoops() {
        // A close camera for the bumps; a boost ends before them, and the bumps count as ground.
        Zone(Tags::Camera_Zoom_in, "", {3, 24}, X() + 1.0, Y() + 12.0);
        Zone(Tags::AutoAccelrate_false, "", {2, 10}, X() + 1.0, Y() + 4.0);
        const double from = X();
        const int count = rng_.RandomInt(3, 6);
        const double height = U(0.5, 1.0) * (0.6 + 0.8 * d_);
        // Small and quick, so never steeper than 35° whatever the level.
        const double length = std::max(4.0, kPi * height / std::min(slope_ * 0.9, std::tan(Radians(35.0))));
        for (int i = 0; i < count; ++i) Curve(length, height, Bump, 3.0);
        Zone(Tags::isGround, "", {static_cast<float>(X() - from), static_cast<float>(height + 3.0)},
             (from + X()) * 0.5, Y() + (height + 3.0) * 0.5 - 0.5);
        Flat(U(6, 12));
        CameraNormal(X() - 2.0);
    }

    // Smallest take-off speed that clears `width` from a lip at `angle` onto a landing `drop` lower.
    static double SpeedToClear(double width, double angle, double drop) {
        const double c = std::cos(angle);
        return std::sqrt(kGravity * width * width / (2.0 * c * c * (width * std::tan(angle) + drop)));
    }

    // Approach, kicker, gap over water, landing ramp, run-out.
    void Jump() {
        const double lipRise = U(1.5, 3.0), landingFall = U(2.0, 4.0);
        if (Y() - kPitDepth - 15.0 < minY_) {  // no room for the pit below the landing: climb instead
            Climb();
            return;
        }
        const double span = (d_ - tuning_.jumpFrom) / std::max(1e-6, 1.0 - tuning_.jumpFrom);
        const double widest = tuning_.gap.At(std::clamp(span, 0.0, 1.0));
        const double maxSpeed = tuning_.speed.At(d_);
        const double maxDegrees = std::atan(slope_) * 180.0 / kPi;
        const double lip = Radians(U(14.0, std::max(15.0, std::min(28.0, maxDegrees))));
        double width = U(std::max(3.0, widest * 0.5), widest);
        double drop = U(1.5, 3.0) + 0.15 * width;
        while (width > 3.0 && SpeedToClear(width, lip, drop) > maxSpeed) {
            width -= 0.5;
            drop = U(1.5, 3.0) + 0.15 * width;
        }

        const double approach = U(25, 35);
        if (width >= 10.0)
            Zone(Tags::Camera_Zoomin_20Ortho, "", {3, 24}, X() + 2.0, Y() + 12.0);
        else
            CameraOut(X() + 2.0);
        if (width >= 8.0) Boost(X() + 6.0);
        // Continuous collision for the front wheel over the jump, back to discrete after it.
        Zone(Tags::DisOff, "", {2, 10}, X() + 10.0, Y() + 4.0);
        LineTo(X() + approach, Y());
        Curve(kPi * 0.5 * lipRise / std::tan(lip), lipRise, Kicker, 2.0);
        if (slowJumps_ && width >= 7.0) Zone(Tags::slomo, "", {2, 12}, X() + 0.5, Y() + 5.0);
        if (lightJumps_) Zone(Tags::Semi_Low_Gravity, "", {2, 30}, X() - 1.0, Y() + 12.0);
        if (coastJumps_) Column(Tags::AccOff, X() + 0.5);

        // The lip's wall down into the pit closes this chain; the water floor is its own chain.
        const double landY = Y() - drop;
        const double floor = landY - kPitDepth;
        const double gapFrom = X();
        LineTo(gapFrom, floor);
        CloseChain();
        water_.push_back({{static_cast<float>(gapFrom), static_cast<float>(floor)},
                          {static_cast<float>(gapFrom + width), static_cast<float>(floor)}});
        chain_ = {{gapFrom + width, floor}, {gapFrom + width, landY}};
        ShapelessProp(PropKinds::Fan_Fins_Script, gapFrom + width * 0.5, floor + 0.5,
                      {{"texture", "water"}, {"xVelocity", 1}});
        // The water itself, deep enough to reach the body of a bike standing on the pit's floor: a
        // bike that lands upright down there would otherwise wait for ever.
        Zone(Tags::Water, "", {static_cast<float>(width), 4}, gapFrom + width * 0.5, floor + 2.0);
        if (skyBridges_) SkyBridge(gapFrom, width, drop);
        // Challenge: a ledge across the gap that crumbles about when the bike gets there; in time,
        // it rides over, too late, it jumps.
        if (hardSections_)
            Prop(PropKinds::Destroy, Tags::Ground, BoxShape(width + 1.0, 0.3), false, gapFrom + width * 0.5,
                 landY + drop - 0.15, {{"timer", Cm(std::max(1.0, gapFrom / 25.0))}});

        // The throttle comes back over the landing, whatever height the bike crosses it at.
        if (coastJumps_) Column(Tags::AccOn, X() + 0.5);
        const double landAngle = Radians(std::min(U(18.0, 26.0), maxDegrees));
        Zone(Tags::shake, "", {2, 10}, X() + 2.0, Y() + 3.0);
        Curve(kPi * 0.5 * landingFall / std::tan(landAngle), -landingFall, Landing, 2.0);
        if (lightJumps_) Column(Tags::Low_Gravity_False, X() + 1.0);
        LineTo(X() + U(12, 20), Y());
        Zone(Tags::DisOn, "", {2, 10}, X() - 6.0, Y() + 4.0);
        CameraNormal(X() - 4.0);
    }

    // A path arching over the gap from the lip to the landing that appears when the bike passes a zone
    // on the approach: the jump still clears the gap if the bike outruns it.
    void SkyBridge(double gapFrom, double width, double drop) {
        const std::string path = NextId("path");
        const double lipY = Y() + drop;
        LevelProp& bridge = ShapelessProp(
            PropKinds::PathTerrain, gapFrom, lipY,
            {{"hidden", true},
             {"points", engine::Json::array({Point(-1.0, 0.0), Point(width * 0.5, 0.6 - drop * 0.5),
                                             Point(width + 1.0, -drop)})}});
        bridge.id = path;
        bridge.tag = Tags::Ground;
        TallZone(ZoneKinds::GivePath, gapFrom - 30.0, lipY, {{"anim", path}});
        paths_.push_back(path);
    }

    void FinishRun() {
        if (night_) Zone(Tags::lightOff, "", {3, 24}, X() + 5.0, Y() + 12.0);
        Flat(40.0);
        level_.finish.position = {static_cast<float>(X()), static_cast<float>(Y())};
        if (playground_ || hardSections_) FinishCart(X());
        LineTo(X() + 60.0, Y());
        LineTo(X(), Y() + kWallHeight);
        CloseChain();
    }

    void CloseChain() {
        TerrainChain chain;
        chain.points = Simplify(chain_);
        ground_.push_back(std::move(chain));
        chain_.clear();
    }

    LevelTemplate Finish() {
        if (!paths_.empty()) ShapelessProp(PropKinds::GraelReferer, kSpawn.x, kSpawn.y, {{"paths", paths_}});
        for (TerrainChain& chain : ground_) level_.terrain.push_back(std::move(chain));
        for (auto& floor : water_)
            level_.terrain.push_back({std::string(Tags::Water), std::move(floor), false});
        level_.name = fmt::format("{} {}", series_.title, number_);
        level_.start = kSpawn;
        level_.length = level_.finish.position.x - kSpawn.x;
        // A steady rider needs well under this, with less to spare as the levels get harder (about a
        // tenth of it at level 1, a quarter at the top); climbs and technical runs add time.
        double limit = 60.0 + level_.length / (8.0 + 4.0 * d_) + marks_.ascent * 0.3;
        if (series_.style == LevelStyle::Challenge) limit *= 1.15;
        level_.timeLimit = static_cast<float>(std::clamp(std::ceil(limit / 5.0) * 5.0, 10.0, 1800.0));
        level_.background = {theme_, theme_};
        return std::move(level_);
    }

    const GeneratedSeries& series_;
    const int number_;
    const Tuning tuning_;
    engine::Random rng_;
    const double d_;  // difficulty, 0 at the run's first level to 1 at its last
    const bool early_;
    double slope_ = 0.0;  // tangent of the steepest slope
    double hill_ = 0.0;   // typical height change, units
    double minY_ = 0.0, maxY_ = 0.0;
    const int theme_;
    const bool night_;  // a dark theme: the headlight goes on at the start and off at the finish
    // Which set pieces this level has besides crates, a fence and boosts (see the constructor).
    const bool wantBridge_, wantRoller_, moonFlats_, tiltZones_, opponentZones_, fights_, heavyClimbs_,
        slowJumps_, lightJumps_, coastJumps_;
    // Campaign's first levels each teach a drop (lean forward) and a steep descent (ease off); Fun has
    // moving decks, gears and toys; Sky High lighter gravity up its big climbs and paths that appear
    // over some gaps; Challenge barriers, crumbling ledges and falling rocks.
    const bool lessons_, playground_, gravityClimbs_, skyBridges_, hardSections_;
    std::vector<std::string> paths_;  // the path terrains the level's path builder lists
    Marks marks_;
    std::vector<P> chain_;
    std::vector<TerrainChain> ground_;
    std::vector<std::vector<Vector2>> water_;
    LevelTemplate level_;
};

}  // namespace

std::span<const GeneratedSeries> GeneratedLevelSeries() {
    return kSeries;
}

LevelTemplate GenerateLevel(const GeneratedSeries& series, int number) {
    return LevelBuilder(series, number).Build();
}

std::vector<GeneratedLevel> GenerateAllLevels(std::vector<LevelError>& errors) {
    std::vector<GeneratedLevel> out;
    for (const GeneratedSeries& series : kSeries) {
        for (int number = series.firstLevel; number <= series.lastLevel; ++number) {
            GeneratedLevel generated;
            generated.relativePath = fmt::format("{}/{}.json", series.folder, number - 1);
            generated.text = WriteLevelTemplate(GenerateLevel(series, number));
            LevelResult back = ParseLevelTemplate(generated.text, generated.relativePath);
            if (!back) {
                errors.insert(errors.end(), back.errors.begin(), back.errors.end());
                continue;
            }
            generated.level = *back.level;
            out.push_back(std::move(generated));
        }
    }
    return out;
}

}  // namespace content
