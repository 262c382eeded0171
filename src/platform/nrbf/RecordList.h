// A list that keeps what the stored form records of the platform's generic list: besides
// the items, the capacity of its backing array and its change counter. The operations
// change both as that list does, so a record we store has the bytes the original game
// would have stored for the same play. Spare slots are not kept: they are written as
// zeros / nulls, which is what a list that only grows and clears holds there.
#pragma once

#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

template <class T> class RecordList {
public:
    RecordList() = default;  // capacity 0, change counter 0

    // Adds the items one by one, as a collection initialiser does.
    RecordList(std::initializer_list<T> items) {
        for (const T& item : items) Add(item);
    }

    // A new list holding the entries of `other`: capacity = count, change counter 0.
    static RecordList CopyOf(const RecordList& other) {
        RecordList list;
        list.items_ = other.items_;
        list.capacity_ = static_cast<std::int32_t>(other.items_.size());
        return list;
    }

    // A list as it was stored. The caller guarantees capacity >= items.size().
    static RecordList Stored(std::vector<T> items, std::int32_t capacity, std::int32_t version) {
        assert(capacity >= 0 && static_cast<std::size_t>(capacity) >= items.size());
        RecordList list;
        list.items_ = std::move(items);
        list.capacity_ = capacity;
        list.version_ = version;
        return list;
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    std::int32_t Capacity() const { return capacity_; }
    std::int32_t Version() const { return version_; }
    const std::vector<T>& Items() const { return items_; }

    const T& operator[](std::int32_t i) const {
        assert(i >= 0 && i < Count());
        return items_[static_cast<std::size_t>(i)];
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // An indexer store: counts as a change.
    void Set(std::int32_t i, T value) {
        assert(i >= 0 && i < Count());
        items_[static_cast<std::size_t>(i)] = std::move(value);
        Changed();
    }

    void Add(T value) {
        Grow();
        items_.push_back(std::move(value));
        Changed();
    }

    void Insert(std::int32_t i, T value) {
        assert(i >= 0 && i <= Count());
        Grow();
        items_.insert(items_.begin() + i, std::move(value));
        Changed();
    }

    void RemoveAt(std::int32_t i) {
        assert(i >= 0 && i < Count());
        items_.erase(items_.begin() + i);
        Changed();
    }

    // Keeps the capacity.
    void Clear() {
        items_.clear();
        Changed();
    }

    bool operator==(const RecordList&) const = default;

private:
    void Grow() {
        if (Count() < capacity_) return;
        constexpr std::int32_t kMaxArrayLength = 0x7FEFFFFF;  // the runtime's largest array
        capacity_ = capacity_ == 0 ? 4 : capacity_ > kMaxArrayLength / 2 ? kMaxArrayLength : capacity_ * 2;
    }
    // The counter wraps like the 32-bit integer it is stored as.
    void Changed() { version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1u); }

    std::vector<T> items_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};
