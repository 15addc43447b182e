// A read-out gauge shows its slider's value in the frame the value changes, also when a routine or a
// delayed call changes it after the frame's Update, and also when only its range changes.
#include <gtest/gtest.h>

#include <functional>

#include "core/Component.h"
#include "core/GameObject.h"
#include "scenes/UiKit.h"
#include "support/EngineFixture.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Slider.h"

namespace {

using engine::GameObject;

/// Changes the gauge from a delayed call, which runs after every Update of its frame.
class LateChange final : public engine::Behaviour {
public:
    static constexpr std::string_view kChange = "Change";

    std::function<void()> change;

    void Awake() override {
        RegisterInvokable(kChange, [this] {
            if (change) change();
        });
    }
};

class GaugeTest : public testing_support::EngineFixture {};

TEST_F(GaugeTest, AChangeMadeLateInTheFrameShowsInThatFrame) {
    struct Case {
        const char* what;
        std::function<void(engine::Slider&)> change;
        float fill;
    };
    const Case cases[] = {
        {"a new value", [](engine::Slider& s) { s.SetValue(7.0f); }, 0.7f},
        {"a wider range, the value kept", [](engine::Slider& s) { s.SetMaxValue(20.0f); }, 0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<engine::Canvas>();
        GameObject& bar = content::ui::Node("Bar", canvas, content::ui::Centre({}, {200.0f, 20.0f}));
        engine::Slider& slider = content::ui::Gauge(bar, content::ui::kRow, content::ui::kGold);
        slider.SetMaxValue(10.0f);
        slider.SetValue(4.0f);
        const engine::Image& fill = *bar.GetComponent<content::ui::GaugeFill>()->fill.get();
        auto& late = bar.AddComponent<LateChange>();
        late.change = [&slider, &c] { c.change(slider); };
        Frames(1);
        ASSERT_FLOAT_EQ(fill.fillAmount(), 0.4f);

        late.Invoke(LateChange::kChange, 0.0f);
        Frames(1);
        EXPECT_FLOAT_EQ(fill.fillAmount(), c.fill);
        engine::Destroy(canvas);
        Frames(1);
    }
}

}  // namespace
