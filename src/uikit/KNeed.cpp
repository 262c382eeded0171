/*
 * Logs each missed name once per KNeed, so a lookup that is repeated often does not flood the log.
 */
#include "uikit/KNeed.h"

#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

void KNeed::Missing(std::string_view what) {
    if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
    reported_.emplace_back(what);
    // Without an owner the warning still goes out, under a general name.
    const GameObject* obj = owner_ ? owner_->gameObject() : nullptr;
    const std::string who = obj ? obj->name : std::string("a kit component");
    Log::Warning(who + ": " + std::string(what) + " is not in the scene; the step that needs it is skipped");
}
