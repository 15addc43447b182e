#pragma once
// A single-line text field (the player's name): typed text is filtered by the content type and cut
// at the character limit. Text is UTF-8; limits count characters, not bytes.

#include <string>
#include <string_view>

#include "ui/Selectable.h"
#include "ui/UIEvent.h"

namespace engine {

class InputField final : public Selectable {
public:
    /// Standard takes any printable character; Alphanumeric only A–Z, a–z, 0–9; Name takes letters
    /// (any script), single spaces between words and one apostrophe, capitalising each word.
    enum class ContentType { Standard, Alphanumeric, Name };

    const std::string& text() const { return text_; }
    /// Replaces the text, filtered and cut as if typed; invokes onValueChanged when it changed.
    void SetText(std::string_view text) { Assign(Filter({}, text), true); }
    void SetTextWithoutNotify(std::string_view text) { Assign(Filter({}, text), false); }

    /// Most characters the field holds; 0 means no limit. Cuts the current text.
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType contentType() const { return contentType_; }
    /// Re-filters the current text.
    void SetContentType(ContentType type);

    /// Starts editing (the front end then sends typed text here).
    void ActivateInputField();
    /// Stops editing and invokes onEndEdit with the text.
    void DeactivateInputField();
    bool isFocused() const { return focused_; }
    /// Typed text (UTF-8) at the end of the field while focused; invalid bytes are dropped.
    void AppendText(std::string_view typed);
    /// Removes the last character while focused.
    void Backspace();

    /// Focuses the field when interactable.
    void OnPointerClick(Vector2 canvasPoint) override;
    /// Losing the object ends the edit.
    void OnDisable() override;

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

private:
    /// `base` followed by the characters of `typed` this field accepts.
    std::string Filter(std::string base, std::string_view typed) const;
    void Assign(std::string text, bool notify);

    std::string text_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    bool focused_ = false;
};

}  // namespace engine
