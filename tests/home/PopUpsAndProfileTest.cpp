// The home pop-ups (one at a time, and what closing one gives back) and the profile panel's name
// and face.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Services.h"
#include "home/InputProfile.h"
#include "home/MainManager.h"
#include "home/PopUpHandler.h"
#include "services/Device.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "support/EngineFixture.h"
#include "support/game/HomeScreens.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace {

using engine::GameObject;
using testing_support::PlayingMenuSounds;
using Index = PopUpHandler::PopUpIndex;
using Strings = std::vector<std::string>;

// A small home scene is assembled by hand: the save owner, the home controller, the pop-up handler
// and the profile panel. Tests call the public methods a button would call, then read the
// canvases, the static pop-up index, the stored keys and the menu sounds that are playing. The
// profile panel reports a refused name through the same pop-up handler and writes an accepted one
// to the home controller, which is why all of them stand in one scene. Build has to run first in
// each test. Sprites and buttons share this count, so valid faces are 0 to 3.
constexpr int kFaces = 4;

class HomePopUpsTest : public testing_support::EngineFixture {
protected:
    /// The menu sounds, the save owner, a home controller with the name text, the face image and the
    /// faces, the pop-up handler with its canvases, and the profile panel with its face buttons.
    void Build() {
        // All references are assigned inside this one call, before the first frame below runs, so
        // no component gets a frame with a half-wired scene.
        runtime().Construct([&] {
            testing_support::MenuSoundPlayer();
            dataManager = &GameObject::Create("DataManager").AddComponent<DataManager>();
            GameObject& home = GameObject::Create("Home");
            manager = &home.AddComponent<MainManager>();
            manager->nameText = &GameObject::Create("Name", &home.transform()).AddComponent<engine::Text>();
            manager->profileFaceImage =
                &GameObject::Create("Face", &home.transform()).AddComponent<engine::Image>();
            // Sprites are named by index, so a test can tell from a name such as "face_2" which
            // entry was picked.
            for (int face = 0; face < kFaces; ++face)
                manager->faceSprites.push_back(engine::Sprite{"face_" + std::to_string(face)});

            GameObject& popUpRoot = GameObject::Create("PopUps");
            popUps = &popUpRoot.AddComponent<PopUpHandler>();
            popUps->parentCanvas = &Canvas(popUpRoot, "Behind");
            // The position in this array is the pop-up's digit in Showing(): the acknowledgement
            // is first, quit second and the card game fourth.
            for (auto& canvas : popUps->popUpObject) canvas = &Canvas(popUpRoot, "PopUp");
            // The text hangs under the first canvas, so this must come after the loop that fills
            // popUpObject.
            popUps->acknowledgementText = &GameObject::Create("Text", &popUps->popUpObject[0]->transform())
                                               .AddComponent<engine::Text>();

            GameObject& profileRoot = GameObject::Create("Profile");
            profile = &profileRoot.AddComponent<InputProfile>();
            profile->inputField =
                &GameObject::Create("Input", &profileRoot.transform()).AddComponent<engine::InputField>();
            profile->textDisplay =
                &GameObject::Create("Display", &profileRoot.transform()).AddComponent<engine::Text>();
            profile->SelectedFace =
                &GameObject::Create("Selected", &profileRoot.transform()).AddComponent<engine::Image>();
            for (int face = 0; face < kFaces; ++face) {
                // Buttons are added in the same order as the sprites, so button n stands for face
                // n. Each needs its own Image because the choice is shown by tinting that image.
                GameObject& button = GameObject::Create("FaceButton", &profileRoot.transform());
                button.AddComponent<engine::Image>();
                profile->Face.push_back(&button);
            }
        });
        Frames(1);
        // Sounds started while the scene comes up are cut here, so a later PlayingMenuSounds()
        // lists only what the test itself caused.
        testing_support::StopMenuSounds();
    }

    static engine::Canvas& Canvas(GameObject& parent, const std::string& name) {
        auto& canvas = GameObject::Create(name, &parent.transform()).AddComponent<engine::Canvas>();
        // Canvases begin disabled, so a '1' in Showing() means that something opened that pop-up.
        canvas.SetEnabled(false);
        return canvas;
    }
    /// The pop-up canvases that show, by index.
    std::string Showing() const {
        std::string shown;
        // One digit per canvas in array order: with only the quit pop-up open the result is
        // "0100".
        for (const auto& canvas : popUps->popUpObject) shown += canvas->enabled() ? '1' : '0';
        return shown;
    }

    // These stay null until Build() fills them, so a test that skips it would dereference null.
    DataManager* dataManager = nullptr;
    MainManager* manager = nullptr;
    PopUpHandler* popUps = nullptr;
    InputProfile* profile = nullptr;
};

TEST_F(HomePopUpsTest, OnePopUpShowsAtATimeAndRequestsMeanwhileAreDropped) {
    Build();
    popUps->OpenQuitPanel();
    EXPECT_EQ(PopUpHandler::_index.get(), Index::QuitPanel);
    EXPECT_EQ(Showing(), "0100");
    EXPECT_TRUE(popUps->parentCanvas->enabled());
    // The whole list is compared, so a second sound playing beside the opening one would fail too.
    EXPECT_EQ(PlayingMenuSounds(), Strings{"PopUPOpen"});

    // The opening sound is stopped so that the empty list below proves the three refused requests
    // made no sound of their own.
    testing_support::StopMenuSounds();
    popUps->OpenAcknowledgementPanel("YOU HAVE GOT \"2500 COINS\" SUCCESSFULLY");
    popUps->OpenMoreGames();
    popUps->OpenRtfPanel();
    EXPECT_EQ(PopUpHandler::_index.get(), Index::QuitPanel);
    EXPECT_EQ(Showing(), "0100");
    EXPECT_EQ(popUps->acknowledgementText->text, "") << "the reward text is not shown under the quit pop-up";
    EXPECT_TRUE(PlayingMenuSounds().empty());

    // The close leaves no canvas showing, which proves the three requests were dropped and not
    // queued: a queued one would appear now.
    popUps->ClosePanel();
    EXPECT_EQ(PopUpHandler::_index.get(), Index::None);
    EXPECT_EQ(Showing(), "0000");
    EXPECT_FALSE(popUps->parentCanvas->enabled());
    EXPECT_EQ(PlayingMenuSounds(), Strings{"PopUPClose"});

    // With the index back at None the next request is accepted, and this time its text does reach
    // the label.
    popUps->OpenAcknowledgementPanel("Saved");
    EXPECT_EQ(Showing(), "1000");
    EXPECT_EQ(popUps->acknowledgementText->text, "Saved");
}

TEST_F(HomePopUpsTest, ClosingTheAcknowledgementGivesTheMainMenuBack) {
    struct Case {
        Index popUp;
        MainManager::Selection before, after;
    };
    // The selection changes only when both conditions hold: the acknowledgement is what closes and
    // the selection is PopUp. The second row keeps Setting, and the third shows that closing the
    // quit pop-up leaves PopUp as it was.
    const Case cases[] = {
        {Index::AcknowledgementPanel, MainManager::Selection::PopUp, MainManager::Selection::MainMenu},
        {Index::AcknowledgementPanel, MainManager::Selection::Setting, MainManager::Selection::Setting},
        {Index::QuitPanel, MainManager::Selection::PopUp, MainManager::Selection::PopUp},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.popUp));
        // CurrentSelect is static and carries over from the round before, so each round sets its
        // own starting value.
        MainManager::CurrentSelect = c.before;
        if (c.popUp == Index::AcknowledgementPanel)
            popUps->OpenAcknowledgementPanel("You need to win 10 time to claim this reward");
        else
            popUps->OpenQuitPanel();
        // This is also what lets the next round work, since a request made while a pop-up is open
        // is dropped.
        popUps->ClosePanel();
        EXPECT_EQ(MainManager::CurrentSelect, c.after);
    }
}

TEST_F(HomePopUpsTest, ASecondHandlerRemovesItselfAndLeavesTheOpenPopUp) {
    Build();
    popUps->OpenQuitPanel();
    // A Ref turns false once its object is destroyed, whereas a plain pointer would dangle and
    // could not be tested after the frame.
    engine::Ref<GameObject> second = &GameObject::Create("PopUps2");
    second->AddComponent<PopUpHandler>();
    Frames(1);
    EXPECT_FALSE(second) << "the copy goes";
    EXPECT_EQ(PopUpHandler::Instance.ptr(), popUps);
    EXPECT_EQ(PopUpHandler::_index.get(), Index::QuitPanel);
}

TEST_F(HomePopUpsTest, TheCardGameStartsFromItsPopUpWhichThenCloses) {
    Build();
    manager->rushToFortune = &GameObject::Create("CardGame");
    // The card game starts inactive, so finding it active afterwards can only come from
    // StartRtf().
    manager->rushToFortune->SetActive(false);
    popUps->OpenRtfPanel();
    EXPECT_EQ(Showing(), "0001");
    // One call does three things: it activates the card game, moves the selection to RushToFortune
    // and closes the pop-up.
    popUps->StartRtf();
    EXPECT_TRUE(manager->rushToFortune->activeSelf());
    EXPECT_EQ(MainManager::CurrentSelect, MainManager::Selection::RushToFortune);
    EXPECT_EQ(PopUpHandler::_index.get(), Index::None);
    EXPECT_EQ(Showing(), "0000");
}

TEST_F(HomePopUpsTest, QuitYesAsksTheApplicationToClose) {
    Build();
    popUps->OpenQuitPanel();
    popUps->ApplicationExitTrue();
    // The request is read as a flag on the device service, so the test process itself keeps
    // running.
    EXPECT_TRUE(engine::Services::Get<engine::Device>().quitRequested);
}

TEST_F(HomePopUpsTest, ABlankNameIsRefusedAndNothingIsStored) {
    Build();
    // A name is already on show, so the test can see that a refused entry does not overwrite it.
    manager->nameText->text = "GUEST";
    for (const char* blank : {"", "   ", " \t "}) {
        // PrintToString quotes the text, so a failure message tells the whitespace cases apart.
        SCOPED_TRACE(testing::PrintToString(blank));
        profile->inputField->SetText(blank);
        profile->StoreName();
        EXPECT_EQ(Showing(), "1000");
        EXPECT_EQ(popUps->acknowledgementText->text, "Please Select A Proper Name.");
        // Exists() is asked instead of the value, because a stored blank would otherwise look the
        // same as nothing stored.
        EXPECT_FALSE(PrefKeys::NameText.Exists());
        EXPECT_EQ(manager->nameText->text, "GUEST");
        // Without this close the next blank's request would be dropped, and the checks would pass
        // on the previous round's pop-up.
        popUps->ClosePanel();
    }
}

TEST_F(HomePopUpsTest, ANameIsStoredAsTypedWithTheChosenFace) {
    Build();
    // The sprite is copied before the choice, to compare with after FaceSelect() has run.
    const engine::Sprite menuFace = manager->profileFaceImage->sprite;
    profile->FaceSelect(2);
    EXPECT_EQ(PrefKeys::Picture.Get(), 2) << "the face is stored at once";
    EXPECT_EQ(profile->SelectedFace->sprite.name, "face_2");
    EXPECT_EQ(manager->profileFaceImage->sprite, menuFace) << "the main menu keeps its face until the name";

    // The spaces around the name are deliberate: whitespace counts when a name is tested for being
    // blank, but an accepted name is not trimmed.
    profile->inputField->SetText("  Ace Rider  ");
    profile->StoreName();
    EXPECT_EQ(PrefKeys::NameText.Get(), "  Ace Rider  ");
    EXPECT_EQ(manager->nameText->text, "  Ace Rider  ");
    // The caption is "Name: " plus the raw name, so its one space and the two typed ones make
    // three after the colon.
    EXPECT_EQ(profile->textDisplay->text, "Name:   Ace Rider  ");
    EXPECT_EQ(manager->profileFaceImage->sprite.name, "face_2");
    EXPECT_EQ(dataManager->playerFaceImage, "face_2");
    // An accepted name opens no pop-up.
    EXPECT_EQ(Showing(), "0000");
}

TEST_F(HomePopUpsTest, TheChosenFaceIsTintedAndAFaceThatDoesNotExistIsIgnored) {
    Build();
    profile->FaceSelect(1);
    EXPECT_EQ(PlayingMenuSounds(), Strings{"NextPrevClick"});
    // The tints are written as 0 to 255 channel values divided by 255, so the chosen one is also
    // mostly transparent, with an alpha of 70.
    const engine::Color chosen{0.0f, 174.0f / 255.0f, 225.0f / 255.0f, 70.0f / 255.0f};
    const engine::Color other{1.0f, 1.0f, 225.0f / 255.0f, 1.0f};
    for (int face = 0; face < kFaces; ++face)
        EXPECT_EQ(profile->Face[face]->GetComponent<engine::Image>()->color, face == 1 ? chosen : other)
            << face;

    // These are the nearest indices outside 0 to 3 on either side. Both must leave the stored key
    // and the preview at face 1.
    for (int missing : {-1, kFaces}) {
        profile->FaceSelect(missing);
        EXPECT_EQ(PrefKeys::Picture.Get(), 1);
        EXPECT_EQ(profile->SelectedFace->sprite.name, "face_1");
    }
}

TEST_F(HomePopUpsTest, TheProfileShowsTheStoredNameAndFaceAFifthOfASecondIn) {
    Build();
    // The panel takes its content from the menu's name text and the save owner's face, so those
    // are set here and not the stored keys.
    manager->nameText->text = "Ace";
    dataManager->playerFaceImage = "face_3";
    // The panel opens later in the scene's life: its start comes with it.
    runtime().DestroyImmediate(profile->gameObject());
    GameObject& root = GameObject::Create("Profile");
    profile = &root.AddComponent<InputProfile>();
    profile->textDisplay = &GameObject::Create("Display", &root.transform()).AddComponent<engine::Text>();
    profile->SelectedFace = &GameObject::Create("Selected", &root.transform()).AddComponent<engine::Image>();
    // The two waits straddle the 0.2 second mark: at 0.15 the text is still empty, at 0.25 it is
    // filled.
    Seconds(0.15);
    EXPECT_EQ(profile->textDisplay->text, "");
    Seconds(0.1);
    EXPECT_EQ(profile->textDisplay->text, "Name: Ace");
    EXPECT_EQ(profile->SelectedFace->sprite.name, "face_3");
}

}  // namespace
