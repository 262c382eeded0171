/*
 * Toggles and sliders that keep their state in the store under their own name are built, touched
 * and looked up here. A test fills the store first, because the widget reads it when it is
 * enabled, and a stored value wins over the one set while building. Later changes by touch go back
 * to the store, a slider's at most once a frame. Values put in through store.inner are not counted
 * as writes, so WritesOf gives the widget's own writes alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitScene.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "services/KSound.h"
#include "uikit/KSlider.h"
#include "uikit/KToogle.h"

namespace {
using kittest::KitScene;

class ToggleTest : public KitScene {
protected:
    // A toggle in its off look (picker left, off caption shown) made as a scene makes it.
    KToogle* MakeToggle(const std::string& name, bool editorOn) {
        // Holds back enabling until the name, the picker and the captions are set; the toggle
        // looks up its stored state by that name as soon as it is enabled.
        Engine::BuildScope scope;
        GameObject* o = Widget("Toggle", {540, 960}, {300, 120});
        picker = Widget("Picker", {0, 0}, {100, 100}, o);
        RectTransform::Place(*picker, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 0}, {100, 100});
        onCaption = RectTransform::Create("On", o)->AddComponent<CanvasGroup>();
        onCaption->alpha = 0;
        offCaption = RectTransform::Create("Off", o)->AddComponent<CanvasGroup>();
        auto* t = o->AddComponent<KToogle>();
        t->nameToggle = name;
        t->isOn.SetValue(editorOn);
        t->mainImage = o->GetComponent<Image>();
        t->pickerRect = picker;
        t->moveXRange = {-100, 100};
        t->textOnCanvasGroup = onCaption;
        t->textOffCanvasGroup = offCaption;
        return t;
    }
    float PickerX() const { return picker->rect.anchoredPosition.x; }
    // Three frames pass in here, so whatever a press starts, such as the picker's move, is already
    // under way when it returns.
    void Press(const GameObject& o) {
        const Vector2 p = ScreenOf(o);
        input.PointerDown(p);
        input.PointerUp(p, 0, 2);
        Step(3);
    }

    // These belong to the toggle made last; MakeToggle overwrites them each time.
    GameObject* picker = nullptr;
    CanvasGroup* onCaption = nullptr;
    CanvasGroup* offCaption = nullptr;
};

TEST_F(ToggleTest, AToggleTakesItsStoredStateAndAnimatesToItWritingItBack) {
    struct Case {
        const char* what;
        bool stored;
        int32_t storedValue;
        bool editorOn;
        bool on;
    };
    const std::vector<Case> cases = {
        {"nothing stored, on in the editor", false, 0, true, true},
        {"nothing stored, off in the editor", false, 0, false, false},
        {"stored 1 beats the editor", true, 1, false, true},
        {"stored 0 beats the editor", true, 0, true, false},
        {"any positive number is on", true, 5, false, true},
        {"a negative one is off", true, -1, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has a name of its own, so neither the stored value and write count nor the
        // tweens, which go by name, carry over to the next one.
        const std::string name = "toggle" + std::to_string(n++);
        if (c.stored) store.inner.SetInt(name, c.storedValue);
        KToogle* t = MakeToggle(name, c.editorOn);
        // Read with no step after MakeToggle, so the stored state is taken over during enabling
        // and not in the first frame.
        EXPECT_EQ(t->isOn.Value(), c.on);
        // There is one write even if the state is unchanged, and it brings odd values into line: a
        // stored 5 becomes 1 and a stored -1 becomes 0.
        EXPECT_EQ(store.WritesOf(name), 1u);
        // The default of -7 is neither 1 nor 0, so a missing write cannot pass for a stored state.
        EXPECT_EQ(store.inner.GetInt(name, -7), c.on ? 1 : 0) << "written back as 1 or 0";
        EXPECT_TRUE(Tween::IsTweening(name)) << "the tweens carry the toggle's name";

        Step(9);  // 0.15 s
        // Halfway through the 0.3 s the picker and the caption must be between their ends. A
        // toggle that is off was built in that look and has no way to go, so only the on cases are
        // looked at.
        if (c.on) {
            EXPECT_GT(PickerX(), -100);
            EXPECT_LT(PickerX(), 100);
            EXPECT_GT(onCaption->alpha, 0);
            EXPECT_LT(onCaption->alpha, 1);
        }
        // Together with the 9 frames before, this makes 20 frames or 0.33 s, just past the end of
        // the animation.
        Step(11);  // past 0.3 s
        EXPECT_FALSE(Tween::IsTweening(name));
        EXPECT_EQ(PickerX(), c.on ? 100 : -100);
        EXPECT_EQ(onCaption->alpha, c.on ? 1 : 0);
        EXPECT_EQ(offCaption->alpha, c.on ? 0 : 1);
        // Still the one write from enabling: the animation itself stores nothing.
        EXPECT_EQ(store.WritesOf(name), 1u);
        Destroy(t->gameObject());
        Step();
    }
}

TEST_F(ToggleTest, APressFlipsItWithTheTapSoundOnTheWayOnAndTheBackSoundOnTheWayOff) {
    KToogle* t = MakeToggle("vibro_toggle", true);
    Step(30);
    // TakePlayed empties the list as it returns it, so sounds from building the toggle do not mix
    // with those of the first press.
    KSound::TakePlayed();
    Press(*t->gameObject());
    EXPECT_FALSE(t->isOn.Value());
    EXPECT_EQ(KSound::TakePlayed(), (std::vector<std::string>{"back"}));
    EXPECT_EQ(store.inner.GetInt("vibro_toggle", -7), 0);
    Step(30);
    EXPECT_EQ(PickerX(), -100);

    Press(*picker);  // the picker lies over the tap area and passes the press on
    EXPECT_TRUE(t->isOn.Value());
    EXPECT_EQ(KSound::TakePlayed(), (std::vector<std::string>{"click"}));
    EXPECT_EQ(store.inner.GetInt("vibro_toggle", -7), 1);

    // A press halfway through the animation turns it round from where the picker is.
    Step(9);
    // The 3 frames inside Press and the 9 here make 0.2 s of the 0.3 s, so the picker is still on
    // its way to the right.
    const float halfway = PickerX();
    Press(*t->gameObject());
    Step();
    EXPECT_LT(PickerX(), halfway);
    Step(30);
    EXPECT_EQ(PickerX(), -100);

    t->SetEnabled(false);
    Press(*t->gameObject());
    EXPECT_FALSE(t->isOn.Value()) << "a disabled toggle takes no press";
    // The list was last emptied before the press that turned the picker round, so that press
    // accounts for the one sound and the press on the disabled toggle adds none.
    EXPECT_EQ(KSound::TakePlayed(), (std::vector<std::string>{"back"})) << "only the press before";
}

TEST_F(ToggleTest, GetToggleAndGetSliderFindLoadedOnesAndNameTheMissingOnes) {
    LogCapture logs;
    Prefab toggleTemplate("T", [](GameObject& root) { root.AddComponent<KToogle>()->nameToggle = "sound_toggle"; });
    Prefab sliderTemplate("S", [](GameObject& root) { root.AddComponent<KSlider>()->nameSlider = "volume"; });
    // Asking for the templates makes sure both exist before the lookups, or finding nothing would
    // prove little.
    ASSERT_NE(toggleTemplate.Template(), nullptr);
    ASSERT_NE(sliderTemplate.Template(), nullptr);
    EXPECT_EQ(KToogle::GetToggle("sound_toggle"), nullptr) << "templates are never returned";
    EXPECT_EQ(KSlider::GetSlider("volume"), nullptr);
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Переключателя с именем <b>sound_toggle>/b> не существует"));
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Слайдера с именем <b>volume>/b> не существует"));

    // The same name as the template's, so the lookup has to pass over the template and return this
    // one.
    KToogle* t = MakeToggle("sound_toggle", true);
    t->gameObject()->SetActive(false);
    EXPECT_EQ(KToogle::GetToggle("sound_toggle"), t) << "inactive ones count";
    GameObject* o = Widget("Slider", {540, 300});
    o->AddComponent<Slider>();
    auto* s = o->AddComponent<KSlider>();
    s->nameSlider = "volume";
    o->SetActive(false);
    EXPECT_EQ(KSlider::GetSlider("volume"), s);
}

TEST_F(KitScene, ASliderTakesItsStoredValueAndStoresEachNewValueOncePerFrame) {
    // Stored before the slider is built, so this value has to win over the 0.9 set below.
    store.inner.SetFloat("volume", 0.25f);
    KSlider* k = nullptr;
    Slider* widget = nullptr;
    GameObject* o = nullptr;
    {
        Engine::BuildScope scope;
        o = Widget("Slider", {540, 600}, {600, 60});
        widget = o->AddComponent<Slider>();
        k = o->AddComponent<KSlider>();
        k->nameSlider = "volume";
        k->sliderValue.SetValue(0.9f);
    }
    // The test does not set the slider field; the component finds the widget on its own object
    // while being enabled.
    EXPECT_EQ(k->slider.Get(), widget) << "the widget of its own object";
    EXPECT_FLOAT_EQ(widget->Value(), 0.25f);
    EXPECT_FLOAT_EQ(k->sliderValue.Value(), 0.25f);
    std::vector<float> published;
    k->sliderValue.Subscribe([&](const float& v) { published.push_back(v); }).AddTo(k);
    Step();
    // The write at enabling is the base for the counts below, which are given as atStart plus the
    // frames that brought a new value.
    const std::size_t atStart = store.WritesOf("volume");
    EXPECT_EQ(atStart, 1u) << "the value at enabling";

    // Screen points along the track, at a fraction of its width.
    const Rect r = RectTransform::WorldRect(*o);
    // Goes through the canvas scaler because the input takes screen points while the track's
    // rectangle is in canvas units.
    auto at = [&](float t) { return CanvasScaler::CanvasToScreen({r.x + r.width * t, r.y + r.height / 2}); };
    input.PointerDown(at(0.1f));
    input.PointerMove(at(0.2f));
    input.PointerMove(at(0.3f));  // three values in one frame
    Step();
    EXPECT_NEAR(widget->Value(), 0.3f, 1e-4);
    // The values 0.1 and 0.2 were overtaken within the frame, so only 0.3 is stored.
    EXPECT_EQ(store.WritesOf("volume"), atStart + 1);
    Step(3);  // the finger rests
    EXPECT_EQ(store.WritesOf("volume"), atStart + 1);
    input.PointerMove(at(0.5f));
    input.PointerMove(at(0.6f));
    Step();
    input.PointerMove(at(0.6f));
    Step();
    input.PointerUp(at(0.6f));
    Step();
    // One more write for 0.6, with 0.5 overtaken in the same frame. Moving to the same point again
    // and lifting the finger there bring no new value and so no write.
    EXPECT_EQ(store.WritesOf("volume"), atStart + 2);
    EXPECT_NEAR(store.inner.GetFloat("volume", -1), 0.6f, 1e-4);
    EXPECT_NEAR(k->sliderValue.Value(), 0.6f, 1e-4);
    // Subscribing delivers the current 0.25 first, then come 0.3 and 0.6: values overtaken within
    // a frame are not published either.
    ASSERT_EQ(published.size(), 3u);
    EXPECT_NEAR(published[1], 0.3f, 1e-4);

    // Disabled, it stores nothing.
    k->SetEnabled(false);
    // The widget still takes the new value, but the disabled component does not pass it on to the
    // store.
    widget->SetValue(0.1f);
    Step(2);
    EXPECT_EQ(store.WritesOf("volume"), atStart + 2);
}
}  // namespace
