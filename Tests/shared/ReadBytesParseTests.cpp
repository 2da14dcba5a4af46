// IfcOpenShell parses the very bytes the exchange-structure reader read. The path is opened once, so a
// file replaced or removed after the reading is not what the parser sees; and the bytes end with a byte
// at which the parser stops, so it never reads past them, whatever blanks and comments end the file.
#include "ExchangeStructure/ExchangeStructureReader.hpp"
#include "IfcParseLog/IfcParseLog.hpp"
#include "IfcParseLog/ParseInFull.hpp"

#include "support/TempFolder.hpp"

#include <ifcparse/IfcFile.h>
#include <ifcparse/IfcSpfStream.h>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ExchangeStructure::Reading;

std::string Model(const std::string& wallName, const std::string& ending = "\n")
{
    return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [ReferenceView]'),'2;1');\n"
           "FILE_NAME('a.ifc','2026-01-01T00:00:00',(''),(''),'x','y','');\nFILE_SCHEMA(('IFC4'));\nENDSEC;\n"
           "DATA;\n#1=IFCWALL('2O2Fr$t4X7Zf8NOew3FLOH',$,'" +
           wallName + "',$,$,$,$,$,.STANDARD.);\nENDSEC;\nEND-ISO-10303-21;" + ending;
}

// The names of the walls the library parsed.
std::vector<std::string> WallNames(IfcParse::IfcFile& file)
{
    std::vector<std::string> names;
    aggregate_of_instance::ptr walls = file.instances_by_type("IfcWall");
    if (!walls) return names;
    for (IfcUtil::IfcBaseClass* wall : *walls)
        names.push_back(static_cast<std::string>(static_cast<IfcUtil::IfcBaseEntity*>(wall)->get("Name")));
    return names;
}

TEST(OneReadOfTheFile, TheParserReadsWhatTheReaderReadThoughTheFileChangedSince)
{
    GridmarkTest::TempFolder folder;
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced ? "replaced" : "removed");
        const auto path = folder / "model.ifc";
        GridmarkTest::WriteTextFile(path, Model("Read once"));
        ExchangeStructure::FileBytes bytes;
        const Reading reading = ExchangeStructure::ReadFile(path.string(), bytes);
        ASSERT_EQ(reading.outcome, Reading::Outcome::Read) << reading.problem;
        if (replaced) {
            GridmarkTest::WriteTextFile(folder / "replacement.ifc", Model("Written after the reading"));
            std::filesystem::rename(folder / "replacement.ifc", path);
        } else {
            std::filesystem::remove(path);
        }

        const IfcParseLog::ParsedInFull parsed = IfcParseLog::ParseInFull(std::move(bytes));
        ASSERT_NE(parsed.file, nullptr) << parsed.problem;
        EXPECT_EQ(WallNames(*parsed.file), std::vector<std::string>{"Read once"});
    }
}

// Bytes copied to end right before a page that cannot be read: reading past them crashes.
class GuardedBytes {
public:
    explicit GuardedBytes(std::string_view bytes)
    {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        length_ = ((bytes.size() + page - 1) / page + 1) * page;
        void* mapped = ::mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        mapping_ = static_cast<char*>(mapped);
        char* guard = mapping_ + length_ - page;
        if (::mprotect(guard, page, PROT_NONE) != 0) throw std::bad_alloc();
        start_ = guard - bytes.size();
        std::memcpy(start_, bytes.data(), bytes.size());
    }
    ~GuardedBytes() { ::munmap(mapping_, length_); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    char* Start() const { return start_; }

private:
    char* mapping_ = nullptr;
    std::size_t length_ = 0;
    char* start_ = nullptr;
};

// The library's parse of the first size bytes at data, read in place as the add-on hands its bytes over.
// The stream is never ended, so it does not free the mapping with delete[].
std::unique_ptr<IfcParse::IfcFile> ParseInPlace(char* data, std::size_t size)
{
    alignas(IfcParse::IfcSpfStream) static unsigned char storage[sizeof(IfcParse::IfcSpfStream)];
    auto* stream = new (storage) IfcParse::IfcSpfStream(data, static_cast<int>(size));
    return std::make_unique<IfcParse::IfcFile>(stream);
}

struct Ending {
    const char* label;
    std::string text;
};

class EndOfTheBytes : public ::testing::TestWithParam<Ending> {};

// After blanks or a comment at the end, the library's lexer looks at the byte after the last for the "/"
// of one more comment. The NUL the reader keeps there stops it.
TEST_P(EndOfTheBytes, TheParserStopsAtTheByteTheReaderKeepsAfterThem)
{
    GridmarkTest::TempFolder folder;
    GridmarkTest::WriteTextFile(folder / "model.ifc", Model("Wall", GetParam().text));
    ExchangeStructure::FileBytes bytes;
    const Reading reading = ExchangeStructure::ReadFile((folder / "model.ifc").string(), bytes);
    ASSERT_EQ(reading.outcome, Reading::Outcome::Read) << reading.problem;

    const std::string_view kept(bytes.Text().data(), bytes.Size() + 1);
    const GuardedBytes guarded(kept);
    std::string log;
    std::unique_ptr<IfcParse::IfcFile> file;
    {
        const IfcParseLog::Capture capture;
        file = ParseInPlace(guarded.Start(), bytes.Size());
        log = capture.Text();
    }
    EXPECT_EQ(file->good(), IfcParse::file_open_status::SUCCESS);
    EXPECT_EQ(IfcParseLog::FindUnreadableInstances(log).count, 0u) << log;
    EXPECT_EQ(WallNames(*file), std::vector<std::string>{"Wall"});
}

// Without that byte the library reads the page after the file's end.
TEST_P(EndOfTheBytes, TheLibraryReadsPastBytesThatEndThereWithoutIt)
{
    const std::string text = Model("Wall", GetParam().text);
    const GuardedBytes guarded(text);
    EXPECT_DEATH(ParseInPlace(guarded.Start(), text.size()), "");
}

INSTANTIATE_TEST_SUITE_P(Files, EndOfTheBytes,
                         ::testing::Values(Ending{"Blank", " "}, Ending{"Tab", "\t"}, Ending{"Comment", "/* exported */"},
                                           Ending{"LineEndsAndBlanks", "\r\n  \n"},
                                           Ending{"CommentsAndTabs", "\n/* one */\t/* two */\n\t"}),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
