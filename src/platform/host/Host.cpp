#include "platform/host/Host.h"

#include <memory>

#include "platform/ads/fake/FakeAdsSdk.h"
#include "platform/ads/fake/FakeFallbackService.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/silent/SilentAudioDevice.h"
#include "platform/clock/virtual/VirtualWallClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/device/fake/FakeDevice.h"
#include "platform/store/memory/MemoryStore.h"

namespace {
// Backends made on demand for a run that did not set its own. Host is the older of the
// two engine states, so these go first at teardown: Host forgets them then, and a late
// caller gets fresh stand-ins rather than freed ones.
struct Fallbacks {
    Host* host = nullptr;
    ~Fallbacks() {
        if (!host) return;
        if (host->store == store.get()) host->store = nullptr;
        if (host->audio == audio.get()) host->audio = nullptr;
        if (host->device == device.get()) host->device = nullptr;
        if (host->ads == ads.get()) host->ads = nullptr;
        if (host->adsFallback == adsFallback.get()) host->adsFallback = nullptr;
        if (host->clock == clock.get()) host->clock = nullptr;
    }
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Device> device;
    std::unique_ptr<AdsSdk> ads;
    std::unique_ptr<FallbackRewardedService> adsFallback;
    std::unique_ptr<WallClock> clock;
};
}  // namespace

// The sink belongs to the run as well: a later run starts with none. The backends are
// forgotten: nothing of this run is reachable through Host after it.
Host::~Host() {
    store = nullptr;
    audio = nullptr;
    device = nullptr;
    ads = nullptr;
    adsFallback = nullptr;
    clock = nullptr;
    Analytics::Reset();
}

namespace {
Fallbacks& FallbacksOf(Host& host) {
    auto& fb = Engine::Current().State<Fallbacks>();
    fb.host = &host;
    return fb;
}
}  // namespace

Host& Host::Get() { return Engine::Current().State<Host>(); }

std::filesystem::path Host::DefaultAssetsDir() { return MB_DEFAULT_ASSETS_DIR; }

KeyValueStore& Host::Store() {
    Host& h = Get();
    if (h.store) return *h.store;
    auto& fb = FallbacksOf(h);
    if (!fb.store) {
        Log::Warning("No store was set up: this run keeps its data in memory only");
        fb.store = std::make_unique<MemoryStore>();
    }
    h.store = fb.store.get();
    return *h.store;
}

AudioDevice& Host::Audio() {
    Host& h = Get();
    if (h.audio) return *h.audio;
    auto& fb = FallbacksOf(h);
    if (!fb.audio)
        fb.audio = std::make_unique<SilentAudioDevice>(h.assetsDir / "sound",
                                                       [] { return Engine::Current().clock.unscaledTime; });
    h.audio = fb.audio.get();
    return *h.audio;
}

Device& Host::GetDevice() {
    Host& h = Get();
    if (h.device) return *h.device;
    auto& fb = FallbacksOf(h);
    if (!fb.device) fb.device = std::make_unique<FakeDevice>();
    h.device = fb.device.get();
    return *h.device;
}

AdsSdk& Host::Ads() {
    Host& h = Get();
    if (h.ads) return *h.ads;
    auto& fb = FallbacksOf(h);
    if (!fb.ads) fb.ads = std::make_unique<FakeAdsSdk>();
    h.ads = fb.ads.get();
    return *h.ads;
}

FallbackRewardedService& Host::AdsFallback() {
    Host& h = Get();
    if (h.adsFallback) return *h.adsFallback;
    auto& fb = FallbacksOf(h);
    if (!fb.adsFallback) fb.adsFallback = std::make_unique<FakeFallbackService>();
    h.adsFallback = fb.adsFallback.get();
    return *h.adsFallback;
}

WallClock& Host::Clock() {
    Host& h = Get();
    if (h.clock) return *h.clock;
    auto& fb = FallbacksOf(h);
    if (!fb.clock) fb.clock = std::make_unique<VirtualWallClock>();
    h.clock = fb.clock.get();
    return *h.clock;
}
