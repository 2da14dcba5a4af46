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

// Every translator of the host's model writes `exported` as its IFC file.
inline void ExportThroughEveryTranslator(HostSim::ModelHost& host, const std::filesystem::path& exported)
{
    for (std::size_t i = 0; i < host.LoadedModel().translators.size(); ++i) host.SetTranslatorFile(i, exported.string());
}

// Menu "Gridmark Validator..." with Check on the ground floor view: the run and, after a result, its palette.
inline void RunValidatorOnGroundFloor(HostSim::ModelHost& host)
{
    TQ::Driver::SetModalScript([](TQ::Driver& driver, TQ::Panel& dialog) {
        driver.SelectTreeItem(dialog, ViewTree, 3);
        driver.Click(dialog, CheckButton);
    });
    EXPECT_EQ(host.DeliverMenuCommand(32510, 1), 0);
    TQ::Driver::ClearModalScript();
}

// The result CSV's records joined, and with one record's deleted (column 5) or issue (column 6) flag set.
inline std::string JoinedRecords(const std::vector<std::string>& records)
{
    std::string text;
    for (const std::string& record : records) text += record;
    return text;
}

inline std::string RecordsWithFlag(std::vector<std::string> records, std::size_t record, int column)
{
    std::string& changed = records.at(record);
    changed.replace(changed.size() - (column == 5 ? 4 : 2), 1, "1");
    return JoinedRecords(records);
}

}  // namespace CliTests
