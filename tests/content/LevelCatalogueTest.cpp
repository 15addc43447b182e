/*
 * Checks how level templates are found, loaded and summarised. A scene index gives a resource
 * prefix, prefix and index name a JSON file, `Load` turns that file into a level or a list of
 * errors, and `Summary` gets just the time limit and background. The first two tests run over the
 * committed folders and hold the two readers to the same answer. The others use small files they
 * write themselves, or only map names to paths.
 */
#include "content/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "content/LevelFixture.h"
#include "services/Log.h"
#include "storage/DataFolder.h"

namespace content {
namespace {

// The generator's contract: every template every mode plays is committed, loads and validates,
// and each folder holds exactly those files.
TEST(LevelCatalogueTest, EveryCommittedTemplateLoadsAndValidates) {
    LevelCatalogue catalogue;
    for (const LevelFolder& folder : LevelCatalogue::Folders()) {
        const std::string prefix = LevelCatalogue::PrefixForScene(folder.sceneIndex);
        for (int index = 0; index < folder.templateCount; ++index) {
            const LevelResult result = catalogue.Load(prefix, index);
            EXPECT_TRUE(result) << result.ErrorText();
        }
        // Every index has been loaded above, so an equal count means there are no extra files.
        // With a `templateCount` of 3, a leftover 3.json would make it 4.
        int files = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(catalogue.levelsFolder() / folder.folder))
            files += entry.path().extension() == ".json" ? 1 : 0;
        EXPECT_EQ(files, folder.templateCount) << folder.folder;
    }
}

TEST(LevelCatalogueTest, EveryCommittedTemplatesSummaryIsWhatItsFullLoadReads) {
    LevelCatalogue catalogue;
    for (const LevelFolder& folder : LevelCatalogue::Folders()) {
        const std::string prefix = LevelCatalogue::PrefixForScene(folder.sceneIndex);
        for (int index = 0; index < folder.templateCount; ++index) {
            SCOPED_TRACE(prefix + std::to_string(index));
            const LevelResult result = catalogue.Load(prefix, index);
            // Stops the test on a failed load, because `result.level` is dereferenced below.
            ASSERT_TRUE(result) << result.ErrorText();
            const auto summary = catalogue.Summary(prefix, index);
            ASSERT_TRUE(summary);
            // The outer parentheses keep the macro from splitting the braces at their comma.
            EXPECT_EQ(*summary, (LevelSummary{result.level->timeLimit, result.level->background}));
        }
    }
}

TEST(LevelCatalogueTest, ASummaryIsReadFromTheTopLevelFieldsOrNotAtAll) {
    struct Case {
        const char* name;
        const char* text;
        std::optional<LevelSummary> expected;
    };
    // The first text breaks off after both fields, so a summary must not need the rest to parse.
    // Its background reads {2, 3}, far before near, whatever the order in the text. In the second,
    // the nested 1 and 9s must lose to the outer 60, 4 and 5. Wrong types are refused, not
    // converted: 1.5 isn't rounded and "60" isn't parsed.
    const Case cases[] = {
        {"both fields, the rest not even JSON",
         R"({"timeLimit": 95.5, "background": {"near": 3, "far": 2}, "terrain": [oops)",
         LevelSummary{95.5f, {2, 3}}},
        {"the fields after a nested look-alike",
         R"({"terrain": [{"timeLimit": 1, "background": {"far": 9, "near": 9}}],
             "background": {"far": 4, "near": 5}, "timeLimit": 60})",
         LevelSummary{60.0f, {4, 5}}},
        {"no background", R"({"timeLimit": 60})", std::nullopt},
        {"a background layer that is not a whole number",
         R"({"timeLimit": 60, "background": {"far": 1.5, "near": 0}})", std::nullopt},
        {"a time limit that is text", R"({"timeLimit": "60", "background": {"far": 1, "near": 0}})",
         std::nullopt},
        {"a background that is a list", R"({"timeLimit": 60, "background": [1, 0]})", std::nullopt},
        {"not JSON", "timeLimit=60", std::nullopt},
    };
    engine::DataFolder levels;
    std::filesystem::create_directories(levels.Root() / "Campaign");
    const LevelCatalogue catalogue(levels.Root());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The case's position is its file name, so case 0 is Campaign/0.json. The temporary stream
        // closes at the end of the statement, so the text is on disk before `Summary` reads it.
        std::ofstream(levels.Root() / "Campaign" / (std::to_string(i) + ".json")) << cases[i].text;
        EXPECT_EQ(catalogue.Summary("Levels/Campaign/", static_cast<int>(i)), cases[i].expected);
    }
    EXPECT_EQ(catalogue.Summary("Levels/Campaign/", 99), std::nullopt) << "no such file";
}

TEST(LevelCatalogueTest, ScenePrefixesAndResourcePaths) {
    EXPECT_EQ(LevelCatalogue::PrefixForScene(3), "Levels/Campaign/");
    EXPECT_EQ(LevelCatalogue::PrefixForScene(7), "Levels/MissileAttackAndMultiplayer/");
    // A scene without level templates gets an empty prefix.
    EXPECT_EQ(LevelCatalogue::PrefixForScene(2), "");

    // The folder need not exist, since only the mapping from name to path is checked.
    const LevelCatalogue catalogue("/levels");
    EXPECT_EQ(catalogue.FileFor("Levels/Campaign/0"), std::filesystem::path("/levels/Campaign/0.json"));
    // Each name breaks the form Levels/folder/number: a step up, a sign, letters, a missing or
    // extra part, an extension, a space, or a number too big for 32 bits. An empty path is the
    // refusal.
    for (const char* bad : {"Levels/../secret/0", "Levels/Campaign/-1", "Levels/Campaign/abc", "Campaign/0",
                            "Levels/Campaign/0/1", "Levels/Campaign/0.json", "Levels//0", "Levels/Campaign/",
                            "Levels/Camp aign/1", "Levels/Campaign/99999999999"})
        EXPECT_TRUE(catalogue.FileFor(bad).empty()) << bad;
}

TEST(LevelCatalogueTest, LoadsCachesAndReportsBrokenTemplates) {
    engine::DataFolder root;
    std::filesystem::create_directories(root.Root() / "Fun");
    std::ofstream(root.Root() / "Fun" / "0.json") << content_test::kSmallLevel;
    std::ofstream(root.Root() / "Fun" / "1.json") << "{ broken";
    LevelCatalogue catalogue(root.Root());

    const LevelResult first = catalogue.Load("Levels/Fun/", 0);
    ASSERT_TRUE(first) << first.ErrorText();
    // The one-argument form with the full path must reach the same cache entry as prefix and
    // index, and return the same level.
    EXPECT_EQ(catalogue.Load("Levels/Fun/0").level, first.level);  // the cached copy

    const struct {
        const char* path;
        const char* message;
    } broken[] = {{"Levels/Fun/1", "not valid JSON"},
                  {"Levels/Fun/7", "file not found"},
                  {"Levels/../Fun/0", "not a level resource path"}};
    for (const auto& c : broken) {
        // A new capture for each case, so a message logged for an earlier one can't satisfy the
        // check below.
        engine::LogCapture log;
        const LevelResult result = catalogue.Load(c.path);
        EXPECT_FALSE(result) << c.path;
        // Ends the test before `errors[0]` would be read from an empty list.
        ASSERT_FALSE(result.errors.empty()) << c.path;
        EXPECT_NE(result.errors[0].message.find(c.message), std::string::npos) << result.ErrorText();
        EXPECT_TRUE(log.ContainsError(c.message)) << c.path;
    }
}

}  // namespace
}  // namespace content
