#pragma once
// Read access to the parts of a workbook file (a zip package). Each part is bounded in size, and all the
// parts read from one package together are bounded by the workbook budget.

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
    // The whole expanded part; false with a reason when it is missing, unreadable or over a limit.
    bool Read(const std::string& partName, std::string& content, std::string& error);
    // The expanded part handed to sink piece by piece as it is inflated, so that no part is held whole.
    // Stops when sink answers false (its reason is the caller's to keep).
    using Sink = std::function<bool(std::string_view piece)>;
    bool Stream(const std::string& partName, const Sink& sink, std::string& error);

    // Bytes inflated from this package so far.
    std::uint64_t Inflated() const { return inflated_; }

private:
    long long Locate(const std::string& partName) const;

    struct zip* archive_ = nullptr;
    std::uint64_t inflated_ = 0;
};

}  // namespace XL
