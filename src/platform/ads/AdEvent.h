// An event an ad raises (closed, rewarded): a list of handlers, safe to use from any
// thread, because an SDK raises its events on a thread of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class AdEvent {
public:
    using Handler = std::function<void()>;
    using Id = std::uint64_t;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    // Adds a handler; the id removes it again. Any thread.
    Id Add(Handler handler);
    // Any thread, also from inside a handler of this event (a one-shot handler removes
    // itself). A handler removed while a raise is under way is not called by it unless it
    // has already started.
    void Remove(Id id);
    // Removes every handler (the ad object is going away).
    void Clear();
    std::size_t HandlerCount() const;

    // For backends: calls the handlers, in the order they were added, on the calling
    // thread, with no lock held, so a handler may call into the ad again (load the next
    // one, remove itself).
    void Raise();

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Id, std::shared_ptr<Handler>>> handlers_;
    Id nextId_ = 1;
};
