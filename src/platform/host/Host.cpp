#include "platform/host/Host.h"

#include <memory>

#include "platform/ads/fake/FakeAdsSdk.h"
#include "platform/ads/fake/FakeFallbackService.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/silent/SilentAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/device/fake/FakeDevice.h"
#include "platform/store/memory/MemoryStore.h"

namespace {
// Backends made on demand for a run that did not set its own.
struct Fallbacks {
    std::unique_ptr<KeyValueStore> store;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Device> device;
    std::unique_ptr<AdsSdk> ads;
    std::unique_ptr<FallbackRewardedService> adsFallback;
};
}  // namespace

// The sink belongs to the run as well: a later run starts with none.
Host::~Host() { Analytics::Reset(); }

Host& Host::Get() { return Engine::Current().State<Host>(); }

std::filesystem::path Host::DefaultAssetsDir() { return MB_DEFAULT_ASSETS_DIR; }

KeyValueStore& Host::Store() {
    Host& h = Get();
    if (h.store) return *h.store;
    auto& fb = Engine::Current().State<Fallbacks>();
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
    auto& fb = Engine::Current().State<Fallbacks>();
    if (!fb.audio)
        fb.audio = std::make_unique<SilentAudioDevice>(h.assetsDir / "sound",
                                                       [] { return Engine::Current().clock.unscaledTime; });
    h.audio = fb.audio.get();
    return *h.audio;
}

Device& Host::GetDevice() {
    Host& h = Get();
    if (h.device) return *h.device;
    auto& fb = Engine::Current().State<Fallbacks>();
    if (!fb.device) fb.device = std::make_unique<FakeDevice>();
    h.device = fb.device.get();
    return *h.device;
}

AdsSdk& Host::Ads() {
    Host& h = Get();
    if (h.ads) return *h.ads;
    auto& fb = Engine::Current().State<Fallbacks>();
    if (!fb.ads) fb.ads = std::make_unique<FakeAdsSdk>();
    h.ads = fb.ads.get();
    return *h.ads;
}

FallbackRewardedService& Host::AdsFallback() {
    Host& h = Get();
    if (h.adsFallback) return *h.adsFallback;
    auto& fb = Engine::Current().State<Fallbacks>();
    if (!fb.adsFallback) fb.adsFallback = std::make_unique<FakeFallbackService>();
    h.adsFallback = fb.adsFallback.get();
    return *h.adsFallback;
}
