// Every reader of a JSON asset refuses a path that is not a plain file of sensible size, promptly
// and with a log line naming the file, and falls back to its built-in content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <string>

#include "app/Looks.h"
#include "content/BikeCatalogue.h"
#include "content/BikeLookRecords.h"
#include "content/SoundTables.h"
#include "services/Log.h"
#include "state/Sound.h"
#include "state/SoundNames.h"
#include "storage/DataFolder.h"
#include "support/HostileFiles.h"

namespace content {
namespace {

TEST(AssetFilesTest, SpecialAndHugeFilesAreRefusedByEveryReader) {
    struct Reader {
        const char* fileName;
        // Reads the asset at `path`; true when it fell back to the built-in content.
        std::function<bool(const std::filesystem::path&)> fellBack;
    };
    const Reader readers[] = {
        {"sounds.json", [](const auto& path) { return SoundTables::LoadFile(path).empty(); }},
        {"catalogue.json",
         [](const auto& path) {
             return BikeCatalogue::LoadBikes(path).front().itemName ==
                    BikeCatalogue::FallbackBikes().front().itemName;
         }},
        {"defaults.json",
         [](const auto& path) {
             return BikeCatalogue::LoadDefaults(path).localCurrency.coins ==
                    BikeCatalogue::FallbackDefaults().localCurrency.coins;
         }},
        {"garage.json",
         [](const auto& path) {
             std::vector<std::string> faults;
             BikeLookRecords::Load(path, &faults);
             return !faults.empty();
         }},
        {"themes.json",
         [](const auto& path) {
             return app::Looks::Load(path.parent_path()).themeCount() == app::Looks().themeCount();
         }},
    };
    engine::DataFolder folder;
    int made = 0;
    for (const Reader& reader : readers) {
        for (const auto& file :
             testing_support::MakeHostileFiles(folder.Root(), "asset", ".json", 64u << 20)) {
            SCOPED_TRACE(std::string(reader.fileName) + ", " + file.name);
            // Each case in its own folder, under the name the reader looks for.
            const std::filesystem::path path = folder.Root() / std::to_string(made++) / reader.fileName;
            std::filesystem::create_directory(path.parent_path());
            std::filesystem::rename(file.path, path);
            engine::LogCapture log;
            EXPECT_TRUE(reader.fellBack(path));
            EXPECT_TRUE(log.ContainsError(path.string())) << "the log names the file";
            EXPECT_TRUE(log.ContainsError("cannot be read"));
        }
    }
}

TEST(AssetFilesTest, SoundTableRefusesWrappingNumbersAndQuotesOnlyExcerpts) {
    engine::DataFolder folder;
    const std::string longText(100000, 'n');
    const std::filesystem::path file = folder.Root() / "sounds.json";
    std::ofstream(file)
        << R"({"sounds": [{"name": "Wrap", "priority": 4294967301, "recipe": {"type": "tone"}},
                                         {"name": ")"
        << longText << R"(", "volume": ")" << longText << R"(", "recipe": {"type": "tone"}}]})";
    engine::LogCapture log;
    const std::vector<Sound> table = SoundTables::LoadFile(file);
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].priority, 128);
    EXPECT_TRUE(log.ContainsError("$.sounds[0].priority"));
    EXPECT_TRUE(log.ContainsError("$.sounds[1].volume"));
    for (const auto& line : log.Lines()) EXPECT_LT(line.text.size(), 300u) << line.text.substr(0, 300);
}

// A name the code plays that its table lacks would only log at run time.
TEST(AssetFilesTest, EverySoundTheCodeNamesIsInItsPlayersTable) {
    struct Case {
        std::string_view table;
        std::span<const std::string_view> names;
    };
    for (const Case& c :
         {Case{SoundTables::kRace, RaceSounds::Named}, Case{SoundTables::kMenu, MenuSounds::Named}}) {
        std::set<std::string, std::less<>> loaded;
        for (const Sound& sound : SoundTables::Load(c.table)) loaded.insert(sound.name);
        for (std::string_view name : c.names) EXPECT_TRUE(loaded.contains(name)) << c.table << ": " << name;
    }
}

}  // namespace
}  // namespace content
