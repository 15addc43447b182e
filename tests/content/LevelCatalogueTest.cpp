#include "content/LevelCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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
        int files = 0;
        for (const auto& entry :
             std::filesystem::directory_iterator(catalogue.levelsFolder() / folder.folder))
            files += entry.path().extension() == ".json" ? 1 : 0;
        EXPECT_EQ(files, folder.templateCount) << folder.folder;
    }
}

TEST(LevelCatalogueTest, ScenePrefixesAndResourcePaths) {
    EXPECT_EQ(LevelCatalogue::PrefixForScene(3), "Levels/Campaign/");
    EXPECT_EQ(LevelCatalogue::PrefixForScene(7), "Levels/MissileAttackAndMultiplayer/");
    EXPECT_EQ(LevelCatalogue::PrefixForScene(2), "");

    const LevelCatalogue catalogue("/levels");
    EXPECT_EQ(catalogue.FileFor("Levels/Campaign/0"), std::filesystem::path("/levels/Campaign/0.json"));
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
    EXPECT_EQ(catalogue.Load("Levels/Fun/0").level, first.level);  // the cached copy

    const struct {
        const char* path;
        const char* message;
    } broken[] = {{"Levels/Fun/1", "not valid JSON"},
                  {"Levels/Fun/7", "file not found"},
                  {"Levels/../Fun/0", "not a level resource path"}};
    for (const auto& c : broken) {
        engine::LogCapture log;
        const LevelResult result = catalogue.Load(c.path);
        EXPECT_FALSE(result) << c.path;
        ASSERT_FALSE(result.errors.empty()) << c.path;
        EXPECT_NE(result.errors[0].message.find(c.message), std::string::npos) << result.ErrorText();
        EXPECT_TRUE(log.ContainsError(c.message)) << c.path;
    }
}

}  // namespace
}  // namespace content
