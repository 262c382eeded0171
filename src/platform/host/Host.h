// The backends of one engine run. The app (app/Backends.cpp) or a test harness picks
// them once and hands them over here; game code reaches them through Host::Get() and
// never knows which backend it talks to. Pointers may be null until the app sets them;
// the accessors below fill the gap with a quiet backend (silent sound, the store in
// memory, the fake device and ads, a wall clock standing still) so game code needs no null checks: this folder is
// the composition point of those stand-ins, and the only one besides app/. Everything
// here is forgotten when the engine run ends; whoever set a backend keeps it alive
// until then (or takes it back out, as the app's ads do).
#pragma once

#include <filesystem>

class KeyValueStore;
class AudioDevice;
class Device;
class AdsSdk;
class FallbackRewardedService;
class WallClock;

struct Host {
    KeyValueStore* store = nullptr;
    AudioDevice* audio = nullptr;
    Device* device = nullptr;
    AdsSdk* ads = nullptr;
    FallbackRewardedService* adsFallback = nullptr;
    WallClock* clock = nullptr;
    // Where the generated assets live (sound/<name>.wav, …). The app sets it; by default
    // it is the build's own assets folder, which is what tests use.
    std::filesystem::path assetsDir = DefaultAssetsDir();

    ~Host();

    static Host& Get();
    static std::filesystem::path DefaultAssetsDir();
    // The store, or an in-memory one of this engine run when none was set.
    static KeyValueStore& Store();
    // The audio device, or a silent one on the engine's unscaled clock when none was set.
    static AudioDevice& Audio();
    // The device, or a recording fake (data folder "fake-data") when none was set.
    static Device& GetDevice();
    // The ad SDK and the fallback rewarded service, or fakes where nothing ever loads.
    static AdsSdk& Ads();
    static FallbackRewardedService& AdsFallback();
    // The wall clock (UTC), or a virtual one standing still at its documented start
    // (VirtualWallClock::kDefaultStartMs) when none was set.
    static WallClock& Clock();
};
