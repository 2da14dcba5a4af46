#pragma once
// Host paths are Windows paths ("C:\Program Files\..."). On this platform a drive letter maps to a folder
// under a configurable drive root: C:\a\b.xlsx -> <root>/C/a/b.xlsx. Other paths pass through unchanged.

#include <string>

namespace FW {

void SetDriveRoot(const std::string& nativeFolder);
const std::string& GetDriveRoot();

// Narrow UTF-8 host path to the native path that the C library can open.
std::string ToNativePath(const std::string& hostPath);

}  // namespace FW
