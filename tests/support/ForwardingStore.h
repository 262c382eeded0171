// A store for tests that keeps its entries in an in-memory store and lets a test see or
// change what passes: override Written (every write, the value as text), Flushed, or
// Filter (what a string write actually stores, e.g. a failing medium cutting it short).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/KeyValueStore.h"
#include "platform/store/memory/MemoryStore.h"

namespace testsupport {

class ForwardingStore : public KeyValueStore {
public:
    void SetInt(std::string_view k, std::int32_t v) override {
        Written(k, std::to_string(v));
        inner.SetInt(k, v);
    }
    void SetFloat(std::string_view k, float v) override {
        Written(k, std::to_string(v));
        inner.SetFloat(k, v);
    }
    void SetString(std::string_view k, std::string_view v) override {
        Written(k, std::string(v));
        inner.SetString(k, Filter(k, v));
    }
    std::int32_t GetInt(std::string_view k, std::int32_t d) const override { return inner.GetInt(k, d); }
    float GetFloat(std::string_view k, float d) const override { return inner.GetFloat(k, d); }
    std::string GetString(std::string_view k, std::string_view d) const override { return inner.GetString(k, d); }
    bool HasKey(std::string_view k) const override { return inner.HasKey(k); }
    void DeleteKey(std::string_view k) override { inner.DeleteKey(k); }
    void DeleteAll() override { inner.DeleteAll(); }
    std::vector<StoreEntry> Entries() const override { return inner.Entries(); }
    void Flush() override { Flushed(); }
    bool IsPersistent() const override { return persistent; }
    void BeginGroup() override { inner.BeginGroup(); }
    Expected<> EndGroup(Expected<> done) override { return inner.EndGroup(std::move(done)); }

    MemoryStore inner;
    bool persistent = false;

protected:
    virtual void Written(std::string_view /*key*/, const std::string& /*value*/) {}
    virtual void Flushed() {}
    virtual std::string_view Filter(std::string_view /*key*/, std::string_view value) { return value; }
};

}  // namespace testsupport
