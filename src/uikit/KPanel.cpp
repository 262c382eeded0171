#include "uikit/KPanel.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"

namespace {
// The lookup cache of GetPanel. A cached panel that has gone still counts as the first
// match of the type it had when last seen (and sends the lookup to the fresh search), so
// each entry remembers it; a gone entry behind an earlier gone one of the same type can
// never be reached and is dropped.
struct CacheEntry {
    Ref<KPanel> panel;
    PanelType type;
};
struct KPanelState {
    std::vector<CacheEntry> objectList;
};
KPanelState& State() { return Engine::Current().State<KPanelState>(); }
}  // namespace

std::string_view PanelTypeName(PanelType type) {
    switch (type) {
        case PanelType::setting: return "setting";
        case PanelType::pause: return "pause";
        case PanelType::policy: return "policy";
        case PanelType::fade_screen: return "fade_screen";
        case PanelType::exit: return "exit";
        case PanelType::continue_screen: return "continue_screen";
        case PanelType::tap_to_continue: return "tap_to_continue";
        case PanelType::result: return "result";
        case PanelType::tutorial: return "tutorial";
        case PanelType::combo: return "combo";
        case PanelType::rate_us: return "rate_us";
        case PanelType::shop: return "shop";
        case PanelType::no_ads: return "no_ads";
    }
    static thread_local std::string other;
    other = std::to_string(static_cast<int32_t>(type));
    return other;
}

KPanel* KPanel::GetPanel(PanelType panelType) {
    auto& list = State().objectList;
    std::vector<CacheEntry> kept;
    for (CacheEntry& e : list) {
        if (KPanel* p = e.panel.Get()) e.type = p->panelType;
        const bool unreachable = !e.panel &&
            std::any_of(kept.begin(), kept.end(), [&e](const CacheEntry& k) { return !k.panel && k.type == e.type; });
        if (!unreachable) kept.push_back(std::move(e));
    }
    list = std::move(kept);
    for (const CacheEntry& e : list) {
        if (e.type != panelType) continue;
        if (KPanel* p = e.panel.Get()) return p;
        break;
    }
    for (KPanel* p : Engine::Current().FindAll<KPanel>()) {
        if (p->panelType != panelType) continue;
        const bool cached =
            std::any_of(list.begin(), list.end(), [p](const CacheEntry& e) { return e.panel.Get() == p; });
        if (!cached) list.push_back({p, p->panelType});
        return p;
    }
    Log::Error("Панели с именем <b>" + std::string(PanelTypeName(panelType)) + ">/b> не существует");
    return nullptr;
}

void KPanel::Start() {
    Canvas* c = canvas.Get();
    if (c == nullptr) {
        Log::Warning("KPanel " + gameObject()->name + ": no canvas to control");
        return;
    }
    c->sortingLayerID = sortingLayerID;
    c->sortingOrder = sortingOrder;
    Ref<Canvas> target = c;
    isEnable
        .Subscribe([target](const bool& on) {
            if (target) target->gameObject()->SetActive(on);
        })
        .AddTo(this);
}
