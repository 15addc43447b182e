/*
 * Reads one look per bike from a JSON file and checks that each sprite name fits the part it is
 * used for. Two tables tie a JSON key to a part and to a record member; ReadRecord uses them to
 * read a look, and Fallback uses them to build one from the bike's own sprites. Load returns
 * either the complete file or a complete set of fallbacks, never a mix. Record loads the set once,
 * on first use, and serves lookups from it. ParseLookPartSprite and LookPartSpriteName are the two
 * directions of the same naming scheme.
 */
#include "content/BikeLookRecords.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <charconv>

#include "content/AssetFile.h"
#include "services/Log.h"
#include "storage/JsonReader.h"

namespace content {

using engine::JsonNeed;
using engine::JsonNode;

namespace {

constexpr std::string_view kSpritePrefix = "bike_";
constexpr std::size_t kMaxLookNameBytes = 64;

/// A record field, the part its sprite must be, and where it lives in the record.
struct SpriteField {
    std::string_view key;
    LookPartKind part;
    std::string Bike_UI_Refrencer::*member;
};

// A row added here is accepted as a key, required, checked and filled by Fallback without further
// changes, because those steps walk this table.
constexpr std::array<SpriteField, 11> kRecordFields{{
    {"characterHead", LookPartKind::Head, &Bike_UI_Refrencer::characterHead},
    {"characterBody", LookPartKind::Chest, &Bike_UI_Refrencer::characterBody},
    {"characterShoulder", LookPartKind::Shoulder, &Bike_UI_Refrencer::characterShoulder},
    {"characterArm", LookPartKind::Arm, &Bike_UI_Refrencer::characterArm},
    {"characterUpperLeg", LookPartKind::Thigh, &Bike_UI_Refrencer::characterUpperLeg},
    {"characterLowerLeg", LookPartKind::Leg, &Bike_UI_Refrencer::characterLowerLeg},
    {"characterShoe", LookPartKind::Foot, &Bike_UI_Refrencer::characterShoe},
    {"bikeBody", LookPartKind::Frame, &Bike_UI_Refrencer::bikeBody},
    {"bikeFrontShock", LookPartKind::FrontShock, &Bike_UI_Refrencer::bikeFrontShock},
    {"bikeBackShock", LookPartKind::RearShock, &Bike_UI_Refrencer::bikeBackShock},
    {"bikeWheel", LookPartKind::Wheel, &Bike_UI_Refrencer::bikeWheel},
}};

struct SkinField {
    std::string_view key;
    LookPartKind part;
    std::string BikeCharSO::*member;
};

// The keys are repeated in the IsObjectOf list in ReadRecord. A new row needs its key there as
// well, or the skin object is refused.
constexpr std::array<SkinField, 8> kSkinFields{{
    {"chest", LookPartKind::Chest, &BikeCharSO::chest},
    {"head", LookPartKind::Head, &BikeCharSO::head},
    {"shoulder", LookPartKind::Shoulder, &BikeCharSO::shoulder},
    {"arm", LookPartKind::Arm, &BikeCharSO::arm},
    {"hand", LookPartKind::Hand, &BikeCharSO::hand},
    {"thigh", LookPartKind::Thigh, &BikeCharSO::thigh},
    {"leg", LookPartKind::Leg, &BikeCharSO::leg},
    {"foot", LookPartKind::Foot, &BikeCharSO::foot},
}};

std::string_view PartWord(LookPartKind part) {
    // The part's enum value is the index, so the words must stand in the same order as the
    // LookPartKind values.
    return kLookPartWords[static_cast<std::size_t>(part)];
}

/// Reads member `key` as a sprite of `part` into `out`; reports a name that is not one.
void ReadPartSprite(const JsonNode& object, std::string_view key, LookPartKind part, std::string& out) {
    const auto member = object.Member(key, JsonNeed::Required);
    if (!member) return;
    const auto name = member->String(kMaxLookNameBytes, 1);
    if (!name) return;
    const auto parsed = ParseLookPartSprite(*name);
    // A well-formed name of another part is refused too, such as a chest sprite given for
    // characterHead. The look number is not compared with the record, so one bike may wear
    // another's part.
    if (!parsed || parsed->part != part) {
        member->Fail(fmt::format("must name a {} sprite \"bike_NN/{}\" (NN 00–{})", PartWord(part),
                                 PartWord(part), BikeLookRecords::kRecordCount - 1));
        return;
    }
    // Written only after both checks pass; on a fault `out` keeps its old value and the reader
    // carries the message.
    out = *name;
}

void ReadClip(const JsonNode& object, std::string_view key, std::string& out) {
    const auto member = object.Member(key, JsonNeed::Required);
    if (!member) return;
    const auto name = member->String(kMaxLookNameBytes, 1);
    if (!name) return;
    // The name must match one of the known clips exactly, and the message lists them for whoever
    // edits the file.
    if (std::find(kGarageClips.begin(), kGarageClips.end(), *name) == kGarageClips.end()) {
        member->Fail(fmt::format("names no garage clip ({})", fmt::join(kGarageClips, ", ")));
        return;
    }
    out = *name;
}

Bike_UI_Refrencer ReadRecord(const JsonNode& entry) {
    Bike_UI_Refrencer record;
    // Starts with the three keys that have no row in kRecordFields; the loop adds the other
    // eleven, giving 14 allowed keys.
    std::vector<std::string_view> allowed{"bikerSkin", "entryAnimation", "leavingAnimation"};
    for (const SpriteField& field : kRecordFields) allowed.push_back(field.key);
    if (!entry.IsObject()) return record;
    // Catches misspelt or surplus keys. Missing ones are caught by the required reads that follow,
    // so a valid look has exactly the allowed fields.
    entry.Members([&](std::string_view key, const JsonNode& member) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            member.Fail("is no field of a look");
    });
    for (const SpriteField& field : kRecordFields)
        ReadPartSprite(entry, field.key, field.part, record.*field.member);
    // The skin's parts are read only when its object has the expected shape.
    if (const auto skin = entry.Member("bikerSkin", JsonNeed::Required);
        skin && skin->IsObjectOf({"chest", "head", "shoulder", "arm", "hand", "thigh", "leg", "foot"}))
        for (const SkinField& field : kSkinFields)
            ReadPartSprite(*skin, field.key, field.part, record.bikerSkin.*field.member);
    ReadClip(entry, "entryAnimation", record.entryAnimation);
    ReadClip(entry, "leavingAnimation", record.leavingAnimation);
    return record;
}

}  // namespace

std::optional<LookPartSprite> ParseLookPartSprite(std::string_view name) {
    if (!name.starts_with(kSpritePrefix)) return std::nullopt;
    name.remove_prefix(kSpritePrefix.size());
    // Without a slash, find gives npos, which the test for position 2 refuses as well.
    const std::size_t slash = name.find('/');
    // Two digits, as the bike pictures are named.
    if (slash != 2) return std::nullopt;
    int look = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + slash, look);
    // Two characters need not be two digits. "ab" fails with an error, "7a" stops before the
    // slash, and "-1" parses but is below zero. "07" gives look 7.
    if (error != std::errc{} || end != name.data() + slash || look < 0 ||
        look >= BikeLookRecords::kRecordCount)
        return std::nullopt;
    const std::string_view word = name.substr(slash + 1);
    const auto found = std::find(kLookPartWords.begin(), kLookPartWords.end(), word);
    if (found == kLookPartWords.end()) return std::nullopt;
    // The position of the word in the list is the part's enum value, the reverse of PartWord.
    return LookPartSprite{look, static_cast<LookPartKind>(found - kLookPartWords.begin())};
}

std::string LookPartSpriteName(int look, LookPartKind part) {
    // Pads to two digits, so look 3 starts with "bike_03/". ParseLookPartSprite accepts the result
    // only for looks from 0 to kRecordCount - 1.
    return fmt::format("{}{:02}/{}", kSpritePrefix, look, PartWord(part));
}

std::filesystem::path BikeLookRecords::File() {
    return std::filesystem::path(RIDGERIDER_ASSETS_DIR) / "looks" / "garage.json";
}

std::vector<Bike_UI_Refrencer> BikeLookRecords::Load(const std::filesystem::path& file,
                                                     std::vector<std::string>* faults) {
    const auto fallBack = [&](std::string why) {
        engine::Log::Error("garage looks {} {}; every bike wears its own parts", file.string(), why);
        // The text is moved away here, so the log call has to come first.
        if (faults) faults->push_back(std::move(why));
        std::vector<Bike_UI_Refrencer> records;
        for (int i = 0; i < kRecordCount; ++i) records.push_back(Fallback(i));
        return records;
    };
    std::string error;
    const std::optional<engine::Json> json = ParseAsset(file, &error);
    if (!json) return fallBack(error);
    engine::JsonReader reader(*json);
    const JsonNode root = reader.Root();
    std::vector<Bike_UI_Refrencer> records;
    if (root.IsObjectOf({"looks"})) {
        const auto looks = root.Member("looks", JsonNeed::Required);
        if (looks && looks->IsObject()) {
            for (int i = 0; i < kRecordCount; ++i) {
                const auto entry = looks->Member(fmt::format("Bike/{}", i), JsonNeed::Required);
                // A missing look still takes a slot, which keeps the position equal to the bike
                // index while the remaining looks are checked. The blank is not returned, because
                // the missing member is a fault.
                records.push_back(entry ? ReadRecord(*entry) : Bike_UI_Refrencer{});
            }
            // The loop asks only for the expected names; comparing the size reveals extra entries
            // beyond them.
            if (looks->json().size() != static_cast<std::size_t>(kRecordCount))
                looks->Fail(fmt::format("must hold exactly Bike/0 … Bike/{}", kRecordCount - 1));
        }
    }
    if (!reader.ok()) return fallBack(JoinedFaults(reader.Messages()));
    return records;
}

Bike_UI_Refrencer BikeLookRecords::Fallback(int index) {
    const auto part = [index](LookPartKind kind) { return LookPartSpriteName(index, kind); };
    Bike_UI_Refrencer record;
    // Gives each field the sprite of this index's own look: for index 5, names that start with
    // "bike_05/".
    for (const SkinField& field : kSkinFields) record.bikerSkin.*field.member = part(field.part);
    for (const SpriteField& field : kRecordFields) record.*field.member = part(field.part);
    record.entryAnimation = std::string(kRollInClip);
    record.leavingAnimation = std::string(kRollOutClip);
    return record;
}

const Bike_UI_Refrencer& BikeLookRecords::Record(int index) {
    // Initialised once, on the first call, so later edits to the file are not seen while the
    // program runs. The vector is never changed afterwards, which keeps returned references valid.
    static const std::vector<Bike_UI_Refrencer> records = Load();
    // An index outside the range gets look 0 instead of reading past the vector; both results of
    // Load hold kRecordCount records.
    if (index < 0 || index >= kRecordCount) index = 0;
    return records[static_cast<std::size_t>(index)];
}

}  // namespace content
