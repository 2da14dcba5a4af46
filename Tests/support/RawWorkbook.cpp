/*
 * Writes a bare spreadsheet package by hand. The workbook part lists sheets S1, S2, ... under ids
 * rId1, rId2, .... The workbook relationships point each id at worksheets/sheetN.xml, each
 * worksheet part wraps the caller's inner XML, and a shared string part is written only for a
 * non-empty item text. Unlike WorkbookBuilder::Save, it writes no content types part, no package
 * relationships and no XML declarations.
 */
#include "support/RawWorkbook.hpp"

#include "support/ZipFile.hpp"

namespace GridmarkTest {

void WriteRawWorkbook(const std::filesystem::path& path, const std::vector<std::string>& sheets,
                      const std::string& sharedStrings)
{
    const std::string relationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string workbook = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"" + relationshipTypes + "\"><sheets>";
    std::string relationships = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    GridmarkTest::ZipEntries entries;
    // The loop counts from 1, and that one number serves as sheet name, sheetId, relationship id
    // and part name, so sheets[0] becomes S1 in sheet1.xml under rId1.
    for (std::size_t i = 1; i <= sheets.size(); ++i) {
        const std::string n = std::to_string(i);
        workbook += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relationships += "<Relationship Id=\"rId" + n + "\" Type=\"" + relationshipTypes +
                         "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        entries.emplace_back("xl/worksheets/sheet" + n + ".xml",
                             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                                 sheets[i - 1] + "</worksheet>");
    }
    // The shared strings relationship uses rIdS, an id that cannot match the numbered sheet ids.
    if (!sharedStrings.empty()) {
        relationships += "<Relationship Id=\"rIdS\" Type=\"" + relationshipTypes +
                         "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        entries.emplace_back("xl/sharedStrings.xml",
                             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                                 sharedStrings + "</sst>");
    }
    entries.emplace_back("xl/workbook.xml", workbook + "</sheets></workbook>");
    entries.emplace_back("xl/_rels/workbook.xml.rels", relationships + "</Relationships>");
    GridmarkTest::WriteZipFile(path, entries);
}

}  // namespace GridmarkTest
