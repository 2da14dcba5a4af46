// The printed rows table keeps one row per line and its columns aligned on a terminal: control characters
// in a cell are shown escaped, and a CJK character takes two cells of its column's width.
#include "cli/CliFixtures.hpp"

#include <gtest/gtest.h>

namespace CliTests {
namespace {

using Texts = std::vector<std::string>;

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The printed rows table of a run over the offices model whose names are replaced as given (STEP texts).
Texts TableWithNames(const std::vector<std::pair<std::string, std::string>>& names)
{
    GridmarkTest::TempFolder folder;
    const auto model = folder / "offices.ifc";
    std::string ifc = GridmarkTest::ReadTextFile(OfficesModel);
    for (const auto& [from, to] : names) ifc = Replaced(ifc, from, to);
    GridmarkTest::WriteTextFile(model, ifc);
    const auto workbook = folder / "mapping.xlsx";
    WriteOfficesWorkbook(workbook);

    const CommandResult result =
        RunCli({"validate", model.string(), "--data-dir", (folder / "data").string(), "--workbook", workbook.string()});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return TableLines(result.output);
}

TEST(RowTable, EscapesLineBreaksAndTabsAndCountsWideCharactersTwice)
{
    EXPECT_EQ(TableWithNames({{"'Beam bare'", "'Beam\\X2\\0009\\X0\\bare'"},                  // a tab
                              {"'Door bare'", "'Door\\X2\\000A\\X0\\bare\\X2\\001B\\X0\\'"},  // a line break and an escape
                              {"'Wall no rating'", "'Wall\\X2\\009B\\X0\\rating'"},          // a C1 control
                              {"'Wall bare'", "'\\X2\\58995899\\X0\\ bare'"}}),                // two CJK characters
              (Texts{"#  Element ID        IFC Type  Description         Issue",
                     "1  Beam\\tbare        IfcBeam   Missing Properties",
                     "2  Door\\nbare\\x1B    IfcDoor   Missing Properties",
                     "3  Wall\\u009Brating  IfcWall   Missing Values",
                     "4  \u5899\u5899 bare         IfcWall   Missing Properties"}));
}

// A name holding a backslash and "n" must not read as one holding a line break; the line and paragraph
// separators break lines like a line feed does.
TEST(RowTable, DoublesBackslashesAndEscapesLineAndParagraphSeparators)
{
    EXPECT_EQ(TableWithNames({{"'Beam bare'", "'Beam\\\\nbare'"},                           // a backslash, then "n"
                              {"'Door bare'", "'Door\\X2\\000A\\X0\\bare'"},              // a line break
                              {"'Wall no rating'", "'Wall\\X2\\2028\\X0\\rating'"},        // a line separator
                              {"'Wall bare'", "'Wall\\X2\\2029\\X0\\bare'"}}),            // a paragraph separator
              (Texts{"#  Element ID        IFC Type  Description         Issue",
                     "1  Beam\\\\nbare       IfcBeam   Missing Properties",
                     "2  Door\\nbare        IfcDoor   Missing Properties",
                     "3  Wall\\u2028rating  IfcWall   Missing Values",
                     "4  Wall\\u2029bare    IfcWall   Missing Properties"}));
}

}  // namespace
}  // namespace CliTests
