#include "uikit/KButton.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventTrigger.h"
#include "services/KSound.h"

namespace {
// The lookup cache. A cached button that has gone still counts as the first match of the
// name and id it had last (and then sends the lookup to the fresh search), so each entry
// remembers them; a gone entry that repeats an earlier gone entry's name and id can never
// be reached and is dropped.
struct CacheEntry {
    Ref<KButton> button;
    std::string actionName;
    int32_t id;
};
struct KButtonState {
    rx::Subject<KButton::Click> onClick;
    std::vector<CacheEntry> listObject;
};

KButtonState& State() { return Engine::Current().State<KButtonState>(); }

void DropUnreachable(std::vector<CacheEntry>& list) {
    std::vector<CacheEntry> kept;
    for (CacheEntry& e : list) {
        const bool repeat = !e.button && std::any_of(kept.begin(), kept.end(), [&e](const CacheEntry& k) {
            return !k.button && k.actionName == e.actionName && k.id == e.id;
        });
        if (!repeat) kept.push_back(std::move(e));
    }
    list = std::move(kept);
}
}  // namespace

rx::Observable<KButton::Click> KButton::onClick() { return State().onClick.AsObservable(); }

KButton* KButton::GetButton(const std::string& actionName, int32_t id) {
    auto& list = State().listObject;
    DropUnreachable(list);
    for (CacheEntry& e : list) {
        if (KButton* b = e.button.Get()) {
            e.actionName = b->actionName;
            e.id = b->id;
        }
        if (e.actionName != actionName || e.id != id) continue;
        if (KButton* b = e.button.Get()) return b;
        break;
    }
    for (KButton* b : Engine::Current().FindAll<KButton>()) {
        if (b->actionName != actionName) continue;
        // A button cached already would match before a second copy of it could.
        const bool cached =
            std::any_of(list.begin(), list.end(), [b](const CacheEntry& e) { return e.button.Get() == b; });
        if (!cached) list.push_back({b, b->actionName, b->id});
        return b;
    }
    Log::Error("Кнопки с действием <b>" + actionName + ">/b> не существует");
    return nullptr;
}

KButton::~KButton() {
    if (!Engine::Exists()) return;
    for (CacheEntry& e : State().listObject)
        if (e.button.Id() == Id()) {
            e.actionName = actionName;
            e.id = id;
        }
}

void KButton::OnEnable() {
    if (!btn) {
        btn = GetComponent<Button>();
        if (!btn) image = GetComponent<Image>();
    }
    if (Image* img = image.Get()) {
        // The image alone decides: a button widget beside it keeps its tint but has no say.
        PointerEventTrigger::On(*img->gameObject())
            .Add(PointerEventKind::Click, [this](PointerEventData&) { Tap(); })
            .AddUntilDisabled(this);
    } else if (Button* b = btn.Get()) {
        b->onClick.AddListener([this] { Tap(); }).AddUntilDisabled(this);
    } else {
        Log::Warning("KButton " + actionName + ": no button or image to take taps from");
    }
}

void KButton::Tap() {
    if (soundName.empty())
        KSound::Click();
    else if (soundName != "-")
        KSound::Play(soundName);
    State().onClick.OnNext({actionName, id});
}
