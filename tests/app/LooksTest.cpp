// The look files: the shipped ones load cleanly with a look for every bike, and a broken edit is
// reported with the file, the JSON path and what is wrong while the rest still loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/Looks.h"
#include "content/BikeLookRecords.h"
#include "services/Log.h"
#include "storage/DataFolder.h"

namespace {

// These tests check the look data from three sides: the assets folder loaded through Looks::Load,
// the shared result of Looks::Default, and small faulty files written to a scratch folder. Load
// returns usable looks and appends its faults to the caller's vector, so a test can check both
// from one call. Lookups that can miss give a null picture, while parts, styles and outfits come
// back empty. Several tests put picture addresses in a set, so two names that lead to one picture
// count once.
TEST(LooksTest, TheShippedLooksLoadWithoutFaults) {
    std::vector<std::string> errors;
    const app::Looks looks =
        app::Looks::Load(std::filesystem::path(RIDGERIDER_ASSETS_DIR) / "looks", &errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(looks.bikeCount(), 28);
    EXPECT_GE(looks.themeCount(), 8);
    for (int i = 0; i < looks.bikeCount(); ++i)
        EXPECT_FALSE(looks.BikeStyle(looks.Bike(i).style).empty()) << "bike " << i;
    EXPECT_FALSE(looks.Rider().empty());
    // Names the HUD may use reach their icons through the aliases.
    EXPECT_EQ(looks.Sprite("btn_Pause_big"), looks.Sprite("icon_pause"));
    EXPECT_NE(looks.Sprite("icon_pause"), nullptr);
    EXPECT_EQ(looks.Sprite("no such picture"), nullptr);
    EXPECT_EQ(looks.ForLevelObject("Untagged", "Crate 3"), looks.Sprite("crate"));
    EXPECT_EQ(looks.ForLevelObject("Camera_Zoom_in", "Zone 1"), nullptr) << "plain zones are invisible";
}

/// How far apart two colours are: the sum of the channel differences (0–765).
int ColourDistance(app::Rgba a, app::Rgba b) {
    // Only r, g and b count. For example (10, 20, 30) against (40, 0, 30) gives 30 + 20 + 0 = 50.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Gathers the styles of the player's bikes first, as each rival is then checked against the whole
// set. Rivals may share a frame or an outfit; a pair that shares both must be told apart by
// colour.
TEST(LooksTest, OpponentsLookUnlikeEachOtherAndThePlayersBikes) {
    const app::Looks& looks = app::Looks::Default();
    ASSERT_GE(looks.opponentCount(), 19) << "one look per race opponent";
    std::set<std::string> playerStyles;
    for (int i = 0; i < looks.bikeCount(); ++i) {
        playerStyles.insert(looks.Bike(i).style);
        EXPECT_TRUE(looks.Bike(i).outfit.empty()) << "the player's rider wears no outfit";
    }
    for (int i = 0; i < looks.opponentCount(); ++i) {
        const app::BikeLook& rival = looks.Opponent(i);
        EXPECT_FALSE(looks.BikeStyle(rival.style).empty()) << rival.name;
        EXPECT_FALSE(looks.Outfit(rival.outfit).empty()) << rival.name;
        EXPECT_EQ(playerStyles.count(rival.style), 0u) << rival.name << " rides a frame the player can buy";
        // Starting below i compares each pair once and never a rival with itself.
        for (int j = 0; j < i; ++j) {
            const app::BikeLook& other = looks.Opponent(j);
            // One difference, in frame or in outfit, is enough, so such pairs skip the colour
            // check.
            if (rival.style != other.style || rival.outfit != other.outfit) continue;
            // Body and accent distances are added, so a strong difference in one can make up for a
            // weak one in the other: 70 + 50 = 120 still fails, 121 passes.
            EXPECT_GT(ColourDistance(rival.Colour("body"), other.Colour("body")) +
                          ColourDistance(rival.Colour("accent"), other.Colour("accent")),
                      120)
                << rival.name << " and " << other.name
                << " share frame and outfit: their colours must differ";
        }
    }
    // Compares addresses, not contents: the index one past the last must give the very same look
    // as index 0.
    EXPECT_EQ(&looks.Opponent(looks.opponentCount()), &looks.Opponent(0)) << "wraps round";
}

TEST(LooksTest, EveryPictureTheRaceAgainstOpponentsNeedsIsThere) {
    const app::Looks& looks = app::Looks::Default();
    std::vector<std::string> names = {"rocket", "rocket_rival", "blast",      "mine",        "ramp",
                                      "pushup", "spawner",      "health_pip", "emoji_bubble"};
    // The numbered emojis start at 1: six for rivals and eight for the player.
    for (int i = 1; i <= 6; ++i) names.push_back("emoji_rival_" + std::to_string(i));
    for (int i = 1; i <= 8; ++i) names.push_back("emoji_player_" + std::to_string(i));
    std::set<const app::Picture*> emojis;
    for (const std::string& name : names) {
        const app::Picture* picture = looks.Sprite(name);
        // Stops the test on a missing picture, because the next check dereferences the pointer.
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_FALSE(picture->empty()) << name;
        if (name.starts_with("emoji_")) emojis.insert(picture);
    }
    // The 15 are the bubble, 6 rival and 8 player emojis. An alias that led two of these names to
    // one picture would make the set smaller.
    EXPECT_EQ(emojis.size(), 15u) << "every emoji a picture of its own";
    EXPECT_EQ(looks.ForLevelObject("Rocket", "HomingRocket (2)"), looks.Sprite("rocket"));
    // With the tag "Untagged" the object's name has to pick the picture, and the number after it
    // must not matter.
    EXPECT_EQ(looks.ForLevelObject("Untagged", "EnemyRocket (1)"), looks.Sprite("rocket_rival"));
    EXPECT_EQ(looks.ForLevelObject("Untagged", "Mine 4"), looks.Sprite("mine"));
}

TEST(LooksTest, EveryPartTheGarageLooksNameHasAPicture) {
    // The frame is the look's style and the wheel the renderer's own; every other part is a picture.
    const app::Looks& looks = app::Looks::Default();
    std::set<const app::Picture*> parts;
    for (const std::string_view word : content::kLookPartWords) {
        if (word == "frame" || word == "wheel") continue;
        EXPECT_FALSE(looks.Part(word).empty()) << word;
        parts.insert(&looks.Part(word));
    }
    // The 2 stands for the skipped "frame" and "wheel"; taking either word out of kLookPartWords
    // would break this count.
    EXPECT_EQ(parts.size(), content::kLookPartWords.size() - 2) << "each part a picture of its own";
    EXPECT_TRUE(looks.Part("frame").empty());
    for (int bike = 0; bike < content::BikeLookRecords::kRecordCount; ++bike) {
        // A bike's record does not hold its frame directly: the parsed bikeBody gives the index of
        // a look, and that look's style is the frame to draw.
        const auto frame = content::ParseLookPartSprite(content::BikeLookRecords::Record(bike).bikeBody);
        ASSERT_TRUE(frame);
        EXPECT_FALSE(looks.BikeStyle(looks.Bike(frame->look).style).empty()) << "bike " << bike;
    }
}

// Each case writes one faulty file and looks for its fault among all those reported, since the
// absent files add faults of their own.
TEST(LooksTest, BrokenFilesAreReportedWithFileAndPath) {
    const struct Case {
        const char* file;
        const char* text;
        const char* error;  // part of the reported fault
    } cases[] = {
        {"themes.json", "{\"themes\": [", "themes.json: $: is not valid JSON"},
        {"themes.json", "{\"themes\": [{\"sky\": [\"#12345\", \"#FFFFFF\"]}]}",
         "$.themes[0].sky[0]: is not a colour"},
        {"themes.json", "{\"themes\": [{\"far\": {\"shape\": \"clouds\"}}]}",
         "$.themes[0].far.shape: is not one of"},
        {"bikes.json", "{\"styles\": {}, \"bikes\": [{\"style\": \"dirt\", \"colours\": {}}]}",
         "$.bikes[0].style: names no style"},
        {"bikes.json",
         "{\"styles\": {\"dirt\": []}, \"bikes\": [{\"style\": \"dirt\", \"colours\": {}}], "
         "\"opponents\": [{\"style\": \"dirt\", \"outfit\": \"cape\", \"colours\": {}}]}",
         "$.opponents[0].outfit: names no outfit"},
        {"rider.json", "{\"rider\": [{\"poly\": [[0, 0], [1, 1]], \"fill\": \"suit\"}]}",
         "$.rider[0].poly: must hold at least 3 items"},
        {"rider.json", "{\"rider\": [{\"circle\": [0, 0], \"r\": -1, \"fill\": \"suit\"}]}",
         "$.rider[0].r: must be above 0"},
        {"sprites.json", "{\"sprites\": {\"a\": [{\"line\": [[0, 0], [1, 1]], \"fill\": \"#FFFFFF\"}]}}",
         "$.sprites.a[0].w: missing required field"},
        {"sprites.json", "{\"sprites\": {}, \"tags\": {\"Finish\": \"flag\"}}",
         "$.tags.Finish: names no sprite \"flag\""},
    };
    engine::Log::SetConsoleLevel("off");
    for (const Case& c : cases) {
        // A new folder for each case keeps the file of the case before from being loaded too.
        engine::DataFolder folder;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(folder.Root() / c.file) << c.text;
        std::vector<std::string> errors;
        const app::Looks looks = app::Looks::Load(folder.Root(), &errors);
        bool found = false;
        // A match anywhere in the message is enough, and found stays true once one error has
        // matched.
        for (const std::string& error : errors) found |= error.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << c.file << ": " << c.text;
        // The other files are missing: each is named, and the built-in looks stand in.
        EXPECT_GE(errors.size(), 3u);
        // Holds even where themes.json or bikes.json is itself the broken file, so callers can
        // count on at least one theme and one bike.
        EXPECT_GE(looks.themeCount(), 1);
        EXPECT_GE(looks.bikeCount(), 1);
    }
}

}  // namespace
