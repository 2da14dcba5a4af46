#pragma once
// The host's result type: a value or an error. Callers test it before they take either; taking the one
// it does not hold goes to the host's handler, which throws.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace PLAPI {

struct Error {
    std::int32_t code = 0;
    std::string message;
};

// Thrown by the host's handler when a result is unwrapped for what it does not hold.
[[noreturn]] void UnwrapFailed(const Error* error);

template <typename T>
class Result {
public:
    Result(T value) : content_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : content_(std::in_place_index<1>, std::move(error)) {}

    bool IsOk() const { return content_.index() == 0; }
    bool IsErr() const { return content_.index() == 1; }

    const T& Unwrap() const&
    {
        if (!IsOk()) UnwrapFailed(&std::get<1>(content_));
        return std::get<0>(content_);
    }
    T Unwrap() &&
    {
        if (!IsOk()) UnwrapFailed(&std::get<1>(content_));
        return std::move(std::get<0>(content_));
    }
    const Error& UnwrapErr() const
    {
        if (!IsErr()) UnwrapFailed(nullptr);
        return std::get<1>(content_);
    }

private:
    std::variant<T, Error> content_;
};

}  // namespace PLAPI
