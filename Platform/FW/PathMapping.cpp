/*
 * Maps Windows-style host paths to native paths under a process-wide drive root held in a
 * function-local static. SetDriveRoot replaces the root and ToNativePath reads it on each call, so
 * a new root affects only later conversions.
 */
#include "FW/PathMapping.hpp"

#include <cctype>

namespace FW {

namespace {
std::string& DriveRoot()
{
    static std::string root = "/";
    return root;
}
}  // namespace

void SetDriveRoot(const std::string& nativeFolder)
{
    // An empty folder falls back to "/".
    DriveRoot() = nativeFolder.empty() ? std::string("/") : nativeFolder;
}

const std::string& GetDriveRoot() { return DriveRoot(); }

std::string ToNativePath(const std::string& hostPath)
{
    const bool drivePath = hostPath.size() >= 3 && std::isalpha(static_cast<unsigned char>(hostPath[0])) &&
                           hostPath[1] == ':' && (hostPath[2] == '\\' || hostPath[2] == '/');
    if (!drivePath) return hostPath;
    std::string native = DriveRoot();
    // With root "/mnt/d", "c:\a\b" gives "/mnt/d/C/a/b"; the default root gives "/C/a/b".
    if (native.back() != '/') native += '/';
    native += static_cast<char>(std::toupper(static_cast<unsigned char>(hostPath[0])));
    for (std::size_t i = 2; i < hostPath.size(); ++i) native += hostPath[i] == '\\' ? '/' : hostPath[i];
    return native;
}

}  // namespace FW
