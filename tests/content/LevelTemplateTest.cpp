#include "content/LevelTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "content/LevelFixture.h"
#include "state/Tags.h"
#include "storage/DataFolder.h"
#include "support/CasePrinter.h"
#include "support/HostileFiles.h"

namespace content {
namespace {

using testing_support::PrintTo;  // table cases print as their names

using engine::Json;

Json Fixture() {
    return Json::parse(content_test::kSmallLevel);
}

// The error list holds one naming `path` whose message contains `needle`.
testing::AssertionResult HasError(const LevelResult& result, const std::string& file, const std::string& path,
                                  const std::string& needle) {
    if (result) return testing::AssertionFailure() << "the template was accepted";
    for (const LevelError& e : result.errors)
        if (e.file == file && e.path == path && e.message.find(needle) != std::string::npos)
            return testing::AssertionSuccess();
    return testing::AssertionFailure() << "no error at " << path << " containing \"" << needle << "\"; got:\n"
                                       << result.ErrorText();
}

TEST(LevelTemplateTest, ReadsEveryFieldOfAValidTemplate) {
    const LevelResult result = ParseLevelTemplate(content_test::kSmallLevel, "fixture.json");
    ASSERT_TRUE(result) << result.ErrorText();
    const LevelTemplate& level = *result.level;
    EXPECT_EQ(level.name, "Fixture");
    EXPECT_FLOAT_EQ(level.timeLimit, 90.0f);
    EXPECT_EQ(level.background.far, 2);
    EXPECT_EQ(level.background.near, 3);
    ASSERT_EQ(level.terrain.size(), 2u);
    EXPECT_EQ(level.terrain[1].tag, "Water");
    EXPECT_EQ(level.terrain[0].points[2], (engine::Vector2{60.0f, 30.0f}));
    ASSERT_EQ(level.checkpoints.size(), 1u);
    EXPECT_TRUE(level.checkpoints[0].last);
    EXPECT_EQ(level.checkpoints[0].opponentRespawn, (engine::Vector2{48.0f, 32.5f}));
    ASSERT_EQ(level.zones.size(), 4u);
    EXPECT_FLOAT_EQ(level.zones[0].rotation, 15.0f);
    EXPECT_EQ(level.zones[1].shape.type, ShapeType::Circle);
    EXPECT_EQ(level.zones[1].params["count"], 1);
    EXPECT_EQ(level.zones[2].shape.points.size(), 3u);
    EXPECT_EQ(level.zones[3].kind, "CameraZoomAndOffset");
    ASSERT_EQ(level.props.size(), 1u);
    EXPECT_TRUE(level.props[0].hasShape);
    EXPECT_FALSE(level.props[0].trigger);
    EXPECT_EQ(level.props[0].params["fruit"], true);
}

TEST(LevelTemplateTest, WrittenTemplateReadsBackToTheSameText) {
    const LevelResult first = ParseLevelTemplate(content_test::kSmallLevel, "fixture.json");
    ASSERT_TRUE(first) << first.ErrorText();
    const std::string text = WriteLevelTemplate(*first.level);
    const LevelResult second = ParseLevelTemplate(text, "written.json");
    ASSERT_TRUE(second) << second.ErrorText() << text;
    EXPECT_EQ(WriteLevelTemplate(*second.level), text);
    // Point lists stay on one line: the ground chain is a single line of the file.
    EXPECT_NE(text.find(R"("points": [[-40, 50], [-40, 30], [60, 30], [140, 30], [140, 50]])"),
              std::string::npos)
        << text;
}

// Objects linked by id, forwards and backwards in the file: accepted, and the ids written back.
TEST(LevelTemplateTest, LinkedObjectsAreAcceptedAndKeepTheirIds) {
    Json level = Fixture();
    level["zones"].push_back({{"tag", "Untagged"},
                              {"kind", "AllTriggerWork"},
                              {"shape", "box"},
                              {"size", {2, 2}},
                              {"position", {60, 31}},
                              {"params", {{"animationHolder", "lift1"}, {"newParent", "lift1"}}}});
    level["props"].push_back(
        {{"kind", "GraelReferer"}, {"position", {0, 0}}, {"params", {{"paths", {"bridge"}}}}});
    level["props"].push_back({{"id", "lift1"},
                              {"kind", "MovingPlatform"},
                              {"shape", "box"},
                              {"size", {6, 0.5}},
                              {"position", {62, 31}}});
    level["props"].push_back({{"id", "bridge"},
                              {"kind", "PathTerrain"},
                              {"position", {50, 30}},
                              {"params", {{"points", {{0, 0}, {10, 2}}}}}});
    const LevelResult first = ParseLevelTemplate(level.dump(), "linked.json");
    ASSERT_TRUE(first) << first.ErrorText();
    EXPECT_EQ(first.level->props[2].id, "lift1");
    const std::string text = WriteLevelTemplate(*first.level);
    EXPECT_NE(text.find(R"("id": "lift1")"), std::string::npos) << text;
    const LevelResult second = ParseLevelTemplate(text, "written.json");
    ASSERT_TRUE(second) << second.ErrorText();
    EXPECT_EQ(second.level->props[3].id, "bridge");
}

struct BrokenCase {
    const char* name;
    std::function<std::string()> text;
    const char* path;
    const char* message;
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds zone 4 of `kind` whose param `key` holds `value`, in the way of the fixture's zones.
void LinkedZone(Json& level, const char* kind, const char* key, const Json& value) {
    level["zones"].push_back({{"tag", "Untagged"},
                              {"kind", kind},
                              {"shape", "box"},
                              {"size", {2, 2}},
                              {"position", {60, 31}},
                              {"params", {{key, value}}}});
}

// Each case breaks the valid fixture in one way.
std::function<std::string()> Edit(std::function<void(Json&)> edit) {
    return [edit] {
        Json level = Fixture();
        edit(level);
        return level.dump();
    };
}
std::function<std::string()> Raw(std::string text) {
    return [text] { return text; };
}

const BrokenCase kBrokenCases[] = {
    {"garbage", Raw("{\"format\": 1, terrain"), "$", "not valid JSON"},
    {"empty file", Raw(""), "$", "not valid JSON"},
    {"binary bytes", Raw("\x89PNG\r\n\x1a\n\xff\xfe"), "$", "not valid JSON"},
    {"top level list", Raw("[1, 2]"), "$", "must be an object"},
    {"number overflow", Raw(R"({"format": 1, "start": [1e400, 33]})"), "$", "not valid JSON"},
    {"unknown zone tag", Edit([](Json& l) { l["zones"][1]["tag"] = "Boost"; }), "$.zones[1].tag",
     "unknown tag \"Boost\""},
    {"unknown terrain tag", Edit([](Json& l) { l["terrain"][0]["tag"] = "Lava"; }), "$.terrain[0].tag",
     "unknown tag \"Lava\""},
    {"zone tag is not a surface", Edit([](Json& l) { l["terrain"][0]["tag"] = "slomo"; }), "$.terrain[0].tag",
     "not a surface tag"},
    {"zone tagged Finish", Edit([](Json& l) { l["zones"][0]["tag"] = "Finish"; }), "$.zones[0].tag",
     "reserved"},
    {"unknown zone kind", Edit([](Json& l) { l["zones"][3]["kind"] = "Teleporter"; }), "$.zones[3].kind",
     "unknown zone kind"},
    {"unknown prop kind", Edit([](Json& l) { l["props"][0]["kind"] = "Piano"; }), "$.props[0].kind",
     "unknown prop kind"},
    {"misspelt field", Edit([](Json& l) { l["chekpoints"] = l["checkpoints"]; }), "$.chekpoints",
     "unknown field"},
    {"missing finish", Edit([](Json& l) { l.erase("finish"); }), "$.finish", "missing required field"},
    {"missing start", Edit([](Json& l) { l.erase("start"); }), "$.start", "missing required field"},
    {"missing terrain", Edit([](Json& l) { l.erase("terrain"); }), "$.terrain", "missing required field"},
    {"gate without player marker", Edit([](Json& l) { l["checkpoints"][0].erase("playerRespawn"); }),
     "$.checkpoints[0].playerRespawn", "missing required field"},
    {"gate without opponent marker", Edit([](Json& l) { l["checkpoints"][0].erase("opponentRespawn"); }),
     "$.checkpoints[0].opponentRespawn", "missing required field"},
    {"two last gates", Edit([](Json& l) { l["checkpoints"].push_back(l["checkpoints"][0]); }),
     "$.checkpoints[1].last", "second gate is marked last"},
    {"no last gate", Edit([](Json& l) { l["checkpoints"][0]["last"] = false; }), "$.checkpoints",
     "no gate is marked last"},
    {"gate past the finish", Edit([](Json& l) {
         l["checkpoints"][0]["position"] = {120, 30};
     }),
     "$.checkpoints[0].position", "between the start and the finish"},
    {"respawn over the void", Edit([](Json& l) {
         l["checkpoints"][0]["playerRespawn"] = {200, 32.5};
     }),
     "$.checkpoints[0].playerRespawn", "no ground below"},
    {"float overflow", Edit([](Json& l) { l["start"][1] = 1e39; }), "$.start[1]", "finite"},
    {"huge coordinate", Edit([](Json& l) { l["terrain"][0]["points"][3][0] = 1e6; }),
     "$.terrain[0].points[3][0]", "within ±100000"},
    {"huge param", Edit([](Json& l) { l["zones"][1]["params"]["count"] = 1e7; }), "$.zones[1].params.count",
     "within ±100000"},
    {"time limit too short", Edit([](Json& l) { l["timeLimit"] = 5; }), "$.timeLimit", "between 10 and 1800"},
    {"time limit too long", Edit([](Json& l) { l["timeLimit"] = 4000; }), "$.timeLimit",
     "between 10 and 1800"},
    {"time limit as text", Edit([](Json& l) { l["timeLimit"] = "90"; }), "$.timeLimit", "must be a number"},
    {"background index", Edit([](Json& l) { l["background"]["near"] = 40; }), "$.background.near",
     "between 0 and 15"},
    {"format from the future", Edit([](Json& l) { l["format"] = 2; }), "$.format", "not supported"},
    {"chain with one point", Edit([](Json& l) {
         l["terrain"][1]["points"] = {{150, 10}};
     }),
     "$.terrain[1].points", "at least 2 points, got 1"},
    {"repeated point", Edit([](Json& l) {
         l["terrain"][1]["points"] = {{150, 10}, {150, 10}};
     }),
     "$.terrain[1].points[1]", "closer than"},
    {"point that is not a pair", Edit([](Json& l) { l["terrain"][1]["points"][0] = {150}; }),
     "$.terrain[1].points[0]", "must be a point"},
    {"start in the air", Edit([](Json& l) {
         l["start"] = {-16.3, 60};
     }),
     "$.start", "no ground within 10"},
    {"finish in the air", Edit([](Json& l) {
         l["finish"]["position"] = {100, 40};
     }),
     "$.finish.position", "no ground within 3"},
    {"length does not match", Edit([](Json& l) { l["length"] = 300; }), "$.length", "the finish lies"},
    {"negative finish size", Edit([](Json& l) {
         l["finish"]["size"] = {-2, 16};
     }),
     "$.finish.size[0]", "above 0"},
    {"box given a radius", Edit([](Json& l) { l["zones"][0]["radius"] = 2; }), "$.zones[0].radius",
     "not used by a box"},
    {"unknown shape", Edit([](Json& l) { l["zones"][0]["shape"] = "star"; }), "$.zones[0].shape",
     "unknown shape"},
    {"concave polygon", Edit([](Json& l) {
         l["zones"][2]["points"] = {{0, 0}, {4, 0}, {1, 1}, {0, 4}};
     }),
     "$.zones[2].points", "convex"},
    {"flat polygon", Edit([](Json& l) {
         l["zones"][2]["points"] = {{0, 0}, {1, 0}, {2, 0}};
     }),
     "$.zones[2].points", "no area"},
    {"rotation out of range", Edit([](Json& l) { l["zones"][0]["rotation"] = 720; }), "$.zones[0].rotation",
     "between -360 and 360"},
    {"params not an object", Edit([](Json& l) { l["zones"][1]["params"] = 3; }), "$.zones[1].params",
     "must be an object"},
    {"camera zoom of 0", Edit([](Json& l) { l["zones"][3]["params"]["zoom"] = 0; }), "$.zones[3].params.zoom",
     "at least 1"},
    {"negative camera zoom", Edit([](Json& l) { l["zones"][3]["params"]["zoom"] = -20; }),
     "$.zones[3].params.zoom", "at least 1"},
    {"camera zoom below 1", Edit([](Json& l) { l["zones"][3]["params"]["zoom"] = 0.5; }),
     "$.zones[3].params.zoom", "whole number"},
    {"camera zoom as text", Edit([](Json& l) { l["zones"][3]["params"]["zoom"] = "20"; }),
     "$.zones[3].params.zoom", "whole number"},
    {"camera offset not a pair", Edit([](Json& l) { l["zones"][3]["params"]["offset"] = {10}; }),
     "$.zones[3].params.offset", "must be a point"},
    {"params nested past their bound", Edit([](Json& l) {
         Json deep = 1;
         for (int i = 0; i < 20; ++i) deep = Json::array({deep});
         l["zones"][1]["params"]["count"] = deep;
     }),
     "$.zones[1].params.count[0][0][0][0][0][0][0]", "nested deeper than"},
    {"value nested 100 000 deep",
     Raw(R"({"format": 1, "zones": [{"params": {"a": )" + std::string(100000, '[') +
         std::string(100000, ']') + "}}]}"),
     "$", "deeper than"},
    {"long unknown tag", Edit([](Json& l) { l["zones"][1]["tag"] = std::string(100000, 'T'); }),
     "$.zones[1].tag", "\"TTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTTT\u2026\""},
    {"id with a space", Edit([](Json& l) { l["props"][0]["id"] = "lift 1"; }), "$.props[0].id",
     "is not an id"},
    {"id used twice", Edit([](Json& l) {
         l["props"][0]["id"] = "box";
         l["zones"][0]["id"] = "box";
     }),
     "$.props[0].id", "used twice"},
    {"reference to a missing id",
     Edit([](Json& l) { LinkedZone(l, "AllTriggerWork", "animationHolder", "lift9"); }),
     "$.zones[4].params.animationHolder", "no object with id \"lift9\""},
    {"reference to the wrong kind", Edit([](Json& l) {
         l["props"][0]["id"] = "crate";
         LinkedZone(l, "AllTriggerWork", "newParent", "crate");
     }),
     "$.zones[4].params.newParent", "is a Crate, not a MovingPlatform"},
    {"reference that is not a string", Edit([](Json& l) { LinkedZone(l, "AnimStart", "AnimObj", 3); }),
     "$.zones[4].params.AnimObj", "must be the id of an object"},
    {"missing required reference", Edit([](Json& l) { LinkedZone(l, "TweenAnimations", "unrelated", "x"); }),
     "$.zones[4].params.tweenRefrences", "missing required field"},
    {"path no referer lists", Edit([](Json& l) {
         l["props"].push_back({{"id", "bridge"},
                               {"kind", "PathTerrain"},
                               {"position", {50, 30}},
                               {"params", {{"points", {{0, 0}, {10, 0}}}}}});
     }),
     "$.props[1]", "a GraelReferer lists"},
    {"referer listing a crate", Edit([](Json& l) {
         l["props"][0]["id"] = "crate";
         l["props"].push_back(
             {{"kind", "GraelReferer"}, {"position", {0, 0}}, {"params", {{"paths", {"crate"}}}}});
     }),
     "$.props[1].params.paths[0]", "not a PathTerrain"},
};

class LevelTemplateBrokenTest : public testing::TestWithParam<BrokenCase> {};

TEST_P(LevelTemplateBrokenTest, IsRefusedWithTheFileAndThePathOfTheFault) {
    const BrokenCase& c = GetParam();
    LevelResult result;
    ASSERT_NO_THROW(result = ParseLevelTemplate(c.text(), "broken.json"));
    EXPECT_TRUE(HasError(result, "broken.json", c.path, c.message));
}

INSTANTIATE_TEST_SUITE_P(Table, LevelTemplateBrokenTest, testing::ValuesIn(kBrokenCases),
                         [](const testing::TestParamInfo<BrokenCase>& param) {
                             std::string name = param.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// The tags as level files spell them: renaming a constant would orphan every file that uses it.
TEST(LevelTemplateTest, EveryTagOfTheFileFormatIsAcceptedAsSpelledInTheFiles) {
    // clang-format off
    const std::string_view spellings[] = {
        "Untagged", "Ground", "GroundProp", "Water", "playerCollide", "Checkpoint", "Finish",
        "Camera_Zoom_in", "Camera_Zoom_Out", "Camera_Zoomin_20Ortho", "Camera_Mode_5", "AutoAccelrate",
        "AutoAccelrate2", "AutoAccelrate_false", "AccOn", "AccOff", "isGround", "Low_Gravity",
        "Semi_Low_Gravity", "Low_Gravity_False", "slomo", "shake", "lightOn", "lightOff", "massincrease",
        "massincreaseBK", "massdef", "massdefBk", "DisOff", "DisOn", "addforce", "addforcearrow", "movetrans",
        "moveup", "LerpLeft", "LerpRight", "LerpReset", "MissileCount", "EnemyAccelOn", "EnemyAccelOff",
        "EnemyRotate", "EnemyHalfRotate", "Pushup_Stop", "Pushup_Cancel", "Revert_Rotaion",
        "startVehical_Cancel", "freezeRigid", "disable", "wood_dim", "woods", "woodbreaker"};
    // clang-format on
    EXPECT_TRUE(std::ranges::is_permutation(spellings, Tags::Level));
    for (std::string_view tag : spellings) {
        SCOPED_TRACE(tag);
        Json level = Fixture();
        level["zones"][0]["tag"] = tag;
        const LevelResult result = ParseLevelTemplate(level.dump(), "fixture.json");
        // Gates and the finish take their tags from their own fields.
        if (tag == Tags::Checkpoint || tag == Tags::Finish)
            EXPECT_TRUE(HasError(result, "fixture.json", "$.zones[0].tag", "reserved"));
        else
            EXPECT_TRUE(result) << result.ErrorText();
    }
}

TEST(LevelTemplateTest, ValidationRefusesNonFiniteValuesBuiltInCode) {
    const LevelResult parsed = ParseLevelTemplate(content_test::kSmallLevel, "fixture.json");
    ASSERT_TRUE(parsed) << parsed.ErrorText();
    struct Case {
        std::function<void(LevelTemplate&)> edit;
        const char* path;
    };
    const Case cases[] = {
        {[](LevelTemplate& l) { l.start.x = std::numeric_limits<float>::quiet_NaN(); }, "$.start[0]"},
        {[](LevelTemplate& l) { l.terrain[0].points[1].y = std::numeric_limits<float>::infinity(); },
         "$.terrain[0].points[1][1]"},
        {[](LevelTemplate& l) { l.zones[1].shape.radius = std::numeric_limits<float>::quiet_NaN(); },
         "$.zones[1].radius"},
        {[](LevelTemplate& l) { l.timeLimit = std::numeric_limits<float>::quiet_NaN(); }, "$.timeLimit"},
        {[](LevelTemplate& l) { l.zones[3].params["zoom"] = std::numeric_limits<double>::quiet_NaN(); },
         "$.zones[3].params.zoom"},
        {[](LevelTemplate& l) { l.zones[3].params["zoom"] = 0; }, "$.zones[3].params.zoom"},
    };
    for (const Case& c : cases) {
        LevelTemplate level = *parsed.level;
        c.edit(level);
        const std::vector<LevelError> errors = ValidateLevelTemplate(level, "built");
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const LevelError& e) {
            return e.path == c.path;
        })) << c.path;
    }
}

TEST(LevelTemplateTest, FilesThatCannotBeReadAreErrorsNamingThem) {
    engine::DataFolder folder;
    const std::filesystem::path good = folder.Root() / "good.json";
    std::ofstream(good) << content_test::kSmallLevel;
    std::vector<testing_support::HostileFile> cases =
        testing_support::MakeHostileFiles(folder.Root(), "level", ".json", 64u << 20);
    cases.push_back({"missing", folder.Root() / "missing.json"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelResult result = ReadLevelTemplateFile(c.path);
        EXPECT_TRUE(
            HasError(result, c.path.string(), "$", c.name == "missing" ? "file not found" : "cannot read"));
    }
    const LevelResult result = ReadLevelTemplateFile(good);
    EXPECT_TRUE(result) << result.ErrorText();
}

}  // namespace
}  // namespace content
