// The backends of one engine run. The app (or a test harness) picks them once and
// hands them over here; game code reaches them through Host::Get() and never knows
// which backend it talks to. Everything here may be null until the app sets it, and
// it is forgotten when the engine run ends.
#pragma once

class KeyValueStore;

struct Host {
    KeyValueStore* store = nullptr;

    static Host& Get();
    // The store, or an in-memory one of this engine run when none was set, so that
    // game code and tests never need a null check.
    static KeyValueStore& Store();
};
