// UI controls: button presses and their feedback, slider values, toggles and the text field.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "animation/Tween.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"
#include "ui/InputField.h"
#include "ui/Slider.h"
#include "ui/Toggle.h"

using namespace engine;

namespace {

class UIControlsTest : public testing_support::EngineFixture {
protected:
    template <class T>
    T& Make(const char* name) {
        // Each call makes a new object, so no listener or running punch is carried over from an
        // earlier control.
        return GameObject::Create(name).AddComponent<T>();
    }
};

TEST_F(UIControlsTest, ButtonPressInvokesListenersOnlyWhenInteractableAndActive) {
    // After the first row, each row switches off one condition, so a wrong result points at the
    // check that failed.
    const struct Case {
        const char* what;
        bool interactable, enabled, active;
        int calls;
    } cases[] = {
        {"ready", true, true, true, 1},
        {"not interactable", false, true, true, 0},
        {"disabled", true, false, true, 0},
        {"inactive", true, true, false, 0},
    };
    for (const Case& c : cases) {
        Button& b = Make<Button>(c.what);
        int calls = 0;
        b.onClick.AddListener([&] { ++calls; });
        b.interactable = c.interactable;
        b.SetEnabled(c.enabled);
        b.gameObject().SetActive(c.active);
        // Press reports whether the press was taken, so its result has to agree with the listener
        // count.
        EXPECT_EQ(b.Press(), c.calls == 1) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
        // The feedback is a tween on the button's transform and is there as soon as Press returns;
        // no frame has run yet.
        EXPECT_EQ(Tween::IsTweening(b.transform()), c.calls == 1)
            << c.what << ": feedback only for a taken press";
    }
}

TEST_F(UIControlsTest, ButtonListenersCanBeRemovedAndMayDestroyTheButton) {
    Button& b = Make<Button>("close");
    std::vector<int> calls;
    // AddListener returns an id, which is the only way here to name a lambda again for removal.
    const int first = b.onClick.AddListener([&] { calls.push_back(1); });
    b.onClick.AddListener([&] { calls.push_back(2); });
    b.Press();
    b.onClick.RemoveListener(first);
    b.Press();
    // The first press calls both listeners in the order they were added, the second just the one
    // that is left.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    b.onClick.RemoveAllListeners();
    b.Press();
    EXPECT_EQ(calls.size(), 3u);

    // The button that owns the listener list is destroyed while that list is being called, so
    // Press must not touch the button afterwards.
    b.onClick.AddListener([&] { runtime().DestroyImmediate(b.gameObject()); });
    b.Press();  // the button is gone when Press returns; its punch must end quietly
    Frames(30);
}

TEST_F(UIControlsTest, PressPunchPlaysWhilePausedAndSettlesBackToRest) {
    Button& b = Make<Button>("resume");
    // With the game's time stopped, the punch can move only if it runs on unscaled time.
    Time::SetTimeScale(0.0f);  // the pause menu
    b.Press();
    float peak = 1.0f;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        peak = std::max(peak, b.transform().localScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    b.Press();  // a second press mid-punch starts over from rest, never from the grown scale
    Seconds(0.5);
    // A punch that took the grown scale for its rest would settle above 1, so the comparison is
    // exact.
    EXPECT_EQ(b.transform().localScale(), (Vector3{1.0f, 1.0f, 1.0f}));
}

TEST_F(UIControlsTest, SliderClampsRoundsAndNotifiesOnChange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Whole numbers round halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A reversed
    // range works too: 4 in 10..0 is (4 - 10) / (0 - 10) = 0.6. A range of no width has a
    // normalized value of 0, which avoids a division by zero. NaN falls back to the minimum,
    // though comparisons alone would not catch it.
    const struct Case {
        float min, max;
        bool whole;
        float set, value, normalized;
    } cases[] = {
        {0, 1, false, 0.5f, 0.5f, 0.5f},   {0, 1, false, 1.5f, 1.0f, 1.0f},  {0, 1, false, -3.0f, 0.0f, 0.0f},
        {0, 10, true, 7.2f, 7.0f, 0.7f},   {0, 10, true, 2.5f, 2.0f, 0.2f},  {0, 10, true, 3.5f, 4.0f, 0.4f},
        {0, 10, true, 12.7f, 10.0f, 1.0f}, {10, 0, false, 4.0f, 4.0f, 0.6f}, {5, 5, false, 9.0f, 5.0f, 0.0f},
        {0, 1, false, nan, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Slider& s = Make<Slider>("volume");
        s.SetMinValue(c.min);
        s.SetMaxValue(c.max);
        s.SetWholeNumbers(c.whole);
        // The value is set last, so that the range and the rounding are already in force.
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.value)
            << c.min << ".." << c.max << " whole " << c.whole << " set " << c.set;
        EXPECT_NEAR(s.normalizedValue(), c.normalized, 1e-6f) << c.min << ".." << c.max << " set " << c.set;
    }

    Slider& s = Make<Slider>("music");
    s.SetMaxValue(10.0f);
    std::vector<float> heard;
    s.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    s.SetValue(8.0f);
    s.SetValue(8.0f);  // no change, no call
    // Lowering the maximum cuts the value from 8 to 5, and that counts as a change and is
    // reported. The silent 1 after it is not, and half of 0..5 then gives the 2.5.
    s.SetMaxValue(5.0f);
    s.SetValueWithoutNotify(1.0f);
    s.SetNormalizedValue(0.5f);
    EXPECT_EQ(heard, (std::vector<float>{8.0f, 5.0f, 2.5f}));
}

TEST_F(UIControlsTest, TogglePressFlipsAndNotifies) {
    Toggle& t = Make<Toggle>("sound");
    std::vector<bool> heard;
    t.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    // The toggle starts switched on, so the first click is heard as false.
    t.OnPointerClick({});
    t.OnPointerClick({});
    t.SetIsOnWithoutNotify(false);
    t.interactable = false;
    // The silent change left it off. This click is refused, so it stays off and no third value is
    // heard.
    t.OnPointerClick({});
    EXPECT_FALSE(t.isOn());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(UIControlsTest, InputFieldFiltersByContentTypeAndLimit) {
    using Type = InputField::ContentType;
    // A limit of 0 means no limit. Name drops leading spaces, merges repeated spaces or
    // apostrophes, drops the hyphen, and writes a capital at the start of each word and small
    // letters after it. The limit counts what is left after filtering, spaces included: "Anna M"
    // is six characters.
    const struct Case {
        Type type;
        int limit;
        const char* typed;
        const char* text;
    } cases[] = {
        {Type::Standard, 0, "Hello\nWorld\t!", "HelloWorld!"},
        {Type::Standard, 5, "Hello World", "Hello"},
        {Type::Standard, 3, "h\xc3\xa9llo", "h\xc3\xa9l"},  // counts characters, never splits one
        {Type::Standard, 0, "\xff\xfeok\xc3", "ok"},        // bytes that are not UTF-8 are dropped
        {Type::Alphanumeric, 0, "R1d-ge_R!der 2", "R1dgeRder2"},
        {Type::Name, 0, "  john  o''neil", "John O'neil"},
        {Type::Name, 0, "mARY-ann", "Maryann"},
        {Type::Name, 0, "jos\xc3\xa9 z", "Jos\xc3\xa9 Z"},
        {Type::Name, 6, "anna maria", "Anna M"},
    };
    for (const Case& c : cases) {
        InputField& f = Make<InputField>("name");
        f.SetContentType(c.type);
        f.SetCharacterLimit(c.limit);
        // Typed text is taken only while the field has focus, so it has to be activated first.
        f.ActivateInputField();
        f.AppendText(c.typed);
        EXPECT_EQ(f.text(), c.text) << "typed '" << c.typed << "'";
        // SetText replaces the text and goes through the same filter as typing.
        f.SetText(c.typed);
        EXPECT_EQ(f.text(), c.text) << "set '" << c.typed << "'";
    }
}

TEST_F(UIControlsTest, InputFieldEditsOnlyWhileFocusedAndReportsTheEnd) {
    InputField& f = Make<InputField>("name");
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    f.onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    f.onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    f.AppendText("ignored");
    f.OnPointerClick({});
    EXPECT_TRUE(f.isFocused());
    f.AppendText("Zo\xc3\xab");
    // Backspace removes a whole character, here the two bytes of the ë, and reports the change.
    f.Backspace();
    f.DeactivateInputField();
    // The edit has ended, so this changes nothing and adds no entry to the lists.
    f.AppendText("x");
    EXPECT_EQ(changes, (std::vector<std::string>{"Zo\xc3\xab", "Zo"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"Zo"}));

    f.SetCharacterLimit(1);
    EXPECT_EQ(f.text(), "Z") << "a new limit cuts the text";
    f.ActivateInputField();
    // Deactivating the object takes the focus away and reports the text as it stands, just as a
    // normal end of editing does.
    f.gameObject().SetActive(false);
    EXPECT_FALSE(f.isFocused());
    EXPECT_EQ(ends.back(), "Z") << "deactivation ends the edit";
}

}  // namespace
