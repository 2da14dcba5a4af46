#pragma once
// One file or folder name (no separators).

#include "BV/UniString.hpp"

namespace FW {

class Name {
public:
    Name() = default;
    Name(const BV::UniString& text) : text_(text) {}
    Name(const char* text) : text_(text) {}

    const BV::UniString& ToUniString() const { return text_; }
    bool IsEmpty() const { return text_.IsEmpty(); }

private:
    BV::UniString text_;
};

}  // namespace FW
