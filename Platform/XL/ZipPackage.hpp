#pragma once
// Read access to the parts of a workbook file (a zip package). Each part is bounded in the size it
// expands to.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct zip;

namespace XL {

class ZipPackage {
public:
    ZipPackage() = default;
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool Open(const std::string& nativePath, std::string& error);
    bool Contains(const std::string& partName) const;
    // The expanded part handed to sink piece by piece as it is inflated, so that no part is held whole.
    // False with a reason when the part is missing, unreadable or over its limit. Stops when sink answers
    // false (its reason is the caller's to keep).
    using Sink = std::function<bool(std::string_view piece)>;
    bool Stream(const std::string& partName, const Sink& sink, std::string& error);

private:
    long long Locate(const std::string& partName) const;

    struct zip* archive_ = nullptr;
};

}  // namespace XL
