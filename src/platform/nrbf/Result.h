// A value or the reason there is none. Everything that reads outside input (a stored
// record, Base64 text) answers with one of these instead of throwing, so a damaged save
// can never unwind into the game.
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace nrbf {

// The failure side of a Result; converts to any Result<T>.
struct Error {
    std::string reason;
};

inline Error Fail(std::string reason) { return Error{std::move(reason)}; }

template <class T> class Result {
public:
    Result(T value) : value_(std::move(value)) {}             // NOLINT: implicit on purpose
    Result(Error error) : error_(std::move(error.reason)) {}  // NOLINT

    bool Ok() const { return value_.has_value(); }
    explicit operator bool() const { return Ok(); }

    const T& Value() const& {
        assert(Ok());
        return *value_;
    }
    T& Value() & {
        assert(Ok());
        return *value_;
    }
    T&& Value() && {
        assert(Ok());
        return std::move(*value_);
    }
    const T& operator*() const& { return Value(); }
    T& operator*() & { return Value(); }
    const T* operator->() const {
        assert(Ok());
        return &*value_;
    }
    T* operator->() {
        assert(Ok());
        return &*value_;
    }

    // Empty when Ok().
    const std::string& Reason() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

}  // namespace nrbf
