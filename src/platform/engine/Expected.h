// "It worked, here is the value" or "it failed, and this is why": the one answer every
// call outside the record parser gives when it can fail for a reason worth telling the
// player or the log (opening a backend, reading a script, a bad option). Nothing here
// throws; the reason is a whole sentence fit for the log.
//
//   Expected<std::unique_ptr<Device>> Open(...);      // a value or a reason
//   Expected<> Prepare(...);                          // nothing, or a reason
//   if (auto d = Open(...); !d) Log::Error(d.Why());
//   return Failure("cannot write " + path);           // converts to any Expected<T>
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// The failing side; converts to any Expected<T>.
struct Failure {
    explicit Failure(std::string why) : why(std::move(why)) {}
    std::string why;
};

template <class T = void> class [[nodiscard]] Expected {
public:
    Expected(T value) : value_(std::move(value)) {}              // NOLINT: implicit on purpose
    Expected(Failure failure) : why_(std::move(failure.why)) {}  // NOLINT

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    T& Value() & {
        assert(Ok());
        return *value_;
    }
    const T& Value() const& {
        assert(Ok());
        return *value_;
    }
    T&& Value() && {
        assert(Ok());
        return std::move(*value_);
    }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T&& operator*() && { return std::move(*this).Value(); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    // Empty when Ok().
    const std::string& Why() const { return why_; }

private:
    std::optional<T> value_;
    std::string why_;
};

template <> class [[nodiscard]] Expected<void> {
public:
    Expected() = default;
    Expected(Failure failure) : failed_(true), why_(std::move(failure.why)) {}  // NOLINT

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Why() const { return why_; }

private:
    bool failed_ = false;
    std::string why_;
};
