/*
 * Each pointer holds one control block that pairs a count with the object. Copies share the block
 * and raise the count, moves hand it over, and Release drops this pointer's claim, deleting object
 * and block when the count reaches zero. A null object never gets a block, so a non-null block
 * always has an object.
 */
#pragma once
// Shared ownership of one object through a counted control block; the object goes with the last reference.
// Header-only: the control block is allocated by the module that makes the first reference.

#include <cstddef>
#include <utility>

namespace BV {

template <typename T>
class CountedPtr {
public:
    struct ControlBlock {
        std::size_t count;
        T* object;
    };

    CountedPtr() noexcept = default;
    CountedPtr(std::nullptr_t) noexcept {}
    explicit CountedPtr(T* object) : control_(object != nullptr ? new ControlBlock{1, object} : nullptr) {}
    CountedPtr(const CountedPtr& other) noexcept : control_(other.control_) { if (control_) ++control_->count; }
    CountedPtr(CountedPtr&& other) noexcept : control_(std::exchange(other.control_, nullptr)) {}
    // Takes the argument by value: the copy or move is made first, then swapped in, and the
    // argument's destructor releases the old block, so self-assignment is harmless.
    CountedPtr& operator=(CountedPtr other) noexcept
    {
        std::swap(control_, other.control_);
        return *this;
    }
    ~CountedPtr() { Release(); }

    T* Get() const noexcept { return control_ != nullptr ? control_->object : nullptr; }
    T& operator*() const noexcept { return *Get(); }
    T* operator->() const noexcept { return Get(); }
    explicit operator bool() const noexcept { return control_ != nullptr; }
    bool IsNull() const noexcept { return control_ == nullptr; }
    std::size_t GetRefCount() const noexcept { return control_ != nullptr ? control_->count : 0; }
    void Reset() noexcept { Release(); }

    // Compares the objects, not the control blocks.
    friend bool operator==(const CountedPtr& a, const CountedPtr& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const CountedPtr& a, std::nullptr_t) noexcept { return a.IsNull(); }

private:
    void Release() noexcept
    {
        ControlBlock* control = std::exchange(control_, nullptr);
        if (control != nullptr && --control->count == 0) {
            delete control->object;
            delete control;
        }
    }

    ControlBlock* control_ = nullptr;
};

}  // namespace BV
