/*
 * Taps kit buttons and preference switches through scripted pointer input and checks what they
 * publish, play, show and store. The base fixture listens to the static click event and gathers
 * each published pair; its tap helper sends a press and release to an object's centre and steps
 * the engine, and the tests then drain and compare the whole list. Some component fields are read
 * only at enabling, so tests that set them switch the object off and on before tapping. The lookup
 * tests rely on the order in which buttons are cached and placed in the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/host/Host.h"
#include "platform/store/memory/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "services/KPreferences.h"
#include "services/KSound.h"
#include "uikit/KButton.h"
#include "uikit/KButtonSwitch.h"

namespace {
constexpr double kDt = 1.0 / 60;
using Clicks = std::vector<KButton::Click>;

// One engine run with a canvas, scripted pointer input and the build's sound clips on the
// silent backend.
class UiKitTest : public ::testing::Test {
protected:
    // The body runs after all the members below are constructed, so the store, the engine and the
    // input it hands over exist by then. The click subscription is detached and so lasts without a
    // handle being kept here.
    UiKitTest() {
        Host::Get().store = &store;
        engine.SetEventSource(&input);
        canvas = RectTransform::Create("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        KButton::onClick().Subscribe([this](const KButton::Click& c) { clicks.push_back(c); }).Detach();
    }

    // A UI object with an image, at a point of the reference canvas.
    GameObject* Widget(const std::string& name, Vector2 at, GameObject* parent = nullptr) {
        // Without a parent the widget goes on the current canvas, so tests that load a scene have
        // to renew that pointer first.
        GameObject* o = RectTransform::Create(name, parent ? parent : canvas);
        RectTransform::Place(*o, {0, 0}, {0.5f, 0.5f}, at, {200, 120});
        o->AddComponent<Image>();
        return o;
    }
    // The action and id are filled in after the component has been added. That is enough, since a
    // tap reads them at the moment it publishes; fields read at enabling need the object toggled
    // as well.
    KButton* MakeButton(const std::string& action, int32_t id, Vector2 at, bool withButton = true) {
        GameObject* o = Widget(action, at);
        if (withButton) o->AddComponent<Button>();
        auto* k = o->AddComponent<KButton>();
        k->actionName = action;
        k->id = id;
        return k;
    }
    // Sends one complete tap to the object's centre, whether or not the object can react, so a
    // test can also tap inactive or disabled ones. The press is handled in one frame and the
    // release in the next, which is why two steps follow the input.
    void Tap(const GameObject& o) {
        engine.Step(kDt);  // lay out what was just made
        const Vector2 p = CanvasScaler::CanvasToScreen(RectTransform::WorldRect(o).Center());
        input.PointerDown(p);
        input.PointerUp(p, 0, 1);
        engine.Step(kDt);
        engine.Step(kDt);
    }
    // Leaves the list empty, so each call shows just the clicks since the one before and a second,
    // unwanted publication cannot hide.
    Clicks Take() { return std::exchange(clicks, {}); }

    // Declared before the engine, so it is constructed earlier and destroyed later than the engine
    // that runs on it.
    MemoryStore store;
    Engine engine{EngineOptions{1}};
    ScriptedEventSource input;
    GameObject* canvas = nullptr;
    Clicks clicks;
};

TEST_F(UiKitTest, ATapPublishesTheButtonsActionAndPlaysItsSound) {
    struct Case {
        std::string soundName;
        const char* played;  // null: no sound
    };
    // An empty sound name falls back to "click", a dash silences the button, and other names are
    // the clip itself.
    const std::vector<Case> cases = {{"", "click"}, {"-", nullptr}, {"back", "back"}};
    float x = 150;
    for (const Case& c : cases) {
        KButton* k = MakeButton("play", 3, {x, 300});
        // The widgets are 200 wide, so centres at 150, 400 and 650 leave 50 units between
        // neighbours and each tap meets one button.
        x += 250;
        k->soundName = c.soundName;
        // The first case leaves "click" sounding. Without this reset the silent second case could
        // find it still playing and fail.
        KSound::StopAllSounds();
        KSound::Stop("click", KSound::Entries::All);
        Tap(*k->gameObject());
        EXPECT_EQ(Take(), (Clicks{{"play", 3}})) << "sound '" << c.soundName << "'";
        // Both clips are checked in every case, so "back" has to replace the default sound and not
        // join it.
        for (const char* clip : {"click", "back"})
            EXPECT_EQ(KSound::IsPlaying(clip), c.played && std::string(c.played) == clip)
                << "sound '" << c.soundName << "', clip " << clip;
    }
    // The dash is handled before any clip lookup: no audio source came to exist under that name.
    EXPECT_EQ(KSound::FindKAudioSource("-"), nullptr);

    // The pair is read at the tap; a tap beside the button publishes nothing.
    KButton* k = MakeButton("info", 0, {540, 1000});
    k->actionName = "info_close";
    k->id = 9;
    Tap(*k->gameObject());
    EXPECT_EQ(Take(), (Clicks{{"info_close", 9}}));
    input.PointerDown({5, 5});
    input.PointerUp({5, 5}, 0, 1);
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_TRUE(Take().empty());
}

TEST_F(UiKitTest, OnlyEnabledInteractableButtonsPublish) {
    KButton* k = MakeButton("restart", 0, {540, 960});
    // The tap helper still finds the place of an inactive object, so the pointer really lands
    // where the button would be.
    k->gameObject()->SetActive(false);
    Tap(*k->gameObject());
    EXPECT_TRUE(Take().empty());
    k->gameObject()->SetActive(true);
    Tap(*k->gameObject());
    EXPECT_EQ(Take(), (Clicks{{"restart", 0}})) << "enabled again: one tap, one pair";
    k->SetEnabled(false);
    Tap(*k->gameObject());
    EXPECT_TRUE(Take().empty());
    k->SetEnabled(true);

    // Here the KButton itself is enabled; it is the Button widget beside it that turns the tap
    // down, and then neither a pair nor a sound may come.
    k->gameObject()->GetComponent<Button>()->interactable = false;
    Tap(*k->gameObject());
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(KSound::IsPlaying("click"));

    // An image-only button under an alpha group: a group that is not interactable switches
    // widgets off, and there is none here, so the image still takes its taps; a group
    // that does not block lets the pointer through the image.
    GameObject* group = RectTransform::Create("Group", canvas);
    // The group fills the canvas, so the position given to the child means the same point as it
    // would directly on the canvas.
    RectTransform::Stretch(*group);
    auto* alpha = group->AddComponent<CanvasGroup>();
    GameObject* o = Widget("share", {540, 400}, group);
    auto* share = o->AddComponent<KButton>();
    share->actionName = "share";
    Tap(*o);
    EXPECT_EQ(Take(), (Clicks{{"share", 0}}));
    alpha->interactable = false;
    Tap(*o);
    EXPECT_EQ(Take(), (Clicks{{"share", 0}}));
    // Put back first, so that the missing click below can come only from the group not blocking
    // raycasts.
    alpha->interactable = true;
    alpha->blocksRaycasts = false;
    Tap(*o);
    EXPECT_TRUE(Take().empty());
}

// With an image assigned, the KButton listens to that image and no longer to the Button widget on
// its own object.
TEST_F(UiKitTest, AnEditorSetImageTakesTheTapsInsteadOfTheButton) {
    KButton* k = MakeButton("gift_screen_open", 0, {540, 960});
    GameObject* picture = Widget("picture", {540, 600});
    k->image = picture->GetComponent<Image>();
    k->gameObject()->SetActive(false);  // the image is read when the button is enabled
    k->gameObject()->SetActive(true);
    int buttonClicks = 0;
    // Counts the widget's own clicks. A count of one shows that the tap arrived, so the empty list
    // means the KButton ignored it and not that the pointer missed.
    k->gameObject()->GetComponent<Button>()->onClick.AddListener([&] { ++buttonClicks; }).Detach();

    Tap(*k->gameObject());
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_TRUE(Take().empty()) << "the button widget's own clicks are not listened to";
    Tap(*picture);
    EXPECT_EQ(Take(), (Clicks{{"gift_screen_open", 0}}));

    // The usual case: the image on the button's own object; one tap, one pair.
    KButton* same = MakeButton("more", 0, {540, 300});
    same->image = same->gameObject()->GetComponent<Image>();
    same->gameObject()->SetActive(false);
    same->gameObject()->SetActive(true);
    Tap(*same->gameObject());
    EXPECT_EQ(Take(), (Clicks{{"more", 0}}));
    // A button widget beside it that is not interactable keeps its look but has no say.
    Button* widget = same->gameObject()->GetComponent<Button>();
    widget->interactable = false;
    Tap(*same->gameObject());
    EXPECT_EQ(Take(), (Clicks{{"more", 0}})) << "the image takes the taps";
    EXPECT_EQ(widget->CurrentState(), SelectionState::Disabled) << "the widget keeps its disabled tint";
    // The first button must still be bound to its picture after a second one was set up with
    // another image.
    Tap(*picture);
    EXPECT_EQ(Take(), (Clicks{{"gift_screen_open", 0}}));
}

// A lookup first tries the cache by name and id. Failing that it searches the loaded scene by name
// alone, in scene order and including inactive objects, and logs an error if nothing turns up.
TEST_F(UiKitTest, GetButtonFindsLoadedButtonsAndKeepsItsCache) {
    LogCapture logs;
    Prefab prefab("Template", [](GameObject& root) { root.AddComponent<KButton>()->actionName = "no_thanks"; });
    ASSERT_NE(prefab.Template(), nullptr);
    EXPECT_EQ(KButton::GetButton("no_thanks", 0), nullptr) << "a template is never returned";
    EXPECT_TRUE(logs.Contains(LogLevel::Error, "Кнопки с действием <b>no_thanks>/b> не существует"));

    KButton* hidden = MakeButton("reward_ads_screen_open", 4, {100, 100});
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(KButton::GetButton("reward_ads_screen_open", 0), hidden) << "inactive, and any id";

    // A cached button wins over one that comes first in the scene...
    KButton* cached = MakeButton("no_thanks", 0, {300, 100});
    // This lookup is what puts the button into the cache; the steps below depend on it having
    // happened before the second button exists.
    EXPECT_EQ(KButton::GetButton("no_thanks", 0), cached);
    KButton* first = MakeButton("no_thanks", 0, {500, 100});
    // Both moves are needed to lead the scene order: the button within its canvas, then the canvas
    // among the scene's roots.
    first->gameObject()->SetAsFirstSibling();
    canvas->SetAsFirstSibling();
    EXPECT_EQ(KButton::GetButton("no_thanks", 0), cached);
    EXPECT_EQ(KButton::GetButton("no_thanks", 1), first) << "no cached match for that id: a fresh search";
    // The fresh search just returned the other button, whose id is 0 too, yet the earlier cache
    // entry goes on answering for id 0.
    EXPECT_EQ(KButton::GetButton("no_thanks", 0), cached);
    // ...until it is destroyed: then the scene is searched afresh.
    Destroy(cached->gameObject());
    // Destroy is deferred, so the button is gone only once a step has run.
    engine.Step(kDt);
    EXPECT_EQ(KButton::GetButton("no_thanks", 0), first);
    // The gone entry still comes first for its name and id, so later lookups search
    // afresh too and find a button of another id that now leads the scene.
    KButton* otherId = MakeButton("no_thanks", 7, {700, 100});
    otherId->gameObject()->SetAsFirstSibling();
    EXPECT_EQ(KButton::GetButton("no_thanks", 0), otherId);
    EXPECT_EQ(KButton::GetButton("no_thanks", 7), otherId);

    // The missing name at the start has already logged an error, so the check is for exactly one
    // more than now.
    const std::size_t errors = logs.Count(LogLevel::Error);
    EXPECT_EQ(KButton::GetButton("nothing", 0), nullptr);
    EXPECT_EQ(logs.Count(LogLevel::Error), errors + 1);
}

TEST_F(UiKitTest, GetButtonAfterASceneChangeFindsTheNewScenesButton) {
    // The builder replaces the canvas pointer because MakeButton parents to it, and the old canvas
    // goes away with the scene being left.
    engine.RegisterScene("Game", [this] {
        canvas = RectTransform::Create("Canvas", nullptr);
        canvas->AddComponent<Canvas>();
        MakeButton("no_thanks", 0, {540, 960});
    });
    engine.LoadScene("Game");
    // Fills the cache from the first load. The Ref turns empty when its button is destroyed, which
    // a raw pointer could not show.
    Ref<KButton> before = KButton::GetButton("no_thanks", 0);
    ASSERT_TRUE(before);
    // Loading the same scene again rebuilds it, so the cached entry is dead while a new button
    // with the same name and id exists.
    engine.LoadScene("Game");
    EXPECT_FALSE(before);
    KButton* after = KButton::GetButton("no_thanks", 0);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->gameObject()->GetScene(), engine.ActiveScene());
}

class SwitchTest : public UiKitTest {
protected:
    // The sprite count decides how the state shows. With two, the picture changes, sprite 0 for
    // off and sprite 1 for on; with one or none, the image is tinted, white for on and half grey
    // for off.
    KButtonSwitch* MakeSwitch(ButtonType type, int sprites) {
        GameObject* o = Widget("switch", {540, 960});
        o->AddComponent<Button>();
        auto* s = o->AddComponent<KButtonSwitch>();
        s->type = type;
        for (int i = 0; i < sprites; ++i)
            s->spriteList.push_back(std::make_shared<Sprite>("s" + std::to_string(i), 4, 4));
        o->SetActive(false);  // the fields above take effect at enabling
        o->SetActive(true);
        return s;
    }
    static Image& ImageOf(KButtonSwitch* s) { return *s->gameObject()->GetComponent<Image>(); }
};

TEST_F(SwitchTest, ATapFlipsThePreferenceAndThePictureFollows) {
    // Set before the switch is made, so the starting picture is known to be the one for off.
    KPreferences::vibrationEnabled().SetValue(false);
    KButtonSwitch* s = MakeSwitch(ButtonType::vibro, 2);
    EXPECT_EQ(ImageOf(s).sprite, s->spriteList[0]) << "right before the first tap";
    Tap(*s->gameObject());
    EXPECT_TRUE(KPreferences::vibrationEnabled().Value());
    EXPECT_EQ(ImageOf(s).sprite, s->spriteList[1]);
    EXPECT_TRUE(KSound::IsPlaying("click"));
    // The default of -1 separates a key that was never written from a stored 0, so 1 proves the
    // tap reached the store.
    EXPECT_EQ(store.GetInt(KPreferences::kVibrationEnabledKey, -1), 1);

    // An icon image set in the editor gets the picture instead.
    GameObject* icon = Widget("icon", {0, 0}, s->gameObject());
    // Needs no toggling: the icon is looked at when the next change arrives. That change comes
    // from the preference directly, showing that the picture follows the value and not the tap.
    s->iconImage = icon->GetComponent<Image>();
    KPreferences::vibrationEnabled().SetValue(false);
    EXPECT_EQ(icon->GetComponent<Image>()->sprite, s->spriteList[0]);
    EXPECT_EQ(ImageOf(s).sprite, s->spriteList[1]) << "the button's own image is left as it was";
}

// The preference is not set first; the test counts on music being on in an empty store, hence the
// white start.
TEST_F(SwitchTest, WithOneSpriteTheImageIsTinted) {
    KButtonSwitch* s = MakeSwitch(ButtonType::music, 1);
    EXPECT_EQ(ImageOf(s).color, Color(1, 1, 1, 1));
    Tap(*s->gameObject());
    EXPECT_FALSE(KPreferences::musicEnabled().Value());
    EXPECT_EQ(ImageOf(s).color, Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(SwitchTest, TheSoundSwitchChangesBeforeItsClickAndDisabledSwitchesDoNothing) {
    KButtonSwitch* s = MakeSwitch(ButtonType::sound, 0);
    std::vector<bool> clickMadeAtChange;
    // Subscribing reports the current value at once, so the list gets one entry here and a second
    // at the tap. Both are false because no click source exists yet when the value changes, which
    // lets the click start out muted.
    KPreferences::soundEnabled()
        .Subscribe([&](const bool&) { clickMadeAtChange.push_back(KSound::FindKAudioSource("click") != nullptr); })
        .AddTo(canvas->GetComponent<Canvas>());
    Tap(*s->gameObject());
    EXPECT_FALSE(KPreferences::soundEnabled().Value());
    EXPECT_EQ(clickMadeAtChange, (std::vector<bool>{false, false}));
    ASSERT_NE(KSound::FindKAudioSource("click"), nullptr);
    EXPECT_TRUE(KSound::FindKAudioSource("click")->Source()->Mute()) << "its click is already silent";

    s->SetEnabled(false);
    Tap(*s->gameObject());
    EXPECT_FALSE(KPreferences::soundEnabled().Value());
    // A change from outside reaches the preference, but the disabled switch keeps the grey it had.
    KPreferences::soundEnabled().SetValue(true);
    EXPECT_EQ(ImageOf(s).color, Color(0.5f, 0.5f, 0.5f, 1)) << "no longer following";

    // A type with no preference behind it. The disabled switch lies at the same point, so the tap
    // must leave all three preferences on whichever of the two it meets.
    KButtonSwitch* odd = MakeSwitch(static_cast<ButtonType>(7), 0);
    Tap(*odd->gameObject());
    EXPECT_TRUE(KPreferences::soundEnabled().Value());
    EXPECT_TRUE(KPreferences::vibrationEnabled().Value());
    EXPECT_TRUE(KPreferences::musicEnabled().Value());
}
}  // namespace
