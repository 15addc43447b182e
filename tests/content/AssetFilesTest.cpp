// Every reader of a JSON asset refuses a path that is not a plain file of sensible size, promptly
// and with a log line naming the file, and falls back to its built-in content.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/Looks.h"
#include "content/BikeCatalogue.h"
#include "content/SoundTables.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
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

}  // namespace
}  // namespace content
