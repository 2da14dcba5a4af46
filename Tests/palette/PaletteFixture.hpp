/*
 * Gives tests a fixture that starts the module in the simulated host and points the model's data
 * folder at a fresh temporary folder. The model has one element whose GUID names the work folder
 * that holds the result CSV. A test writes the CSV with WriteCsv and opens the result palette
 * through its menu command with ShowPalette. It then drives and reads the palette's items through
 * driver, by the item numbers below. TearDown fails the test when the host has recorded any fault,
 * and CsvRow builds well-formed lines for WriteCsv.
 */
#pragma once
// The real module in the simulated host, with a model whose work folder lies in a temporary data folder,
// and the result palette driven as the user drives it.

#include "core/Host.hpp"

#include "support/TempFolder.hpp"

#include "BV/Guid.hpp"
#include "SDK/API_Guid.hpp"
#include "TQ/Driver.hpp"
#include "TQ/Panel.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace GridmarkTest {

// ShowPalette delivers item 1 of this menu and then looks the palette up by this ID; if no panel
// has it, ShowPalette throws.
inline constexpr int ResultPaletteId = 32601;
inline constexpr std::int16_t ResultsMenu = 32520;

// Palette items.
inline constexpr short CreateIssueButton = 1;
inline constexpr short DeleteButton = 2;
inline constexpr short FilterSplitButton = 3;
inline constexpr short TypeFilterPopUp = 4;
inline constexpr short PropertyFilterPopUp = 5;
inline constexpr short SelectElementsButton = 6;
inline constexpr short IssueCommentsButton = 7;
// Column reads the list's rows through this item, and ListedNames takes their second tab field.
inline constexpr short ResultList = 8;

// One line of the result CSV as the validation run writes it.
struct CsvRow {
    // The defaults describe a wall that lacks Pset_WallCommon:FireRating, with no missing values
    // and both flags "0".
    CsvRow(std::string globalId, std::string name, std::string ifcType = "IfcWall",
           std::string missingProperties = "Pset_WallCommon:FireRating", std::string missingValues = "",
           std::string deleted = "0", std::string issue = "0")
        : globalId(std::move(globalId)), name(std::move(name)), ifcType(std::move(ifcType)),
          missingProperties(std::move(missingProperties)), missingValues(std::move(missingValues)),
          deleted(std::move(deleted)), issue(std::move(issue))
    {
    }

    std::string globalId;
    std::string name;
    std::string ifcType;
    std::string missingProperties;
    std::string missingValues;
    std::string deleted;
    // The deleted and issue flags are kept as text, so a test can write values other than "0" or
    // "1".
    std::string issue;

    // Fields are joined without quoting, so a comma or quote inside one reaches the file
    // unchanged; the line always ends in "\n".
    std::string Line() const
    {
        return globalId + "," + name + "," + ifcType + "," + missingProperties + "," + missingValues + "," + deleted + "," +
               issue + "\n";
    }
};

// The host element of a GlobalId in the test model.
inline API_Guid ElementOf(int number)
{
    char text[40];
    // The number fills the last group as 12 zero-padded digits, so 7 gives
    // "00000000-0000-4000-8000-000000000007"; the 40-byte buffer holds those 36 characters and the
    // terminator.
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", number);
    return GuidToAPIGuid(BV::Guid(text));
}

class PaletteTest : public ::testing::Test {
protected:
    // The model's first element names the work folder.
    static inline const API_Guid ModelRoot = GuidToAPIGuid(BV::Guid("5A1E0000-0000-4000-8000-00000000F00D"));

    void SetUp() override
    {
        // Entry 4 of the special folders is aimed at the temporary folder, which is the root that
        // WorkFolder builds on.
        host.Model().specialFolders[4] = data.Path().string();
        host.Model().translatorNames = {"IFC2x3 General", "IFC+SG Export"};
        host.Model().elements = {ModelRoot};
        // If the module cannot be loaded, the test stops here and prints the host's load error.
        ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    }

    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when at least one fault exists.
    void TearDown() override { EXPECT_TRUE(host.Faults().empty()) << host.Faults().front(); }

    std::filesystem::path WorkFolder() const
    {
        // The folder's last part is ModelRoot's GUID text, so it changes whenever that GUID
        // changes.
        return data / "Gridmark Validator" / APIGuidToGuid(ModelRoot).ToString();
    }
    std::filesystem::path ResultCsvPath() const { return WorkFolder() / "GridmarkValidatorResult.csv"; }

    void WriteCsv(const std::string& text)
    {
        // The folders are created first, because a fresh temporary folder has no work folder yet.
        std::filesystem::create_directories(WorkFolder());
        WriteTextFile(ResultCsvPath(), text);
    }
    void WriteCsv(std::initializer_list<CsvRow> rows)
    {
        std::string text;
        for (const CsvRow& row : rows) text += row.Line();
        WriteCsv(text);
    }
    // Lines are split on "\n" only: a "\r" stays at the end of its line, and text after the last
    // "\n" is dropped, so "a\nb" gives just "a".
    std::vector<std::string> CsvLines() const
    {
        std::vector<std::string> lines;
        std::string text = ReadTextFile(ResultCsvPath());
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    // Makes the GlobalId known to the host's object accessor as that element.
    void AddModelElement(const std::string& globalId, int number)
    {
        // Later lookups of that GlobalId return the element that ElementOf(number) gives.
        host.Model().elementsByGlobalId[globalId] = ElementOf(number);
    }

    // Menu "Gridmark Validation Results...".
    TQ::Panel& ShowPalette()
    {
        // The command must return 0. The lookup failure throws instead of asserting, because an
        // ASSERT cannot leave a function that returns a reference.
        EXPECT_EQ(host.DeliverMenuCommand(ResultsMenu, 1), 0);
        TQ::Panel* palette = TQ::Driver::FindPanel(ResultPaletteId);
        if (palette == nullptr) throw std::logic_error("no result palette");
        return *palette;
    }

    TQ::ItemView Read(const TQ::Panel& palette, short item) const { return driver.Read(palette, item); }

    // The texts of one tab field, row by row.
    std::vector<std::string> Column(const TQ::Panel& palette, short field) const
    {
        std::vector<std::string> texts;
        for (const TQ::ListRowView& row : driver.Read(palette, ResultList).rows) texts.push_back(row.texts.at(field - 1));
        return texts;
    }
    std::vector<std::string> ListedNames(const TQ::Panel& palette) const { return Column(palette, 2); }

    // Enabled state of items 1, 2, 6 and 7.
    std::vector<bool> ActionButtonsEnabled(const TQ::Panel& palette) const
    {
        // The order is fixed as Create Issue, Delete, Select Elements, Issue Comments, and it is
        // the order AllEnabled and AllDisabled follow.
        std::vector<bool> enabled;
        for (const short item : {CreateIssueButton, DeleteButton, SelectElementsButton, IssueCommentsButton})
            enabled.push_back(driver.Read(palette, item).enabled);
        return enabled;
    }

    // data is declared first, so it is built before host and driver and destroyed after them.
    TempFolder data;
    HostSim::Host host;
    TQ::Driver driver;
};

// These are the expected values of ActionButtonsEnabled, one per button in its order.
inline const std::vector<bool> AllEnabled{true, true, true, true};
inline const std::vector<bool> AllDisabled{false, false, false, false};

}  // namespace GridmarkTest
