// Feeds the workbook reader damaged files: raw bytes as the .xlsx, or a valid zip whose parts the
// input fills, so the XML readers see arbitrary text behind a sound container.

#include "XL/Book.hpp"

#include <zip.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string& WorkbookPath()
{
    static const std::string path = "/tmp/gridmark_fuzz_workbook_" + std::to_string(getpid()) + ".xlsx";
    return path;
}

void WriteRaw(const std::string& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// The parts an Industry Mapping workbook is read from. The input's pieces (split at 0xFF bytes) replace
// them in turn from the one its first byte picks; the rest keep a minimal valid text.
struct Part {
    const char* name;
    const char* text;
};

const Part Parts[] = {
    {"[Content_Types].xml",
     "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
    {"xl/workbook.xml",
     "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
     "<sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"B\" sheetId=\"2\" r:id=\"rId2\"/>"
     "<sheet name=\"C\" sheetId=\"3\" r:id=\"rId3\"/></sheets></workbook>"},
    {"xl/_rels/workbook.xml.rels",
     "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
     "<Relationship Id=\"rId2\" Target=\"worksheets/sheet1.xml\"/>"
     "<Relationship Id=\"rId3\" Target=\"worksheets/sheet3.xml\"/>"
     "<Relationship Id=\"rId9\" Target=\"sharedStrings.xml\" "
     "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\"/>"
     "</Relationships>"},
    {"xl/sharedStrings.xml", "<sst><si><t>IfcWall</t></si><si><r><t>Pset_</t></r><r><t>WallCommon</t></r></si></sst>"},
    {"xl/worksheets/sheet3.xml",
     "<worksheet><sheetData><row r=\"1\"><c r=\"H1\" t=\"s\"><v>0</v></c><c r=\"I1\" t=\"inlineStr\"><is><t>x</t></is></c>"
     "</row></sheetData></worksheet>"},
    {"xl/worksheets/sheet1.xml", "<worksheet><sheetData/></worksheet>"},
};

bool WriteZip(const std::string& path, std::size_t first, std::string_view input)
{
    std::vector<std::string> texts;
    for (const Part& part : Parts) texts.emplace_back(part.text);
    for (std::size_t replaced = 0; !input.empty() && replaced < texts.size(); ++replaced) {
        const std::size_t cut = input.find('\xff');
        texts[(first + replaced) % texts.size()] = std::string(input.substr(0, cut));
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    }
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) return false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        zip_source_t* source = zip_source_buffer(archive, texts[i].data(), texts[i].size(), 0);
        if (source == nullptr || zip_file_add(archive, Parts[i].name, source, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

// What one load gave: whether it loaded, and the texts of the third sheet's cells in a window.
struct Outcome {
    bool loaded = false;
    std::string reason;
    std::u16string cells;
};

// Reads what the add-on reads: every text of the third sheet, row by row; then asks for the other sheets,
// which are read only now.
Outcome ReadWorkbook(const std::string& path, std::uint64_t budget)
{
    XL::SetWorkbookMemoryBudget(budget);
    Outcome outcome;
    XL::Book* book = xlCreateXMLBookW();
    const std::u16string widePath(path.begin(), path.end());
    outcome.loaded = book->load(widePath.c_str());
    outcome.reason = book->errorMessage() != nullptr ? book->errorMessage() : "";
    if (outcome.loaded) {
        if (outcome.reason != "ok") __builtin_trap();  // a load that succeeds says so
        XL::Sheet* sheet = book->getSheet(2);
        if (sheet == nullptr) __builtin_trap();  // load vouches for the third sheet
        // A cell reference can name row 1,048,576; a bounded window keeps each input quick.
        const int last = std::min(sheet->lastRow(), sheet->firstRow() + 2000);
        for (int row = sheet->firstRow(); row < last; ++row) {
            for (int col = 0; col < 16; ++col) {
                const XL::CellType type = sheet->cellType(row, col);
                const char16_t* text = sheet->readStr(row, col);
                if ((type == XL::CELLTYPE_STRING) != (text != nullptr)) __builtin_trap();  // text iff string
                outcome.cells += static_cast<char16_t>(u'0' + type);
                if (text != nullptr) outcome.cells += text;
                outcome.cells += u'|';
            }
        }
        // A loaded workbook has at least three sheets, so the first two exist.
        for (int index = 0; index < 2; ++index) {
            if (book->getSheet(index) == nullptr &&
                (book->errorMessage() == nullptr || std::string(book->errorMessage()) == "ok")) {
                __builtin_trap();  // a sheet that cannot be read says why
            }
        }
        if (book->getSheet(2) != sheet) __builtin_trap();  // the sheet read at load stays
    } else if (outcome.reason.empty() || outcome.reason == "ok") {
        __builtin_trap();  // a failed load always says why
    }
    book->release();
    return outcome;
}

constexpr std::uint64_t GenerousBudget = 64u << 20;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    XL::SetPartSizeLimit(64u << 20);
    return 0;
}

// Byte 0: bit 0 picks a zip of parts (else the bytes are the file), the rest which part the pieces start
// at. Byte 1: 0 for a generous budget, else the budget in steps of 256 bytes (the XML parser alone takes
// a few kilobytes). Then the file or the pieces.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string& path = WorkbookPath();
    if (data[0] & 1) {
        if (!WriteZip(path, (data[0] >> 1) % std::size(Parts), input)) return 0;
    } else {
        WriteRaw(path, input);
    }
    const Outcome generous = ReadWorkbook(path, GenerousBudget);
    if (data[1] != 0) {
        // A tighter budget may refuse the workbook, and then says so; what it reads is what the generous
        // budget read.
        const Outcome tight = ReadWorkbook(path, 256u * data[1]);
        if (tight.loaded && (!generous.loaded || tight.cells != generous.cells)) __builtin_trap();
        if (!tight.loaded && generous.loaded && tight.reason.find("of memory (while reading") == std::string::npos) {
            __builtin_trap();
        }
    }
    unlink(path.c_str());
    return 0;
}
