/*
 * Drives the start menu: Awake turns the names on the click stream into Btn handlers, and Update
 * answers the back key. Screen changes pass through ChangeScreen, which locks both groups, moves
 * or fades them by mode and leaves a timer to switch the old one off and unlock both. That lock is
 * shared state: Update reads interactable before it lets the back key start a change. The link
 * helpers return an empty string on failure, and their buttons then open nothing. Information
 * panels are tracked by name alone, so making, counting and closing them must agree on kInfoName.
 */
#include "screens/StartScreen.h"

#include <functional>

#include "ads/MarletController.h"
#include "gameflow/AccountBase.h"
#include "gameflow/Rx.h"
#include "gameflow/Setting.h"
#include "platform/device/Device.h"
#include "platform/device/LinkPolicy.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "screens/LoadScreen.h"
#include "services/KLab.h"
#include "services/KSound.h"
#include "uikit/KButton.h"
#include "uikit/KTimeStop.h"

namespace {
// A screen's place across the canvas: on a UI object, its anchored x (the layout derives
// the local position from it); on any other, its local x.
void SetX(GameObject* o, float x) {
    if (o->isRect)
        o->rect.anchoredPosition = {x, 0};
    else
        o->transform.localPosition = {x, 0, 0};
}
void Slide(GameObject* o, float x, float duration) {
    if (o->isRect)
        Tween::AnchoredPositionX(o, x, duration);
    else
        Tween::LocalPosition(o, {x, 0, 0}, duration);
}
}  // namespace

StartScreen* StartScreen::Inst() { return FindInstance<StartScreen, InstLookup::AllLoaded>(); }

void StartScreen::Awake() {
    Ref<StartScreen> self(this);
    KButton::onClick()
        .Subscribe([self](const KButton::Click& c) {
            if (!self) return;
            const std::string& name = c.first;
            if (name == kPlayAction)
                self->BtnPlay();
            else if (name == kBackPlayAction)
                self->BtnBackPlay();
            else if (name == kStartGameAction)
                self->BtnStartGame();
            else if (name == kMoreAction)
                self->BtnMore();
            else if (name == kPolicyAction)
                self->BtnPolicy();
            else if (name == kSettingsAction)
                self->BtnSettings();
            else if (name == kSettingsCloseAction)
                self->BtnSettingsClose();
            else if (name == kInfoAction)
                self->BtnInfo();
            else if (name == kInfoCloseAction)
                self->BtnInfoClose();
        })
        .AddTo(this);
    // Time runs on the menu; a window or the consent panel that holds the stop keeps it.
    Engine::Current().SetTimeScale(KTimeStop::Stopped() ? 0.0f : 1.0f);
    if (!isFakeLoading) {
        // Without a Setting the run counts as a normal one and the splash takes 3 seconds, not
        // 0.5.
        const Setting* setting = Setting::Inst();
        const bool test = setting != nullptr && setting->settings->isTestMode;
        if (LoadScreen* cover = LoadScreen::Inst())
            cover->Load("", test ? kSplashTimeTest : kSplashTime);
        else
            Log::Warning("StartScreen: no loading cover in the scene; no splash");
    }
}

void StartScreen::Update() {
    if (!Engine::Current().Input().BackKeyDown()) return;
    CanvasGroup* menu = Screen(0);
    CanvasGroup* next = Screen(1);
    // The menu must be fully off and the next screen unlocked, so a press during a change is
    // ignored.
    if (menu && next && !menu->gameObject()->activeSelf() && next->gameObject()->activeSelf() && next->interactable) {
        KSound::ClickBack();
        ChangeScreen(menu, next, 1);
    }
    // Not an else: one press can both leave the second screen and close the settings panel.
    if (GameObject* panel = settingObj.Get(); panel != nullptr && panel->activeInHierarchy()) {
        KSound::ClickBack();
        panel->SetActive(false);
    }
}

// An index past the list and an emptied reference both give null, which ChangeScreen reports and
// refuses.
CanvasGroup* StartScreen::Screen(std::size_t i) const {
    return i < screenCanvasGroup.size() ? screenCanvasGroup[i].Get() : nullptr;
}

int StartScreen::IndexOf(const CanvasGroup* g) const {
    for (std::size_t i = 0; i < screenCanvasGroup.size(); ++i)
        if (screenCanvasGroup[i].Get() == g) return static_cast<int>(i);
    // -1 sorts before every real index, so ChangeScreen treats an unlisted group as lying left of
    // the listed ones.
    return -1;
}

float StartScreen::CanvasWidth() const {
    const GameObject* canvas = mainCanvasRect.Get();
    return canvas ? RectTransform::Size(*canvas).x : 1080.0f;
}

void StartScreen::ChangeScreen(CanvasGroup* show, CanvasGroup* hide, int mode) {
    Ads::MarletController::SceneLoading();
    if (show == nullptr || hide == nullptr) {
        Log::Error("StartScreen: a screen to change is missing");
        return;
    }
    // Locking both keeps a second press from starting another change while this one runs; it also
    // makes Update ignore the back key.
    show->interactable = false;
    hide->interactable = false;
    // An earlier cross-fade leaves a hidden screen at alpha 0, so the modes that do not fade need
    // it raised here.
    show->alpha = 1;
    GameObject* showObj = show->gameObject();
    GameObject* hideObj = hide->gameObject();
    const float w = CanvasWidth();
    // The sign gives the side the new screen comes from. Going from screen 0 to 1 gives 1: with a
    // width of 1080 the new screen starts at 1080 and in mode 2 the old one leaves to -1080. Going
    // back gives -1 and mirrors both.
    const float c = IndexOf(hide) < IndexOf(show) ? 1.0f : -1.0f;
    Ref<CanvasGroup> showRef(show), hideRef(hide);
    auto fade = [](const Ref<CanvasGroup>& g, float to) {
        // The tween outlives this call, so it holds references and tests them; a group destroyed
        // midway reads as already at its goal.
        Tween::To<float>([g, to] { return g ? g->alpha : to; },
                         [g](float a) {
                             if (g) g->alpha = a;
                         },
                         to, kChangeTime)
            .Target(g->gameObject());
    };
    switch (mode) {
        case 0:
            hideObj->SetActive(false);
            showObj->SetActive(true);
            show->interactable = true;
            hide->interactable = true;
            return;
        case 1:
            // Zeroed before the object turns on, so it does not show at full strength before the
            // fade begins.
            show->alpha = 0;
            showObj->SetActive(true);
            fade(showRef, 1);
            fade(hideRef, 0);
            break;
        case 2:
            SetX(showObj, c * w);
            showObj->SetActive(true);
            Slide(showObj, 0, kChangeTime);
            Slide(hideObj, -c * w, kChangeTime);
            break;
        case 3:
            SetX(showObj, c * w);
            showObj->SetActive(true);
            // Forwards, the new screen slides in while the old one stays put; backwards, the new
            // one is put in place and the old one slides off to the right.
            if (c > 0) {
                Slide(showObj, 0, kChangeTime);
            } else {
                Slide(showObj, 0, 0);  // lands at the tween system's next update
                Slide(hideObj, w, kChangeTime);
            }
            break;
        default: return;
    }
    const bool slid = mode == 2 || mode == 3;
    Ref<StartScreen> self(this);
    Rx::Timer(kChangeTime, this)
        .Subscribe([self, showRef, hideRef, slid](const rx::Unit&) {
            if (!self) return;
            if (GameObject* h = hideRef ? hideRef->gameObject() : nullptr) {
                h->SetActive(false);
                // Back to the centre, because modes 0 and 1 never set x and would otherwise show
                // this screen off the canvas later.
                if (slid) SetX(h, 0);
            }
            if (showRef) showRef->interactable = true;
            if (hideRef) hideRef->interactable = true;
        })
        .AddTo(this);
}

void StartScreen::Back() { ChangeScreen(Screen(0), Screen(1), 1); }

void StartScreen::deletePrefs() {
    // This takes the tutorial's shown flag too, so the next Game scene start sets up the prepared
    // board again.
    Host::Store().DeleteAll();
    Log::Warning("StartScreen: every stored entry is deleted");
}

int StartScreen::ScreenShown() const {
    // During a cross-fade both screens are active and the lower index is returned, so the menu
    // counts as shown until it goes off.
    for (std::size_t i = 0; i < screenCanvasGroup.size(); ++i)
        if (const CanvasGroup* g = screenCanvasGroup[i].Get(); g && g->gameObject()->activeInHierarchy())
            return static_cast<int>(i);
    return -1;
}

bool StartScreen::SettingsShown() const {
    const GameObject* panel = settingObj.Get();
    return panel != nullptr && panel->activeInHierarchy();
}

namespace {
int CountNamed(const GameObject* o, const std::string& name) {
    if (o == nullptr) return 0;
    // A panel being destroyed can remain in the tree for a while, so it is left out and the count
    // drops as soon as it is closed.
    int n = (o->name == name && !o->IsDestroyPending()) ? 1 : 0;
    for (std::size_t i = 0; i < o->ChildCount(); ++i) n += CountNamed(o->Child(i), name);
    return n;
}
}  // namespace

int StartScreen::InfoCount() const { return CountNamed(mainCanvasRect.Get(), kInfoName); }

std::string StartScreen::PolicyLink() {
    const Setting* setting = Setting::Inst();
    if (setting == nullptr) {
        Log::Error("StartScreen: no Setting in the scene; the privacy page cannot be found");
        return "";
    }
    const AccountBase::Accounts account = setting->ab->GetAccounts();
    // Entry 4 exists from five strings on; an account with exactly four gets entry 3 and a
    // warning.
    if (account.value.size() > 4) return account.value[4];
    if (account.value.size() > 3) {
        Log::Warning("StartScreen: the account has no privacy page in entry 4; opening entry 3 instead");
        return account.value[3];
    }
    Log::Error("StartScreen: the account has no privacy page (entries 3 and 4 are missing)");
    return "";
}

std::string StartScreen::MoreGamesLink() {
    const Setting* setting = Setting::Inst();
    const AccountBase::Accounts account = setting ? setting->ab->GetAccounts() : AccountBase::Accounts({}, {});
    if (account.value.size() < 2) {
        Log::Error("StartScreen: the account has no store name (entry 1)");
        return "";
    }
    return LinkPolicy::StoreSearch(account.value[1]);
}

void StartScreen::BtnPlay() { ChangeScreen(Screen(1), Screen(0), 1); }

void StartScreen::BtnBackPlay() { ChangeScreen(Screen(0), Screen(1), 1); }

void StartScreen::BtnStartGame() {
    LoadScreen* cover = LoadScreen::Inst();
    if (cover == nullptr) {
        Log::Warning("StartScreen: no loading cover; the Game scene loads at once");
        Engine::Current().LoadScene(kGameScene);
        return;
    }
    if (cover->Shown()) return;  // a load (or the splash) runs already
    cover->Load(kGameScene, timeGameLoading);
}

void StartScreen::BtnMore() {
    const std::string link = MoreGamesLink();
    if (!link.empty()) Host::GetDevice().OpenLink(link);
}

void StartScreen::BtnPolicy() {
    const std::string link = PolicyLink();
    if (!link.empty()) Host::GetDevice().OpenLink(link);
}

void StartScreen::BtnSettings() {
    Ads::MarletController::SceneLoading();
    if (GameObject* panel = settingObj.Get()) panel->SetActive(true);
}

void StartScreen::BtnSettingsClose() {
    if (GameObject* panel = settingObj.Get()) panel->SetActive(false);
}

void StartScreen::BtnInfo() {
    GameObject* parent = mainCanvasRect.Get();
    if (!infoTemplate || parent == nullptr) {
        Log::Error("StartScreen: no information panel template or main canvas");
        return;
    }
    GameObject* info = KLab::SpawnObj(*infoTemplate, parent, {}, Vector3::One(), true);
    // BtnInfoClose and InfoCount find the panel by this name, so it replaces whatever name the
    // copy came with.
    info->name = kInfoName;
    info->SetActive(true);
}

void StartScreen::BtnInfoClose() {
    GameObject* parent = mainCanvasRect.Get();
    // The first one not already on its way out, depth first.
    std::function<GameObject*(GameObject*)> find = [&](GameObject* o) -> GameObject* {
        if (o == nullptr) return nullptr;
        // Skipping panels already on their way out lets two quick presses close two stacked panels
        // instead of picking the same one twice.
        if (o->name == kInfoName && !o->IsDestroyPending()) return o;
        for (std::size_t i = 0; i < o->ChildCount(); ++i)
            if (GameObject* g = find(o->Child(i))) return g;
        return nullptr;
    };
    if (GameObject* info = find(parent)) Destroy(info);
}
