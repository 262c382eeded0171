/*
 * Binds count to the text and to the object's active state at the first enabling.
 */
#include "screens/GiftItem.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

void GiftItem::OnEnable() {
    if (subscribed_) return;  // one subscription for the item's lifetime
    subscribed_ = true;
    Ref<GiftItem> self(this);
    count
        .Subscribe([self](const int32_t& n) {
            if (!self) return;
            if (Text* t = self->countText.Get()) t->text = std::to_string(n);
            // The subscription outlasts the hiding, so a later positive count shows the item
            // again.
            self->gameObject()->SetActive(n > 0);
        })
        .AddTo(this);
}
