// Copying a live object (Instantiate) copies the Refs its components hold as they are.
// A widget's Refs into its own subtree (a button's target graphic, a slider's fill)
// should point into the copy instead: the copy records where the target sat below the
// original and follows the same path below itself once it is awake.
#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class SubtreePath {
public:
    // Child indices from root down to target; none when target is not in root's subtree.
    static std::optional<std::vector<int>> Of(const GameObject& root, const GameObject& target) {
        std::vector<int> path;
        for (const GameObject* g = &target; g; g = g->Parent()) {
            if (g == &root) return std::vector<int>(path.rbegin(), path.rend());
            path.push_back(g->GetSiblingIndex());
        }
        return std::nullopt;
    }
    static GameObject* Follow(GameObject& root, const std::vector<int>& path) {
        GameObject* g = &root;
        for (int i : path) {
            if (i < 0 || static_cast<std::size_t>(i) >= g->ChildCount()) return nullptr;
            g = g->Child(static_cast<std::size_t>(i));
        }
        return g;
    }
};

template <class T> class CopiedRef {
public:
    // In Clone(): remember where `ref` points relative to the original's object.
    void Record(const Component& original, const Ref<T>& ref) {
        path_.reset();
        T* target = ref.Get();
        if (!target || !original.gameObject()) return;
        const GameObject* obj = ObjectOf(target);
        if (obj) path_ = SubtreePath::Of(*original.gameObject(), *obj);
    }
    // In the copy's Awake: re-point `ref` into the copy (once).
    void Apply(const Component& copy, Ref<T>& ref) {
        if (!path_ || !copy.gameObject()) return;
        GameObject* g = SubtreePath::Follow(*copy.gameObject(), *path_);
        path_.reset();
        if (!g) return;
        if constexpr (std::is_same_v<T, GameObject>) {
            ref = g;
        } else {
            ref = g->GetComponent<T>();
        }
    }

private:
    static const GameObject* ObjectOf(const T* t) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return t;
        } else {
            return t->gameObject();
        }
    }
    std::optional<std::vector<int>> path_;
};
