#pragma once
// Read access to the parts of a workbook file (a zip package), each part bounded in size.

#include <string>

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
    // The whole expanded part; false with a reason when it is missing, unreadable or over the size limit.
    bool Read(const std::string& partName, std::string& content, std::string& error) const;

private:
    long long Locate(const std::string& partName) const;

    struct zip* archive_ = nullptr;
};

}  // namespace XL
