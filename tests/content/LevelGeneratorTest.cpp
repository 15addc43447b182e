/*
 * Generates every level once for the whole suite, keeps the results and errors in static members,
 * and checks them without writing or reading files. Most tests pick a level out of that shared
 * list by its relative path and measure its geometry. The repeatability test runs the generator a
 * second time and compares the two lists entry by entry, so the order of levels counts as well as
 * their text.
 */
#include "content/LevelGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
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
            // Exact equality picks out the walls and keeps the division below from dividing by
            // zero. Only the piece's first point is held against 6, so a piece from x 5 to x 20 is
            // skipped whole.
            if (a.x == b.x || a.x < 6.0f) continue;
            // The absolute value makes downhill count like uphill: a drop of 2 over a run of 7
            // gives atan(2/7), about 15.9 degrees.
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
    // The reference points into levels_ and holds until the suite is torn down. An unknown path
    // throws, which fails the calling test instead of handing back an empty level.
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
    // Must stop the test on a mismatch, because the loop indexes levels_ by the second list's
    // size.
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
    // Indexing the map adds a zero entry for a folder that got no levels, so every catalogue
    // folder is present afterwards. A larger map in the size check then means levels were
    // generated for a folder the catalogue lacks.
    for (const LevelFolder& folder : LevelCatalogue::Folders())
        EXPECT_EQ(perFolder[std::string(folder.folder)], folder.templateCount) << folder.folder;
    EXPECT_EQ(perFolder.size(), LevelCatalogue::Folders().size());
}

TEST_F(LevelGeneratorTest, DifficultyRisesWithinEachRunAndStaysDrivable) {
    for (const GeneratedSeries& series : GeneratedLevelSeries()) {
        const std::string folder(series.folder);
        // Level numbers count from 1 and file names from 0: level 60 is 59.json.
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
            // The first gap is measured from the start, so the first gate also has to lie within
            // 420 units of it.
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

}  // namespace
}  // namespace content
