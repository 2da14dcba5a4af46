// gridmark_workbook_bench
//
// Peak memory of reading a workbook whose eight sheets all name one 100 MB worksheet part, as the
// validation run reads it (the requirement table from the third sheet), each kind of part read in a
// process of its own; then the same with a 100 MB shared string table of empty items beside it; last, a
// workbook at the size limits: a 250 MB part of empty cells beside 250 MB of empty shared strings. The
// workbook file itself stays small: its parts are repetitive.

#include "BenchFolder.hpp"
#include "ChildMeasurement.hpp"

#include "support/ZipFile.hpp"
#include "validation/ReadRequirementTable.hpp"
#include "validation/RequirementTable.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t PartBytes = 100ull * 1000 * 1000;
constexpr std::uint64_t LimitBytes = 250ull * 1000 * 1000;
constexpr int Sheets = 8;
constexpr double GoalMiB = 700.0;

struct PartKind {
    const char* name;
    std::string row;  // one row of cells, repeated to fill the part
    std::string item; // when not empty: the shared string table is filled with this item instead
    std::uint64_t partBytes = PartBytes;  // of the worksheet part, and of the shared strings when filled
};

std::vector<PartKind> Kinds()
{
    std::string blanks = "<row>";
    for (int i = 0; i < 1000; ++i) blanks += "<c/>";
    std::string inlineText = "<row>";
    std::string shared = "<row>";
    for (int i = 0; i < 5; ++i) {
        inlineText += "<c t=\"inlineStr\"><is><t>IfcWall</t></is></c>";
        shared += "<c t=\"s\"><v>" + std::to_string(i) + "</v></c>";
    }
    return {{"formatted empty cells", blanks + "</row>", ""},
            {"inline strings", inlineText + "</row>", ""},
            {"shared strings", shared + "</row>", ""},
            {"empty shared strings", shared + "</row>", "<si/>"},
            {"both at the limits", blanks + "</row>", "<si/>", LimitBytes}};
}

void WriteWorkbook(const std::filesystem::path& path, const PartKind& kind)
{
    const std::string types = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string workbook = "<workbook xmlns:r=\"" + types + "\"><sheets>";
    for (int i = 1; i <= Sheets; ++i) workbook += "<sheet name=\"S" + std::to_string(i) + "\" r:id=\"rId1\"/>";
    const std::string strings = "<si><t>ARC</t></si><si><t>IfcWall</t></si><si><t>STANDARD</t></si>"
                                "<si><t>Pset_WallCommon</t></si><si><t>FireRating</t></si>";
    GridmarkTest::ZipEntries entries = {
        {"xl/workbook.xml", workbook + "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"" + types + "/worksheet\" Target=\"worksheets/one.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + types + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"}};
    std::vector<GridmarkTest::RepeatedEntry> repeated = {
        {"xl/worksheets/one.xml", "<worksheet><sheetData>", kind.row, kind.partBytes / kind.row.size(),
         "</sheetData></worksheet>"}};
    if (kind.item.empty()) {
        entries.emplace_back("xl/sharedStrings.xml", "<sst>" + strings + "</sst>");
    } else {
        repeated.push_back({"xl/sharedStrings.xml", "<sst>" + strings, kind.item, kind.partBytes / kind.item.size(),
                            "</sst>"});
    }
    GridmarkTest::WriteZipFile(path, entries, repeated);
}

int RunChild(const std::string& path, int reportFd)
{
    const GridmarkBench::WorkloadStart start = GridmarkBench::WorkloadStart::Now();
    Gridmark::RequirementTable table;
    std::string whyNot;
    const bool read = Gridmark::ReadRequirementTable(BV::UniString(path.c_str()), BV::UniString("All"), table, &whyNot);
    GridmarkBench::ReportMeasurement(reportFd, start,
                                     read ? std::to_string(table.GetSize()) + " class keys" : "not read: " + whyNot);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
            return RunChild(argv[2], GridmarkBench::ReportFdArgument(argc, argv));
        }
        const GridmarkBench::BenchFolder folder(std::nullopt);
        std::printf("Reading a workbook of %d sheets that name one part of %.0f MB, or %.0f MB at the limits "
                    "(goal: peak under %.0f MiB)\n",
                    Sheets, static_cast<double>(PartBytes) / 1e6, static_cast<double>(LimitBytes) / 1e6, GoalMiB);
        for (const PartKind& kind : Kinds()) {
            const std::filesystem::path path = folder.Path() / "one-part.xlsx";
            WriteWorkbook(path, kind);
            const GridmarkBench::Measurement m = GridmarkBench::MeasureInChild(argv[0], {"--child", path.string()});
            const double peakMiB = static_cast<double>(m.peakKiB) / 1024.0;
            std::printf("%-22s file %6.1f KiB, read in %6.2f s, peak %7.1f MiB (%s); %s\n", kind.name,
                        static_cast<double>(std::filesystem::file_size(path)) / 1024.0, m.seconds, peakMiB,
                        peakMiB < GoalMiB ? "met" : "MISSED", m.detail.c_str());
            std::fflush(stdout);
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gridmark_workbook_bench: %s\n", e.what());
        return 1;
    }
}
