// Pointer events as plain callbacks, for code that reacts to an image without a handler
// component of its own (a kit button taking clicks from an image, a board cell). The
// trigger takes only the kinds it has callbacks for, so it does not stop other kinds
// from reaching a parent.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiClone.h"
#include "platform/ui/UiEvent.h"

class PointerEventTrigger : public Component,
                            public IPointerEnter,
                            public IPointerExit,
                            public IPointerDown,
                            public IPointerUp,
                            public IPointerClick,
                            public IBeginDrag,
                            public IDrag,
                            public IEndDrag {
public:
    using Callback = std::function<void(PointerEventData&)>;

    // The trigger on obj, added when there is none.
    static PointerEventTrigger& On(GameObject& obj);

    // The callback lives until the returned Subscription ends.
    Subscription Add(PointerEventKind kind, Callback fn);
    bool Has(PointerEventKind kind) const;

    void OnPointerEnter(PointerEventData& e) override { Fire(PointerEventKind::Enter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(PointerEventKind::Exit, e); }
    void OnPointerDown(PointerEventData& e) override { Fire(PointerEventKind::Down, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(PointerEventKind::Up, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(PointerEventKind::Click, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(PointerEventKind::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(PointerEventKind::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(PointerEventKind::EndDrag, e); }

    // A copy starts without callbacks: they were added by code for the original.
    std::unique_ptr<Component> Clone() const override { return UiClone(*this); }

private:
    void Fire(PointerEventKind kind, PointerEventData& e);

    static constexpr std::size_t kKinds = 8;
    std::array<UiEvent<PointerEventData&>, kKinds> events_;
};
