#pragma once
// Where the host's installation keeps the add-on's two Industry Mapping editions (host paths, which the
// file layer maps under the drive root), and putting a workbook there.

#include <string>

namespace HostSim {

// The host path of edition 1 or 2; empty for any other number.
std::string EditionWorkbookPath(int edition);

// Copies the workbook to the native path of the edition's host path, creating its folders. Throws
// std::runtime_error with a message for the user when it cannot.
std::string InstallEditionWorkbook(int edition, const std::string& workbook);

}  // namespace HostSim
