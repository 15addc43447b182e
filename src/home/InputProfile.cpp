/*
 * Shows and edits the player's name and face, keeping the stored preferences, the main menu and
 * DataManager in step. FaceSelect saves the index and previews the face in this panel. StoreName
 * then reads that index back and carries the face to the main menu along with the name.
 * ShowProfile fills the panel after a short wait, from the values MainManager::Initial_Conditions
 * puts in place.
 */
#include "home/InputProfile.h"

#include <algorithm>
#include <cctype>

#include "home/MainManager.h"
#include "home/PopUpHandler.h"
#include "race/AudioManager.h"
#include "state/DataManager.h"
#include "state/PrefKeys.h"
#include "state/SoundNames.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace {

// Face button tints: every face, then the chosen one.
constexpr engine::Color kFaceTint{1.0f, 1.0f, 225.0f / 255.0f, 1.0f};
constexpr engine::Color kChosenFaceTint{0.0f, 174.0f / 255.0f, 225.0f / 255.0f, 70.0f / 255.0f};

constexpr std::string_view kNamePrefix = "Name: ";
constexpr std::string_view kBlankNameRefused = "Please Select A Proper Name.";

bool IsBlank(std::string_view text) {
    // An empty string counts as blank too, since all_of holds for an empty range. The unsigned
    // char parameter matters: isspace is undefined for negative values, which bytes of non-ASCII
    // names could give.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

/// Face sprite `index` of the main menu, or nullptr when there is no such face.
const engine::Sprite* FaceSprite(int index) {
    MainManager* manager = MainManager::instance.ptr();
    if (!manager || index < 0 || index >= static_cast<int>(manager->faceSprites.size())) return nullptr;
    // Points into the manager's own vector, so use it at once and don't keep it.
    return &manager->faceSprites[static_cast<size_t>(index)];
}

}  // namespace

void InputProfile::Start() {
    StartCoroutine(kShowProfile, ShowProfile());
}

engine::Routine InputProfile::ShowProfile() {
    co_await engine::Wait(kShowDelay);
    MainManager* manager = MainManager::instance.ptr();
    if (textDisplay && manager && manager->nameText)
        textDisplay->text = std::string(kNamePrefix) + manager->nameText->text;
    if (!SelectedFace || !manager || !DataManager::Instance) co_return;
    const std::string& chosen = DataManager::Instance->playerFaceImage;
    for (const engine::Sprite& face : manager->faceSprites) {
        // Matched by sprite name, because DataManager holds the face's name and not its index.
        // With no match the picture stays as it is.
        if (face.name == chosen) {
            SelectedFace->sprite = face;
            break;
        }
    }
}

void InputProfile::FaceSelect(int Picture) {
    AudioManager::PlayIfPresent(MenuSounds::NextPrevClick);
    const engine::Sprite* sprite = FaceSprite(Picture);
    // An index without a face stops here, before any tint or preference changes.
    if (!sprite) return;
    for (size_t i = 0; i < Face.size(); ++i) {
        engine::GameObject* button = Face[i].get();
        auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
        if (image) image->color = static_cast<int>(i) == Picture ? kChosenFaceTint : kFaceTint;
    }
    if (SelectedFace) SelectedFace->sprite = *sprite;
    PrefKeys::Picture.Set(Picture);
}

void InputProfile::StoreName() {
    AudioManager::PlayIfPresent(MenuSounds::NextPrevClick);
    theName = inputField ? inputField->text() : std::string();
    if (IsBlank(theName)) {
        if (PopUpHandler::Instance) PopUpHandler::Instance->OpenAcknowledgementPanel(kBlankNameRefused);
        return;
    }
    MainManager* manager = MainManager::instance.ptr();
    if (manager && manager->nameText) manager->nameText->text = theName;
    PrefKeys::NameText.Set(theName);
    if (textDisplay) textDisplay->text = std::string(kNamePrefix) + theName;
    // The name is already saved by now, so a stored index without a face leaves only the pictures
    // unchanged.
    const engine::Sprite* face = FaceSprite(PrefKeys::Picture.Get());
    if (!face) return;
    if (DataManager::Instance) DataManager::Instance->playerFaceImage = face->name;
    if (manager && manager->profileFaceImage) manager->profileFaceImage->sprite = *face;
    if (SelectedFace) SelectedFace->sprite = *face;
}

void InputProfile::BackButtonClick() {
    if (MainManager::instance) MainManager::instance->backButtonClick();
}
