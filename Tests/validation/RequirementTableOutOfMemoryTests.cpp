// Memory running out while the workbook is read: the reading fails with the cause and an empty table,
// and no exception leaves it. This program's operator new fails large requests on demand.
#include "validation/ReadRequirementTable.hpp"

#include "support/TempFolder.hpp"
#include "support/ZipFile.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {
// Requests of this many bytes or more fail while a test arms it.
std::atomic<std::size_t> failingSize{std::numeric_limits<std::size_t>::max()};

void* Allocate(std::size_t size)
{
    if (size >= failingSize.load()) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
}  // namespace

// Blocks the C++ library made before this program's operator new took over may come back here; the
// sanitizer would count that as a mismatch of allocator and deallocator, which it is not.
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0"; }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

struct ArmedFailure {
    explicit ArmedFailure(std::size_t size) { failingSize = size; }
    ~ArmedFailure() { failingSize = std::numeric_limits<std::size_t>::max(); }
};

// One requirement row on the third sheet whose set name is a shared string of 12 million characters,
// which takes one block of memory far larger than anything else the reading needs.
void WriteAnnouncingWorkbook(const std::filesystem::path& path)
{
    GridmarkTest::WriteZipFile(
        path,
        {{"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"a\" r:id=\"rId1\"/><sheet name=\"b\" "
                             "r:id=\"rId1\"/><sheet name=\"c\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<Relationships><Relationship Id=\"rId1\" Type=\"t/worksheet\" Target=\"worksheets/sheet.xml\"/>"
          "<Relationship Id=\"rId2\" Type=\"t/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
         {"xl/sharedStrings.xml", "<sst><si><t>" + std::string(12u << 20, 'x') + "</t></si></sst>"},
         {"xl/worksheets/sheet.xml",
          "<worksheet><sheetData><row r=\"1\"><c r=\"H1\"><v>1</v></c></row><row r=\"2\"><c r=\"H2\" t=\"inlineStr\"><is><t>ARC</t></is></c>"
          "<c r=\"I2\" t=\"inlineStr\"><is><t>IfcWall</t></is></c><c r=\"K2\" t=\"s\"><v>0</v></c></row>"
          "</sheetData></worksheet>"}});
}

TEST(ReadRequirementTableOutOfMemory, FailsWithTheCauseAndAnEmptyTable)
{
    GridmarkTest::TempFolder folder;
    const std::filesystem::path path = folder / "announcing.xlsx";
    WriteAnnouncingWorkbook(path);
    Gridmark::RequirementTable table;
    std::string whyNot;
    bool read = true;
    {
        const ArmedFailure failure(16u << 20);
        read = Gridmark::ReadRequirementTable(BV::UniString(path.string()), "All", table, &whyNot);
    }
    EXPECT_FALSE(read);
    EXPECT_EQ(whyNot, "there is not enough memory to read it");
    EXPECT_TRUE(table.IsEmpty());

    // With the memory back the same workbook is read.
    whyNot.clear();
    EXPECT_TRUE(Gridmark::ReadRequirementTable(BV::UniString(path.string()), "All", table, &whyNot)) << whyNot;
    EXPECT_EQ(table.GetSize(), 1u);
}

}  // namespace
