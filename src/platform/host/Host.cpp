#include "platform/host/Host.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/store/memory/MemoryStore.h"

Host& Host::Get() { return Engine::Current().State<Host>(); }

KeyValueStore& Host::Store() {
    struct Fallback {
        std::unique_ptr<KeyValueStore> store;
    };
    Host& h = Get();
    if (h.store) return *h.store;
    auto& fb = Engine::Current().State<Fallback>();
    if (!fb.store) {
        Log::Warning("No store was set up: this run keeps its data in memory only");
        fb.store = std::make_unique<MemoryStore>();
    }
    h.store = fb.store.get();
    return *h.store;
}
