/*
 * Builds the profile screen on a single canvas: a card with the chosen face and the name entry on
 * the left, a grid of faces on the right. An InputProfile on the canvas's object receives the
 * presses, and the builder hands it the widgets it works on. Face numbers tie the parts together:
 * the manager's sprites, the grid buttons and the index passed to FaceSelect all count from 0 in
 * the same order.
 */
#include "scenes/HomeProfile.h"

#include <string>

#include "core/GameObject.h"
#include "home/InputProfile.h"
#include "home/MainManager.h"
#include "scenes/HomeKit.h"
#include "scenes/TextFieldView.h"
#include "state/PrefKeys.h"
#include "ui/FocusScope.h"
#include "ui/Image.h"
#include "ui/InputField.h"

namespace content {

using namespace ui;
using namespace home;
using engine::GameObject;

namespace {

// Drives the sprite list and the grid alike, so each number below it needs a sprite, here "face_0"
// to "face_9".
constexpr int kFaceCount = 10;
constexpr int kFacesPerRow = 5;
constexpr float kFaceSide = 128.0f;
constexpr float kFaceGap = 24.0f;
constexpr float kFacesTop = 72.0f;  // the caption above the faces
constexpr float kCardWidth = 400.0f;
constexpr float kRowHeight = 72.0f;
/// Longest name the field takes, in characters.
constexpr int kNameLimit = 16;
/// The frame behind every face, before one is chosen on this visit.
constexpr engine::Color kFaceFrame{1.0f, 1.0f, 225.0f / 255.0f, 1.0f};
constexpr const char* kNameHint = "Type your name";

/// The name field: a button that starts the edit, holding the field and the text that shows it.
engine::InputField& NameField(GameObject& card, float top) {
    GameObject& box = Node("NameBox", card, Top(0.0f, top, {kCardWidth - 2.0f * kMargin, kRowHeight}));
    // Made without a handler because the field it activates has to be created inside this box
    // first; the listener is added once the field exists.
    engine::Button& start = MakeButton(box, kRow, nullptr);
    GameObject& fieldObject = Fill("NameField", box, 12.0f);
    auto& field = fieldObject.AddComponent<engine::InputField>();
    field.SetCharacterLimit(kNameLimit);
    auto& view = fieldObject.AddComponent<TextFieldView>();
    view.field = &field;
    // The label starts out with the hint in the hint's colour, matching what the view is given for
    // an empty field.
    view.label = &Write(fieldObject, kNameHint, kCaptionSize, kSoftText, engine::TextAnchor::MiddleLeft);
    view.hint = kNameHint;
    view.textColour = kText;
    view.hintColour = kSoftText;
    const engine::Ref<engine::InputField> fieldRef(&field);
    start.onClick.AddListener([fieldRef] {
        if (fieldRef) fieldRef->ActivateInputField();
    });
    return field;
}

}  // namespace

void BuildProfilePanel(GameObject& root, MainManager& manager) {
    engine::Canvas& canvas = MenuCanvas("ProfilePanel", root);
    GameObject& layer = canvas.gameObject();
    auto& profile = layer.AddComponent<InputProfile>();
    const engine::Ref<InputProfile> ref(&profile);
    engine::Button& back = BackButton(layer, On(ref, [](InputProfile& p) { p.BackButtonClick(); }));
    PanelTitle(layer, "PROFILE");

    // Appends, so the sprite's position equals the face number only if the list was empty before;
    // a second build on the same manager would add ten more.
    for (int i = 0; i < kFaceCount; ++i) manager.faceSprites.push_back({"face_" + std::to_string(i)});

    // The card at the left: the chosen face, the name, the field and STORE.
    GameObject& card = Panel("Card", layer, TopLeft(kMargin, kContentTop, {kCardWidth, 484.0f}));
    GameObject& chosen = Node("SelectedFace", card, Top(0.0f, -kMargin, {200.0f, 200.0f}));
    profile.SelectedFace = &Paint(chosen, kText, false);
    profile.SelectedFace->preserveAspect = true;
    profile.textDisplay =
        &Label(card, "NameDisplay", Top(0.0f, -244.0f, {kCardWidth - 2.0f * kMargin, 40.0f}),
               "Name: ", kCaptionSize, kText);
    // The field spans -300 to -372 and the store button -388 to -460, leaving 24 units at the
    // bottom of the 484-high card. Changing one height means shifting whatever lies below it.
    profile.inputField = &NameField(card, -300.0f);
    MenuButton(card, "Store", Top(0.0f, -388.0f, {kCardWidth - 2.0f * kMargin, kRowHeight}), "STORE NAME",
               On(ref, [](InputProfile& p) { p.StoreName(); }), kGo);

    // The faces at the right.
    const float gridWidth = kFacesPerRow * kFaceSide + (kFacesPerRow - 1) * kFaceGap;
    // Integer division rounded up: (10 + 5 - 1) / 5 = 2 rows, while 11 faces would give 3. The
    // panel is then 72 + 2 * 152 = 376 high, the last row's gap serving as its bottom margin.
    const float rows = static_cast<float>((kFaceCount + kFacesPerRow - 1) / kFacesPerRow);
    GameObject& faces =
        Panel("Faces", layer,
              TopRight(kMargin, kContentTop,
                       {gridWidth + 2.0f * kMargin, kFacesTop + rows * (kFaceSide + kFaceGap)}));
    Label(faces, "Caption", TopLeft(kMargin, -16.0f, {gridWidth, 40.0f}), "CHOOSE YOUR FACE", kCaptionSize,
          kSoftText, engine::TextAnchor::MiddleLeft);
    for (int i = 0; i < kFaceCount; ++i) {
        // Fills row by row: face 7 gets column 2 and row 1, so it sits 2 * 152 = 304 right of the
        // margin and 72 + 152 = 224 down.
        const float column = static_cast<float>(i % kFacesPerRow), row = static_cast<float>(i / kFacesPerRow);
        GameObject& button = Node("Face" + std::to_string(i), faces,
                                  TopLeft(kMargin + column * (kFaceSide + kFaceGap),
                                          -kFacesTop - row * (kFaceSide + kFaceGap), {kFaceSide, kFaceSide}));
        MakeButton(button, kFaceFrame, On(ref, [i](InputProfile& p) { p.FaceSelect(i); }));
        // 16 units smaller than the button, so 8 units of the frame colour stay visible on every
        // side.
        Icon(button, "Picture", Centre({}, {kFaceSide - 16.0f, kFaceSide - 16.0f}),
             "face_" + std::to_string(i), kText);
        profile.Face.emplace_back(&button);
    }

    // MenuCanvas leaves the back button unset, so it is filled in here.
    layer.GetComponent<engine::FocusScope>()->backButton = &back;
    canvas.SetEnabled(false);
    manager.profilePanel = &canvas;
}

}  // namespace content
