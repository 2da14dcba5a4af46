#pragma once
// A place in the file system, as the host hands it over and as the user sees it (its display text is the
// full path).

#include "BV/UniString.hpp"
#include "FW/Name.hpp"

#include <string>

namespace FW {

class Location {
public:
    Location() = default;
    explicit Location(const BV::UniString& path) : path_(path) {}

    bool IsEmpty() const { return path_.IsEmpty(); }
    // The location of the entry `name` inside this folder location; an empty name leaves it unchanged.
    Location operator+(const Name& name) const;
    void AppendToLocal(const Name& name) { *this = *this + name; }

    BV::UniString ToDisplayText() const { return path_; }
    // The path the C library opens: drive paths are mapped under the drive root.
    std::string ToNativePath() const;

    friend bool operator==(const Location&, const Location&) = default;

private:
    BV::UniString path_;
};

}  // namespace FW
