/*
 * Drives the button, toggle, slider and input field with simulated pointer and text input, then
 * checks their state, their visuals and the callbacks they raise. Two fixtures build a button and
 * an input field with recording listeners, while the toggle and slider tests build their own
 * objects. Input is queued first and takes effect when frames are stepped, so a check on its
 * result has to follow a step or a helper that steps. Values set directly from code are checked
 * straight away in several places, with no frame between.
 */
#include "UiTestSupport.h"
#include "platform/engine/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {
using Widgets = UiTest;

// One 200 by 100 button at the canvas origin, with every fired click counted in `clicks`. The
// tests tap (100, 50), its centre.
class ButtonTest : public UiTest {
protected:
    ButtonTest() {
        canvas = NewCanvas();
        image = ImageBox(canvas, "button", {0, 0}, {200, 100});
        // Red starts at a half so that the image's own colour and the tint can be told apart in
        // the drawn result: with a white image the two would look the same.
        image->color = {0.5f, 1, 1, 1};
        button = image->gameObject()->AddComponent<Button>();
        button->colors.normalColor = {1, 1, 1, 1};
        button->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
        button->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
        button->colors.disabledColor = {0.2f, 0.2f, 0.2f, 0.5f};
        // Two frames at 60 per second, short enough for a test to look at the midpoint and the end
        // of a fade.
        button->colors.fadeDuration = 2.0f / 60;
        button->onClick.AddListener([this] { ++clicks; }).Detach();
        Step();
    }
    // Reads the colour that reaches the draw output, after tinting, where `image->color` and
    // `image->tintColor` are the two inputs to it.
    Color Drawn() { return ImageAt(Draw(), 0).color; }

    GameObject* canvas;
    Image* image;
    Button* button;
    int clicks = 0;
};

TEST_F(ButtonTest, TintFollowsTheStateAndFadesOnUnscaledTime) {
    EXPECT_EQ(Drawn(), (Color{0.5f, 1, 1, 1}));
    engine.SetTimeScale(0);  // a paused game: the tint still fades
    input.PointerMove(S({100, 50}));
    // This frame delivers the move and switches the state. The fade then shows over the next two:
    // red goes from 1 to 0.95 to 0.9, and 0.5 * 0.9 gives the drawn 0.45.
    Step();
    EXPECT_EQ(button->CurrentState(), SelectionState::Highlighted);
    Step();
    EXPECT_NEAR(image->tintColor.r, 0.95f, 1e-4) << "halfway after one of two frames";
    Step();
    EXPECT_NEAR(image->tintColor.r, 0.9f, 1e-4);
    EXPECT_NEAR(Drawn().r, 0.45f, 1e-4) << "the tint multiplies the image's own colour";
    EXPECT_EQ(image->color, (Color{0.5f, 1, 1, 1})) << "and leaves it alone";

    input.PointerDown(S({100, 50}));
    // One frame to take the press and two for the fade, the same count as after the release and
    // the disabling below.
    Step(3);
    EXPECT_EQ(button->CurrentState(), SelectionState::Pressed);
    EXPECT_NEAR(image->tintColor.r, 0.5f, 1e-4);
    input.PointerUp(S({100, 50}));
    Step(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentState(), SelectionState::Normal) << "the lifted finger leaves the button";
    EXPECT_NEAR(image->tintColor.r, 1, 1e-4);

    button->interactable = false;
    Step(3);
    EXPECT_EQ(image->tintColor, (Color{0.2f, 0.2f, 0.2f, 0.5f}));
    EXPECT_NEAR(Drawn().a, 0.5f, 1e-4);
}

// Three separate switches can block a click: the button's own flag, a group above it and the
// component's enabled state. Each is restored before the next is tried, so a missing click has a
// single cause.
TEST_F(ButtonTest, ClicksOnlyWhileInteractableAndEnabled) {
    Tap({100, 50});
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap({100, 50});
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap({100, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->CurrentState(), SelectionState::Disabled) << "a non-interactable group disables its widgets";
    group->interactable = true;
    button->SetEnabled(false);
    Tap({100, 50});
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(true);
    Tap({100, 50});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ACopyTintsItsOwnGraphicAndHasNoListeners) {
    GameObject* label = RectTransform::Create("label", image->gameObject());
    auto* text = label->AddComponent<Text>();
    // Targets the child's text instead of the button's own image, so the copy has to point at its
    // own child. A reference still aimed at the original's label would fail the check below.
    button->targetGraphic = text;
    GameObject* copy = Instantiate(*image->gameObject(), canvas);
    // Moves the copy to x 500 to 700, clear of the original, so the tap at 600 reaches one button
    // and `clicks` stays 0.
    copy->rect.anchoredPosition = {500, 0};
    Step();
    auto* copied = copy->GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->TargetGraphic(), copy->Child(0)->GetComponent<Text>());
    EXPECT_EQ(copied->onClick.ListenerCount(), 0u);
    int copyClicks = 0;
    copied->onClick.AddListener([&] { ++copyClicks; }).Detach();
    Tap({600, 50});
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, AClickListenerEndsItselfInItsOwnCallAndTheOthersStillHearThatClick) {
    int once = 0, after = 0;
    // Declared before the listener because the lambda captures it by reference, and it gets its
    // value when AddListener returns, before any click can run the lambda.
    Subscription self;
    self = button->onClick.AddListener([&] {
        ++once;
        self.Dispose();
    });
    Subscription later = button->onClick.AddListener([&] { ++after; });
    Tap({100, 50});
    Tap({100, 50});
    EXPECT_EQ(once, 1);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(clicks, 2);
    // Three listeners were registered, counting the fixture's own. The first one removed itself,
    // which leaves two.
    EXPECT_EQ(button->onClick.ListenerCount(), 2u);
    later.Dispose();  // ending the handle is how a listener goes
    Tap({100, 50});
    EXPECT_EQ(after, 2);
    EXPECT_EQ(clicks, 3);
}

TEST_F(Widgets, ToggleFlipsOnClickAndShowsItsCheckmark) {
    GameObject* canvas = NewCanvas();
    Image* box = ImageBox(canvas, "box", {0, 0}, {100, 100});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    Image* check = ImageBox(box->gameObject(), "check", {10, 10}, {80, 80});
    // The checkmark covers the middle of the box, where the taps land, so it must let them through
    // to the toggle.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); }).Detach();
    Step();
    EXPECT_FALSE(check->enabled());
    Tap({50, 50});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->enabled());
    Tap({50, 50});
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOn(false);  // unchanged: nobody is told
    // Silent for listeners, yet the checkmark still follows the value. The recorded changes
    // therefore hold just the two taps.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check->enabled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    toggle->interactable = false;
    Tap({50, 50});
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(Widgets, SliderTakesItsValueFromPressAndDragAndMovesFillAndHandle) {
    GameObject* canvas = NewCanvas();
    GameObject* root = ImageBox(canvas, "slider", {100, 100}, {420, 40})->gameObject();
    auto* slider = root->AddComponent<Slider>();
    GameObject* area = Box(root, "fill area", {0, 0}, {0, 0});
    // Insets of 10 on the left and right take the 420 wide slider down to 400.
    RectTransform::Stretch(*area, {10, 10, 0, 0});  // the track: 400 units from x = 110
    GameObject* fill = RectTransform::Create("fill", area);
    fill->AddComponent<Image>()->raycastTarget = false;
    RectTransform::Stretch(*fill);
    GameObject* handleArea = RectTransform::Create("handle area", root);
    RectTransform::Stretch(*handleArea, {10, 10, 0, 0});
    GameObject* handle = RectTransform::Create("handle", handleArea);
    handle->rect.sizeDelta = {20, 0};
    slider->fillRect = fill;
    slider->handleRect = handle;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); }).Detach();
    Step();

    // (210 - 110) / 400 = 0.25.
    input.PointerDown(S({210, 120}));  // a quarter along the track
    Step();
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4);
    input.PointerMove(S({212, 120}));  // tiny moves count: no drag threshold on a slider
    // The moves give 102 / 400 = 0.255, 320 / 400 = 0.8 and, past the end, a value clamped to 1.
    // With the press that makes four changes; the release at the same spot adds none.
    input.PointerMove(S({430, 120}), 0, 1);
    input.PointerMove(S({900, 120}), 0, 2);  // past the end
    input.PointerUp(S({900, 120}), 0, 3);
    Step(4);
    EXPECT_EQ(slider->Value(), 1);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_NEAR(changes[1], 0.255f, 1e-4);
    EXPECT_NEAR(changes[2], 0.8f, 1e-4);
    EXPECT_EQ(changes.back(), 1);

    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // Rounds to 3, which is 0.3 of the range 0 to 10, so the fill is 0.3 * 400 = 120 wide and the
    // handle's centre sits 120 from the track's start.
    slider->SetValue(3.4f);
    EXPECT_EQ(slider->Value(), 3);
    Step();
    EXPECT_FLOAT_EQ(fill->rect.anchorMax.x, 0.3f);
    EXPECT_NEAR(RectTransform::WorldRect(*fill).width, 120, 1e-3);
    EXPECT_NEAR(RectTransform::WorldRect(*handle).Center().x, 110 + 120, 1e-3);
    // Clamped to the maximum of 10 without telling listeners, so the last recorded change is still
    // 3.
    slider->SetValueWithoutNotify(25);
    EXPECT_EQ(slider->Value(), 10);
    EXPECT_EQ(changes.back(), 3);
}

class InputFieldTest : public UiTest {
protected:
    InputFieldTest() {
        canvas = NewCanvas();
        GameObject* root = ImageBox(canvas, "field", {0, 0}, {400, 80})->gameObject();
        field = root->AddComponent<InputField>();
        text = RectTransform::Create("text", root)->AddComponent<Text>();
        hint = RectTransform::Create("placeholder", root)->AddComponent<Text>();
        hint->text = "Ваш отзыв";
        field->textComponent = text;
        field->placeholder = hint;
        // Gives the tests something to press outside the field, which spans x 0 to 400.
        ImageBox(canvas, "elsewhere", {500, 0}, {100, 100});
        field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); }).Detach();
        field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); }).Detach();
        Step();
    }
    // Sends the whole string as one text event and runs a frame. A field that accepts it reports
    // one change per call, however many characters it holds.
    void Type(const std::string& s) {
        input.Push({InputEventType::Text, 0, {}, s, 0, 0});
        Step();
    }

    GameObject* canvas;
    InputField* field;
    Text* text;
    Text* hint;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingNeedsTheFocusAndBackspaceDeletesWholeCharacters) {
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    EXPECT_TRUE(hint->enabled());
    Tap({200, 40});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_FALSE(hint->enabled());
    Type("Привет");
    // Each Cyrillic letter takes two bytes in UTF-8, so removing a single byte would leave a
    // broken character behind.
    Type("\b");
    Type("!");
    EXPECT_EQ(field->GetText(), "Приве!");
    // The caret mark is added to the displayed text alone: GetText and the reported changes stay
    // without it, and it goes when the focus does.
    EXPECT_EQ(text->text, "Приве!|") << "the focused field shows where typing goes";
    EXPECT_FALSE(text->richText);
    EXPECT_EQ(changes, (std::vector<std::string>{"Привет", "Приве", "Приве!"}));

    Tap({550, 50});  // a press elsewhere ends the edit
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Приве!"}));
    EXPECT_EQ(text->text, "Приве!");
    Type("x");
    EXPECT_EQ(field->GetText(), "Приве!");
}

TEST_F(InputFieldTest, LimitCountsCharactersAndEnterEndsTheEdit) {
    field->characterLimit = 4;
    Tap({200, 40});
    Type("абв\x01");  // control characters are dropped
    // Three characters are already in, so one of these four fits.
    Type("гдеж");
    EXPECT_EQ(field->GetText(), "абвг");
    // One event handled character by character: two deletions leave "аб", "ok" fills the limit of
    // 4 again, and the newline ends the edit without being stored.
    Type("\b\bok\n");
    EXPECT_EQ(field->GetText(), "абok");
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"абok"}));
    // Text set from code is cut to the limit as well, here to its first four letters.
    field->SetText("слишком длинно");
    EXPECT_EQ(field->GetText(), "слиш");
    field->SetText("");
    EXPECT_TRUE(hint->enabled());

    // Taking the field away while it has the focus ends the edit too.
    Tap({200, 40});
    // The edit ends inside this call, with no frame stepped: `ends` gains its second entry after
    // the one from Enter, and the event system no longer holds the field as focused.
    field->gameObject()->SetActive(false);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(UiSystem::Get().Events().Focused(), nullptr);
}
}  // namespace
