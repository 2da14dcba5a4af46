/*
 * Every exception keeps a message pointer and an error code; the three subclasses fix their
 * message to a literal and all use code -50. Default visibility and out-of-line destructors give
 * each type one exported identity, so catch clauses match across module boundaries.
 */
#pragma once
// The platform's exceptions. Their type information lives in the platform library, so a module catches
// what the platform throws.

#include <cstdint>
#include <exception>

namespace BV {

class __attribute__((visibility("default"))) Exception : public std::exception {
public:
    // Stores the pointer, not a copy, so the message text must outlive the exception.
    Exception(const char* message, std::int32_t errorCode) noexcept : message_(message), errorCode_(errorCode) {}
    ~Exception() override;
    // what() and GetMessage answer the same text.
    const char* what() const noexcept override { return message_; }
    const char* GetMessage() const noexcept { return message_; }
    std::int32_t GetErrorCode() const noexcept { return errorCode_; }

private:
    const char* message_;
    std::int32_t errorCode_;
};

class __attribute__((visibility("default"))) NullPointerException : public Exception {
public:
    NullPointerException() noexcept : Exception("Null pointer.", -50) {}
    ~NullPointerException() override;
};

class __attribute__((visibility("default"))) IllegalArgumentException : public Exception {
public:
    IllegalArgumentException() noexcept : Exception("Illegal argument.", -50) {}
    ~IllegalArgumentException() override;
};

class __attribute__((visibility("default"))) IndexOutOfBoundsException : public Exception {
public:
    IndexOutOfBoundsException() noexcept : Exception("Index out of bounds.", -50) {}
    ~IndexOutOfBoundsException() override;
};

}  // namespace BV
