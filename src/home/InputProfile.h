#pragma once
// The profile panel: the player's name and face. A face is stored the moment it is chosen; the name,
// and the face on the main menu, change only when the name is stored.

#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Routine.h"

namespace engine {
class GameObject;
class Image;
class InputField;
class Text;
}  // namespace engine

class InputProfile final : public engine::Behaviour {
public:
    // Routines by name.
    static constexpr std::string_view kShowProfile = "ShowProfile";
    /// Seconds before the panel shows the stored name and face.
    static constexpr float kShowDelay = 0.2f;

    void StoreName();
    void FaceSelect(int Picture);
    void BackButtonClick();

    void Start() override;

    std::string theName;
    engine::Ref<engine::InputField> inputField;
    /// The face buttons, in face order.
    std::vector<engine::Ref<engine::GameObject>> Face;
    engine::Ref<engine::Text> textDisplay;
    engine::Ref<engine::Image> SelectedFace;

private:
    engine::Routine ShowProfile();
};
