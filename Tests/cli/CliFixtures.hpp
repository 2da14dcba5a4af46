#pragma once
// Fixtures of the command-line tests: the offices model and its description, the workbook its runs read,
// the result CSVs those runs must write, and running the command line as a separate program.

#include "support/TempFolder.hpp"
#include "support/WorkbookBuilder.hpp"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace CliTests {

inline std::string Fixture(const std::string& name) { return std::string(GRIDMARK_FIXTURES_DIR) + "/cli/" + name; }
inline const std::string OfficesModel = Fixture("offices.ifc");
inline const std::string OfficesDescription = Fixture("offices.json");
inline const std::string FailingViewsDescription = Fixture("offices-failing-views.json");

// Items the tests drive: the result palette and its list, the setup dialog's view tree and buttons.
constexpr short ResultPalette = 32601;
constexpr short ResultList = 8;
constexpr short CreateIssueButton = 1;
constexpr short ViewTree = 4;
constexpr short CheckButton = 9;
constexpr short CancelButton = 10;

// The first workbook edition's built-in path, mapped below the drive root.
inline const char* const Edition1Path =
    "C:\\Program Files\\Brelvanto\\Plandrel 29\\Add-Ons\\BVSG Add-Ons\\CORENET-X\\Industry Mapping 24 Sep 2025.xlsx";

// Two ARC requirements of walls, one of doors, one STR requirement of beams.
inline void WriteOfficesWorkbook(const std::filesystem::path& path)
{
    GridmarkTest::WriteIndustryMappingWorkbook(path, {{"ARC", "IfcWall", "STANDARD", "Pset_WallCommon", "IsExternal"},
                                                      {"ARC", "IfcWall", "STANDARD", "Pset_WallCommon", "FireRating"},
                                                      {"ARC", "IfcDoor", "DOOR", "Pset_DoorCommon", "FireRating"},
                                                      {"STR", "IfcBeam", "BEAM", "Pset_BeamCommon", "LoadBearing"}});
}

// The result CSV rows of the offices model, by discipline.
inline const std::string BeamRow = "1Oq3bH7Nz0XvK6m9cTeB01,Beam bare,IfcBeam,Pset_BeamCommon:LoadBearing,,0,0\n";
inline const std::string DoorRow = "1Oq3bH7Nz0XvK6m9cTeD01,Door bare,IfcDoor,Pset_DoorCommon:FireRating,,0,0\n";
inline const std::string RatingRow = "1Oq3bH7Nz0XvK6m9cTeW02,Wall no rating,IfcWall,,Pset_WallCommon:FireRating,0,0\n";
inline const std::string BareWallRow = "1Oq3bH7Nz0XvK6m9cTeW03,Wall bare,IfcWall,Pset_WallCommon:IsExternal;FireRating,,0,0\n";

// The offices model's work folder is named after its project, the top of the first element's containment.
inline std::filesystem::path OfficesResultCsv(const std::filesystem::path& dataDir)
{
    return dataDir / "Gridmark Validator" / "58D03951-1D7F-4087-9506-C0999DA0A001" / "GridmarkValidatorResult.csv";
}

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output and error
};

inline std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the command line with the arguments, standard input from `input`.
inline CommandResult RunCli(const std::vector<std::string>& args, const std::string& input = "")
{
    GridmarkTest::TempFolder scratch;
    const auto inputFile = scratch / "input.txt";
    GridmarkTest::WriteTextFile(inputFile, input);
    std::string command = Quoted(GRIDMARK_CLI_PATH);
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " < " + Quoted(inputFile.string()) + " 2>&1";
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The lines of the printed result table: from its header up to the line before `until`.
inline std::vector<std::string> TableLines(const std::string& output, const std::string& until = "result CSV: ")
{
    std::vector<std::string> table;
    bool inTable = false;
    for (const std::string& line : Lines(output)) {
        // The number column is right-aligned, so with ten rows or more the header starts with a blank.
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && line.compare(start, 13, "#  Element ID") == 0) inTable = true;
        else if (inTable && line.rfind(until, 0) == 0) break;
        if (inTable) table.push_back(line);
    }
    return table;
}

}  // namespace CliTests
