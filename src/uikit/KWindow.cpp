/*
 * Gives a window its place in the registry, its switching and its modal cover. Awake joins the
 * registry, then Start ties the content's active state to isShow and leaves the derived set-up to
 * a later tick. AddModalBlocker builds the cover, and the KScreenCover on it recomputes the
 * rectangle whenever Fit runs. Callbacks that can outlive the window hold a Ref and test it before
 * use.
 */
#include "uikit/KWindow.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/rx/Frame.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "uikit/KWindows.h"

namespace {
constexpr const char* kBlockerName = "ModalBlocker";
}

GameObject* KWindow::Content() {
    // The first child is looked up while mainObj is empty and then kept, so a child put in front
    // later does not become the content.
    if (!mainObj && gameObject() != nullptr && gameObject()->ChildCount() > 0) mainObj = gameObject()->Child(0);
    return mainObj.Get();
}

void KWindow::Awake() {
    const std::string name = !nameWindow.empty() ? nameWindow : gameObject() ? gameObject()->name : std::string();
    Ref<KWindow> self(this);
    KWindows::Join(this, name, [self] { return self && self->isShow.Value(); });
}

void KWindow::Start() {
    // Fills mainObj before the subscription below, whose callback reads the field directly and
    // does nothing while it is empty.
    Content();
    Ref<KWindow> self(this);
    isShow
        .Subscribe([self](const bool& on) {
            if (!self) return;
            if (GameObject* content = self->mainObj.Get()) content->SetActive(on);
        })
        .AddTo(this);
    // The first tick is this frame's; the window sets itself up on the next one.
    rx::EveryUpdate()
        .Skip(1)
        .First()
        .Subscribe([self](const rx::Unit&) {
            if (!self) return;
            self->SetStart();
            // Tested again because SetStart() is derived code and may have destroyed the window.
            if (self) self->Rx();
        })
        .AddTo(this);
}

GameObject* KWindow::AddModalBlocker(Color dim) {
    GameObject* content = Content();
    if (content == nullptr) {
        Log::Warning("KWindow " + (gameObject() ? gameObject()->name : std::string()) +
                     ": no content to put a modal blocker in");
        return nullptr;
    }
    for (std::size_t i = 0; i < content->ChildCount(); ++i) {
        GameObject* c = content->Child(i);
        // Both name and component must match, so an unrelated child that happens to share the name
        // is not returned as the blocker.
        if (c->name == kBlockerName && c->GetComponent<KScreenCover>()) return c;
    }
    GameObject* blocker = RectTransform::Create(kBlockerName, content);
    blocker->SetAsFirstSibling();
    auto* image = blocker->AddComponent<Image>();
    image->color = dim;
    image->raycastTarget = true;
    blocker->AddComponent<KScreenCover>();
    return blocker;
}

void KScreenCover::Fit() {
    GameObject* self = gameObject();
    GameObject* parent = self ? self->Parent() : nullptr;
    if (parent == nullptr || !self->isRect) return;
    const Vector3 scale = parent->LossyScale();
    if (scale.x == 0 || scale.y == 0) return;  // a content grown from nothing: next frame
    // The window in canvas space, brought into the parent's local space.
    const Vector2 size = CanvasScaler::CanvasSize();
    const Vector2 corners[4] = {{0, 0}, {0, size.y}, {size.x, size.y}, {size.x, 0}};
    Vector2 lo = RectTransform::WorldToLocal(*parent, corners[0]);
    Vector2 hi = lo;
    // All four corners are needed: under a rotated parent the extremes can come from any of them,
    // not just from two opposite ones.
    for (const Vector2& c : corners) {
        const Vector2 p = RectTransform::WorldToLocal(*parent, c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Rect parentRect = RectTransform::LocalRect(*parent);
    const Vector2 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    // The anchor is the parent's middle, so the offset is taken from its rectangle's centre. Under
    // a parent scaled by 0.5, a canvas 800 wide gives a local width of 1600.
    RectTransform::Place(*self, {0.5f, 0.5f}, {0.5f, 0.5f}, centre - parentRect.Center(), hi - lo);
}
