// Engine objects and the weak handles that refer to them. Every scene object and
// component has an {index, generation} id in one registry; a Ref<T> checks that id on
// every access, so it turns false once its target is destroyed and never dangles.
#pragma once

#include <cassert>
#include <cstdint>
#include <type_traits>

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never alive
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    Object(const Object&);             // a copy is a new object with its own id
    Object& operator=(const Object&);  // keeps this object's id
    virtual ~Object();

    ObjectId Id() const { return id_; }
    static bool Alive(ObjectId id);
    static std::size_t LiveCount();

private:
    ObjectId id_;
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}                                                     // NOLINT
    Ref(T* target) : ptr_(target), id_(target ? target->Id() : ObjectId{}) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT

    T* Get() const { return ptr_ != nullptr && Object::Alive(id_) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p != nullptr && "Ref used after its target was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    // Same target (both may be stale).
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return Get() == p; }
    ObjectId Id() const { return id_; }
    void Reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    ObjectId id_;
};
