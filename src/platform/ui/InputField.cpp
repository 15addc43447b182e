/*
 * Holds UTF-8 text and admits only what the content type and character limit allow. Typed text and
 * rule changes run through Filter(), which builds the result character by character, and Assign()
 * stores it and tells listeners only if it differs. Typing and deleting need focus, which a click
 * gives while the field is interactable. Losing focus, also by being disabled, reports the end of
 * the edit.
 */
#include "ui/InputField.h"

#include <algorithm>

namespace engine {

namespace {

/// Length in bytes of the UTF-8 sequence starting at `s[i]`, or 0 when it is not a valid one.
size_t SequenceLength(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    if (lead < 0x80) return 1;
    // C0 and C1 could only begin overlong forms, so two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    // A sequence cut short by the end of the input is refused, and Filter() then drops its bytes
    // one by one.
    if (i + length > s.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

// Counts every byte that does not continue a sequence, so "aé" is three bytes but two characters.
size_t CountCharacters(std::string_view s) {
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

/// The characters a name accepts next, given the name so far; returns the (possibly re-cased)
/// character, or an empty view to refuse it.
std::string_view NameCharacter(const std::string& sofar, std::string_view ch, char& recased) {
    // This is the last byte, not the last character; after a letter of another script it is
    // neither a space nor an apostrophe, so an ASCII letter that follows is lowered.
    const char prev = sofar.empty() ? '\0' : sofar.back();
    const bool afterGap = prev == ' ' || prev == '\'';
    if (ch.size() > 1) return ch;  // letters of other scripts are taken as written
    const char c = ch[0];
    // A letter after an apostrophe keeps its case: "o'BRIEN" becomes "O'Brien", and "o'brien"
    // becomes "O'brien".
    if (IsAsciiLetter(c)) {
        const bool startsWord = sofar.empty() || prev == ' ';
        recased = c;
        if (startsWord && c >= 'a' && c <= 'z') recased = static_cast<char>(c - 'a' + 'A');
        if (!startsWord && prev != '\'' && c >= 'A' && c <= 'Z') recased = static_cast<char>(c - 'A' + 'a');
        // The view points into the caller's variable, which must outlive its use.
        return {&recased, 1};
    }
    if (c == '\'' && sofar.find('\'') == std::string::npos && !afterGap) return ch;
    if (c == ' ' && !sofar.empty() && !afterGap) return ch;
    return {};
}

}  // namespace

// The base is taken as it stands; only typed characters are checked, each against the text
// accepted so far.
std::string InputField::Filter(std::string base, std::string_view typed) const {
    size_t count = CountCharacters(base);
    for (size_t i = 0; i < typed.size();) {
        const size_t length = SequenceLength(typed, i);
        if (length == 0) {  // not UTF-8: drop the byte
            ++i;
            continue;
        }
        std::string_view ch = typed.substr(i, length);
        i += length;
        if (characterLimit_ > 0 && count >= static_cast<size_t>(characterLimit_)) break;
        const auto first = static_cast<unsigned char>(ch[0]);
        if (ch.size() == 1 && (first < 0x20 || first == 0x7F)) continue;  // control characters
        char recased = '\0';
        switch (contentType_) {
            case ContentType::Standard:
                break;
            case ContentType::Alphanumeric:
                if (ch.size() != 1 || !(IsAsciiLetter(ch[0]) || IsAsciiDigit(ch[0]))) ch = {};
                break;
            case ContentType::Name:
                ch = NameCharacter(base, ch, recased);
                break;
        }
        // A refused character does not count towards the limit.
        if (ch.empty()) continue;
        base += ch;
        ++count;
    }
    return base;
}

void InputField::Assign(std::string text, bool notify) {
    if (text == text_) return;
    text_ = std::move(text);
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = std::max(0, limit);
    // An empty base puts the whole text through the new rule: "abcdef" under a limit of 4 becomes
    // "abcd".
    Assign(Filter({}, text_), true);
}

void InputField::SetContentType(ContentType type) {
    contentType_ = type;
    Assign(Filter({}, text_), true);
}

void InputField::ActivateInputField() {
    if (IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so one that deactivates the field again does not raise
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::AppendText(std::string_view typed) {
    if (focused_) Assign(Filter(text_, typed), true);
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    std::string shorter = text_;
    // Continuation bytes go first and the lead byte after them, so a character is removed whole:
    // for "é", A9 and then C3.
    while (!shorter.empty() && (static_cast<unsigned char>(shorter.back()) & 0xC0) == 0x80)
        shorter.pop_back();
    if (!shorter.empty()) shorter.pop_back();
    Assign(std::move(shorter), true);
}

void InputField::OnPointerClick(Vector2 /*canvasPoint*/) {
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

}  // namespace engine
