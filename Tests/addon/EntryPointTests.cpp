// The module's entry record and entry points, through the real module loaded by the host simulator.
#include "core/Host.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

using HostSim::Host;
using HostSim::HostOperation;

// Every byte of the record outside the listed (offset, width) ranges must read zero, so padding
// and unlisted fields are checked too, and each failing byte is reported by its index; with {{0,
// 4}, {40, 4}}, for example, bytes 4 to 39 and 44 to the end must all be zero.
template <typename T>
void ExpectBytesZeroExcept(const T& record, std::initializer_list<std::pair<std::size_t, std::size_t>> fields)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        bool listed = false;
        for (const auto& [offset, width] : fields) listed = listed || (i >= offset && i < offset + width);
        if (!listed) {
            EXPECT_EQ(bytes[i], 0) << "byte " << i;
        }
    }
}

TEST(EntryRecord, OverwritesARecordHoldingOtherDataWithTheEntriesAndZeros)
{
    Host host;
    ASSERT_TRUE(host.Load(GRIDMARK_MODULE_PATH)) << host.LoadError();
    ExportedEntries entries;
    // The record is first filled with a nonzero byte, so any byte the module leaves untouched
    // fails the zero check below.
    std::memset(&entries, 0xA5, sizeof entries);
    host.CallGetExportedFuncAddrs(entries);

    std::uint32_t version = 0;
    std::uint32_t release = 0;
    // The two words are read by byte offset with memcpy, so the check holds whatever the record
    // type's field names are.
    std::memcpy(&version, reinterpret_cast<const char*>(&entries) + 0, 4);
    std::memcpy(&release, reinterpret_cast<const char*>(&entries) + 40, 4);
    EXPECT_EQ(version, 0x001D0001u);
    EXPECT_EQ(release, 29000u);
    EXPECT_NE(entries.checkEnvironment, nullptr);
    EXPECT_NE(entries.registerInterface, nullptr);
    EXPECT_NE(entries.initialize, nullptr);
    EXPECT_NE(entries.freeData, nullptr);
    // Besides the two words at 0 and 40, only the four 8-byte ranges from 8 to 39 may hold data;
    // bytes 4 to 7 and everything after 43 must be zero.
    ExpectBytesZeroExcept(entries, {{0, 4}, {8, 8}, {16, 8}, {24, 8}, {32, 8}, {40, 4}});
    EXPECT_TRUE(host.EntriesValid());
}

// The module is loaded but never handed the function table, so every entry point must answer on
// its own without calling the host.
TEST(EntryPoints, AnswerBeforeTheTableArrives)
{
    Host host;
    ASSERT_TRUE(host.Load(GRIDMARK_MODULE_PATH)) << host.LoadError();
    EXPECT_EQ(host.CallEnvironmentCheck(), 0);
    EXPECT_EQ(host.CallRegistration(), static_cast<HostErrorCode>(0x81060001));
    EXPECT_EQ(host.CallInitialization(), static_cast<HostErrorCode>(0x81060001));
    EXPECT_EQ(host.CallRelease(), static_cast<HostErrorCode>(0x81060001));
    // Nothing happened: no record filled, no host call, no menu.
    EXPECT_TRUE(host.EnvironmentRecord().name.IsEmpty());
    EXPECT_EQ(host.EnvironmentRecord().describedFlag, 0);
    EXPECT_TRUE(host.Calls().empty());
    EXPECT_TRUE(host.Menus().empty());
}

TEST(EnvironmentCheck, DescribesTheAddOnAndAnswersTheHostsEnvironmentQuery)
{
    struct Case {
        const char* label;
        bool environmentAnswer;
        bool emptySlot;
        HostErrorCode expected;
    };
    const Case cases[] = {
        {"environment accepted", true, false, 1},
        {"environment refused", false, false, 0},
        {"query slot empty", true, true, 0},
    };
    // Each case builds a fresh Host, so an emptied slot or an environment answer set in one case
    // does not carry into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Host host;
        host.Model().environmentAnswer = c.environmentAnswer;
        // With the query slot emptied, the check answers 0 as it does when the environment is
        // refused, yet it still fills the description record.
        if (c.emptySlot) host.EmptySlot(HostOperation::QueryEnvironment);
        ASSERT_TRUE(host.Load(GRIDMARK_MODULE_PATH)) << host.LoadError();
        ASSERT_EQ(host.HandOverFunctionTable(), 0);
        EXPECT_EQ(host.CallEnvironmentCheck(), c.expected);
        EXPECT_EQ(host.EnvironmentRecord().name, "Gridmark Validator");
        EXPECT_EQ(host.EnvironmentRecord().description, "Validate your Plandrel model against IFC+SG requirements...");
        EXPECT_EQ(host.EnvironmentRecord().describedFlag, 1);
        EXPECT_TRUE(host.Faults().empty());
    }
}

// Start loads the module and runs the host's own call order; both menu handlers must be in place
// afterwards, and release then answers 0 without faults.
TEST(EntryPoints, ReleaseAnswersZeroAndTheHostsOrderStartsTheAddOn)
{
    Host host;
    ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    EXPECT_TRUE(host.HasMenuHandler(32510));
    EXPECT_TRUE(host.HasMenuHandler(32520));
    EXPECT_EQ(host.CallRelease(), 0);
    EXPECT_TRUE(host.Faults().empty());
}

}  // namespace
