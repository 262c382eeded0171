/*
 * Keeps handlers under ids that only grow, and calls them without holding the lock, so a handler
 * may add or remove handlers. Raise first notes the ids present, then looks each one up again just
 * before its call: handlers added meanwhile wait for the next raise, and removed ones are skipped.
 */
#include "platform/ads/AdEvent.h"

#include <algorithm>

AdEvent::Id AdEvent::Add(Handler handler) {
    std::lock_guard lock(mutex_);
    const Id id = nextId_++;
    handlers_.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
    return id;
}

void AdEvent::Remove(Id id) {
    std::shared_ptr<Handler> removed;  // destroyed after the lock is released
    std::lock_guard lock(mutex_);
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](const auto& h) { return h.first == id; });
    if (it == handlers_.end()) return;
    removed = std::move(it->second);
    handlers_.erase(it);
}

void AdEvent::Clear() {
    std::vector<std::pair<Id, std::shared_ptr<Handler>>> removed;
    std::lock_guard lock(mutex_);
    removed.swap(handlers_);
}

std::size_t AdEvent::HandlerCount() const {
    std::lock_guard lock(mutex_);
    return handlers_.size();
}

void AdEvent::Raise() {
    std::vector<Id> ids;
    {
        std::lock_guard lock(mutex_);
        for (const auto& h : handlers_) ids.push_back(h.first);
    }
    for (Id id : ids) {
        std::shared_ptr<Handler> handler;
        {
            std::lock_guard lock(mutex_);
            auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](const auto& h) { return h.first == id; });
            if (it == handlers_.end()) continue;  // removed since the raise began
            // The copy keeps the handler alive while it runs, even if it removes itself.
            handler = it->second;
        }
        if (*handler) (*handler)();
    }
}
