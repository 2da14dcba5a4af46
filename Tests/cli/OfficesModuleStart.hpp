#pragma once
// Starts the real module in a host of the offices model, as the in-process command-line tests use it: the
// drive and data folders under the test's folder, and the offices workbook installed as edition 1.
#include "cli/CliFixtures.hpp"

#include "core/ModelHost.hpp"

#include "FW/PathMapping.hpp"
#include "TQ/Driver.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace CliTests {

inline void StartModuleWithOfficesWorkbook(HostSim::ModelHost& host, const std::filesystem::path& folder)
{
    FW::SetDriveRoot((folder / "drive").string());
    host.SetDataFolder((folder / "data").string());
    TQ::Driver::ClearAlerts();
    ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    const std::filesystem::path workbook = FW::ToNativePath(Edition1Path);
    std::filesystem::create_directories(workbook.parent_path());
    WriteOfficesWorkbook(workbook);
}

}  // namespace CliTests
