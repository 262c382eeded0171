// What a kit component looks up in the scene (another single instance, a button, a label)
// may not be built in every scene. Need() hands the lookup's result back; when it is none
// it logs a warning the first time that name is missed by this owner and the caller skips
// the step, so a scene without the part plays on without it instead of failing.
//
//   if (auto* score = need(KTextValue::FindText("score"), "score label")) score->value.SetValue(0);
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Component;

class KNeed {
public:
    explicit KNeed(const Component* owner = nullptr) : owner_(owner) {}
    // A copied component reports its own misses.
    KNeed(const KNeed&) : KNeed() {}
    KNeed& operator=(const KNeed&) = delete;

    void SetOwner(const Component* owner) { owner_ = owner; }

    template <class T> T* operator()(T* found, std::string_view what) {
        if (found == nullptr) Missing(what);
        return found;
    }
    // How many different names have been missed so far.
    std::size_t MissedCount() const { return reported_.size(); }

private:
    void Missing(std::string_view what);

    const Component* owner_ = nullptr;
    std::vector<std::string> reported_;
};
