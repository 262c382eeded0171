// A map with a cap that lets go of the least recently used entries first. Each entry has
// a cost (1 unless given: then the cap counts entries; bytes work as well), and the count of
// entries may have a cap of its own besides (a cache capped in bytes that also keeps at most
// so many entries).
#pragma once

#include <cassert>
#include <cstddef>
#include <limits>
#include <list>
#include <unordered_map>
#include <utility>

template <class Key, class Value, class Hash = std::hash<Key>> class LruCache {
public:
    explicit LruCache(std::size_t capacity, std::size_t maxEntries = std::numeric_limits<std::size_t>::max())
        : capacity_(capacity), maxEntries_(maxEntries) {
        assert(capacity > 0 && maxEntries > 0);
    }

    // The entry, now the most recently used; null when absent.
    Value* Find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }

    // Adds or replaces the entry; the oldest others go while the cap is passed (the new
    // one stays even when it alone passes it).
    Value& Put(const Key& key, Value value, std::size_t cost = 1) {
        if (auto it = index_.find(key); it != index_.end()) {
            cost_ -= it->second->cost;
            order_.erase(it->second);
            index_.erase(it);
        }
        order_.push_front({key, std::move(value), cost});
        index_.emplace(key, order_.begin());
        cost_ += cost;
        Evict(1);
        return order_.front().value;
    }

    // The entry (present) now costs `more` on top: an entry that grew after it was put (a
    // texture made from it later), and is the most recently used. The oldest others go
    // while the cap is passed.
    void AddCost(const Key& key, std::size_t more) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        it->second->cost += more;
        cost_ += more;
        order_.splice(order_.begin(), order_, it->second);
        Evict(1);
    }

    void Clear() {
        index_.clear();
        order_.clear();
        cost_ = 0;
    }
    std::size_t Size() const { return order_.size(); }
    std::size_t Cost() const { return cost_; }
    std::size_t Capacity() const { return capacity_; }
    std::size_t MaxEntries() const { return maxEntries_; }

private:
    // The oldest go while a cap is passed, never the `keep` most recent.
    void Evict(std::size_t keep) {
        while ((cost_ > capacity_ || order_.size() > maxEntries_) && order_.size() > keep) {
            cost_ -= order_.back().cost;
            index_.erase(order_.back().key);
            order_.pop_back();
        }
    }

    struct Entry {
        Key key;
        Value value;
        std::size_t cost;
    };
    std::size_t capacity_;
    std::size_t maxEntries_;
    std::size_t cost_ = 0;
    std::list<Entry> order_;  // most recent first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};
