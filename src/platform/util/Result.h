#pragma once
// The result of an operation that can fail at run time (IO, a service): a value or the text of
// what went wrong. The caller decides what the failure means; taking the value of a failed
// Result is a programmer's mistake that ends the program with the error's text.

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/util/Assert.h"

namespace br {

[[noreturn]] void ValueOfFailedResult(std::string_view error);

struct Error {
    std::string text;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() {
        if (!ok()) ValueOfFailedResult(std::get<1>(v_).text);
        return std::get<0>(v_);
    }
    const T& value() const {
        if (!ok()) ValueOfFailedResult(std::get<1>(v_).text);
        return std::get<0>(v_);
    }
    T* operator->() { return &value(); }
    T& operator*() { return value(); }
    const std::string& error() const {
        BR_REQUIRE(!ok(), "error() of a successful Result");
        return std::get<1>(v_).text;
    }

private:
    std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error.text)), failed_(true) {}
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    std::string error_;
    bool failed_ = false;
};

inline Result<void> Ok() {
    return {};
}

}  // namespace br
