// The versus screen in the home scene: the player's side as the profile and the garage left it, the
// PvP draw that settles on the race's opponent, and the line-up draw that settles five rivals.
#include "home/MultiplayerSeletionScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HomeControllerFixture.h"
#include "state/GameModes.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "storage/PlayerPrefs.h"

namespace {

// Seconds of the two draws and their hand-on delays in the home scene, and up to a frame more per
// wait for the frame each wait ends on (11 waits in PvP, 56 in the line-up).
constexpr double kPvpDrawSeconds = 2.25 + 0.1 + 0.3;
constexpr double kLineUpDrawSeconds = 5.75 + 0.2 + 1.0;

class LineUpScreenTest : public home_testing::HomeControllerFixture {
public:
    void SetUp() override {
        HomeControllerFixture::SetUp();
        // The catalogue's bike pictures, which this bare home does not load.
        auto& bikes = DataManager::Instance->Bikes;
        bikes.resize(MainManager::kGarageBikes);
        for (size_t i = 0; i < bikes.size(); ++i)
            bikes[i].bikeImage = "bike_" + std::to_string(100 + i).substr(1);
        EnterHome();
    }

    static MultiplayerSeletionScreen& screen() { return *MultiplayerSeletionScreen::Instance.ptr(); }

    /// How many of the PvP rival bike pictures show.
    static int RivalBikesShown() {
        int shown = 0;
        for (const auto& bike : screen().enemyBikesObject) shown += bike && bike->activeSelf() ? 1 : 0;
        return shown;
    }

    /// Which of the face sprites `image` shows, or -1.
    static int FaceShown(const engine::Image& image) {
        const auto& faces = screen().tempFaceImage;
        for (size_t i = 0; i < faces.size(); ++i)
            if (faces[i] == image.sprite) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(LineUpScreenTest, ThePlayersSideShowsTheirNameFaceBikeAndRider) {
    struct Case {
        const char* what;
        const char* name;  // nullptr: never entered
        int picture;
        int bike;
        const char* shownName;
    } const cases[] = {
        {"a guest", nullptr, 0, 0, "GUEST"},
        {"a named rider on bike 5", "ACE", 4, 5, "ACE"},
        {"the last face and bike", "ZOE", 9, 27, "ZOE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        if (c.name) PrefKeys::NameText.Set(c.name);
        PrefKeys::Picture.Set(c.picture);
        PrefKeys::BikeNo.Set(c.bike);
        screen().SetPlayerImageAndData();
        EXPECT_EQ(screen().playerNameText->text, c.shownName);
        EXPECT_EQ(FaceShown(*screen().playerFaceImage), c.picture);
        EXPECT_EQ(screen().bikeBody->sprite.name,
                  DataManager::Instance->Bikes.at(static_cast<size_t>(c.bike)).bikeImage);
        EXPECT_TRUE(screen().bikeBody->enabled());
    }
    PrefKeys::BikeNo.Set(MainManager::kGarageBikes);
    screen().SetPlayerImageAndData();
    EXPECT_FALSE(screen().bikeBody->enabled())
        << "a bike the catalogue does not hold is not drawn as a blank";

    // The rider wears the look the garage loaded last; a part the look names no sprite for is hidden
    // rather than drawn as a plain block.
    Bike_UI_Refrencer& look = DataManager::Instance->bikeUiReferencer;
    look.characterHead = "bike_07/head";
    look.characterBody = "bike_07/body";
    look.characterShoe = "";
    screen().SetPlayerImageAndData();
    EXPECT_EQ(screen().playerHead->sprite.name, "bike_07/head");
    EXPECT_TRUE(screen().playerHead->enabled());
    EXPECT_EQ(screen().playerTorso->sprite.name, "bike_07/body");
    EXPECT_FALSE(screen().playerFoot->enabled());
}

TEST_F(LineUpScreenTest, APvpDrawShufflesOneRivalAtATimeAndSettlesOnTheRaceOpponent) {
    PrefKeys::Mode.Set(GameModes::kPvp);
    for (int draw = 0; draw < 12; ++draw) {
        SCOPED_TRACE(draw);
        screen().SetData();
        EXPECT_TRUE(screen().mode2DataHolder->activeSelf());
        EXPECT_FALSE(screen().mode7DataHolder->activeSelf());
        int most = 0;
        for (double t = 0.0; t < kPvpDrawSeconds; t += frameSeconds) {
            Frames(1);
            most = std::max(most, RivalBikesShown());
        }
        EXPECT_EQ(most, 1) << "never two rival bikes at once";
        const int opponent = PrefKeys::OpponentNumber.Get();
        EXPECT_GE(opponent, 0);
        EXPECT_LT(opponent, MultiplayerSeletionScreen::kPvpOpponents);
        EXPECT_EQ(RivalBikesShown(), 1);
        EXPECT_TRUE(screen().enemyBikesObject[static_cast<size_t>(opponent)]->activeSelf())
            << "the bike shown is the opponent raced";
        EXPECT_FALSE(screen().enemyNameTextPvp->text.empty());
        EXPECT_EQ(screen()._pvpIndexer, 0) << "the next draw starts from the beginning";
        // The home scene's hand-on: the start button lets the held race scene go.
        EXPECT_TRUE(manager().IsRunning(MainManager::kAllowLoadAfterWait));
        manager().StopCoroutine(MainManager::kAllowLoadAfterWait);
        screen().ResetDataMode2();
        EXPECT_EQ(RivalBikesShown(), 0);
    }
}

TEST_F(LineUpScreenTest, ALineUpDrawSettlesFiveRivalsWithTheirOwnFlagsAndFacesUpToEight) {
    PrefKeys::Mode.Set(GameModes::kMultiplayer);
    DataManager& data = *DataManager::Instance.ptr();
    for (int draw = 0; draw < 8; ++draw) {
        SCOPED_TRACE(draw);
        const size_t before = data.enemyBikeName.size();
        screen().SetData();
        EXPECT_TRUE(Playing(MenuSounds::SwooshPvp)) << "a swoosh as the first slot starts shuffling";
        EXPECT_EQ(screen().enemyNameTextMode7[4]->text, "...") << "the last slot waits for its turn";
        EXPECT_FALSE(screen().enemyFaceImageMode7[4]->enabled());
        EXPECT_TRUE(screen().mode7DataHolder->activeSelf());
        EXPECT_FALSE(screen().mode2DataHolder->activeSelf());
        Seconds(kLineUpDrawSeconds);
        ASSERT_EQ(data.enemyBikeName.size(), before + 5) << "the lists grow by the five settled rivals";
        ASSERT_EQ(data.enemyBikeFace.size(), before + 5);
        for (size_t slot = 0; slot < 5; ++slot) {
            const std::string& name = data.enemyBikeName[before + slot];
            const int face = data.enemyBikeFace[before + slot];
            EXPECT_GE(face, 0);
            EXPECT_LE(face, 8);
            EXPECT_EQ(screen().enemyNameTextMode7[slot]->text, name);
            EXPECT_EQ(FaceShown(*screen().enemyFaceImageMode7[slot]), face);
            EXPECT_TRUE(screen().enemyFaceImageMode7[slot]->enabled());
            const auto& names = screen().tempPlayerName;
            const auto index =
                static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
            ASSERT_LT(index, names.size());
            EXPECT_EQ(face, static_cast<int>(index) % 9);
            EXPECT_EQ(screen().enemyFlagImageMode7[slot]->sprite, screen().tempFlagImage[index])
                << "a settled rival flies their own flag";
        }
        EXPECT_EQ(screen()._pvpIndexer, 0);
        EXPECT_EQ(screen()._pvpChangerLoop, 0);
        EXPECT_TRUE(manager().IsRunning(MainManager::kAllowLoadAfterWait));
        manager().StopCoroutine(MainManager::kAllowLoadAfterWait);
    }
}

TEST_F(LineUpScreenTest, ASecondScreenInTheSameSceneRemovesItself) {
    engine::GameObject& another = engine::GameObject::Create("SecondLineUp");
    another.AddComponent<MultiplayerSeletionScreen>();
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("SecondLineUp"), nullptr);
    EXPECT_EQ(&screen().gameObject(), &manager().multiplayerPanel->gameObject());
}

}  // namespace
