/*
 * Maps edition numbers 1 and 2 to fixed host paths of the mapping workbooks, and copies a given
 * workbook to the native location of one of those paths, creating folders as needed.
 */
#include "cli/WorkbookInstall.hpp"

#include "FW/PathMapping.hpp"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace HostSim {

std::string EditionWorkbookPath(int edition)
{
    // A host path with backslashes; InstallEditionWorkbook converts it with FW::ToNativePath
    // before it touches the disk.
    const std::string folder = "C:\\Program Files\\Brelvanto\\Plandrel 29\\Add-Ons\\BVSG Add-Ons\\CORENET-X\\";
    switch (edition) {
        case 1: return folder + "Industry Mapping 24 Sep 2025.xlsx";
        case 2: return folder + "Industry Mapping 29 Nov 2024.xlsx";
        default: return std::string();
    }
}

std::string InstallEditionWorkbook(int edition, const std::string& workbook)
{
    const std::filesystem::path target = FW::ToNativePath(EditionWorkbookPath(edition));
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    // If creating the folders fails, the copy is skipped. The copy overwrites an existing file, so
    // installing again replaces the workbook.
    if (!error) std::filesystem::copy_file(workbook, target, std::filesystem::copy_options::overwrite_existing, error);
    if (error) throw std::runtime_error("cannot install the workbook " + workbook + " as " + target.string() + ": " + error.message());
    return target.string();
}

}  // namespace HostSim
