// Menu registration, handler installation and menu commands, through the real module.
#include "core/Host.hpp"

#include <gtest/gtest.h>

namespace {

using HostSim::Host;
using HostSim::HostOperation;

// Start loads the module and runs its start sequence; two menus must be registered with their own
// string list ids, title and item text.
TEST(MenuRegistration, RegistersBothMenusWithTheirTextsAndZeroFields)
{
    Host host;
    ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    ASSERT_EQ(host.Menus().size(), 2u);
    EXPECT_EQ(host.Menus()[0].record.menuStringListId, 32510);
    EXPECT_EQ(host.Menus()[0].title, "CORENET X");
    EXPECT_EQ(host.Menus()[0].itemText, "Gridmark Validator... ^E3 ^ES ^EE ^EI ^ED ^ET ^10002");
    EXPECT_EQ(host.Menus()[1].record.menuStringListId, 32520);
    EXPECT_EQ(host.Menus()[1].title, "CORENET X");
    EXPECT_EQ(host.Menus()[1].itemText, "Gridmark Validation Results... ^E3 ^ES ^EE ^EI ^ED ^ET ^10003");
    for (const auto& menu : host.Menus()) {
        // Reads the record as raw bytes, so padding is checked as well as the named fields; every
        // byte from offset 2 on must be zero.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&menu.record);
        for (std::size_t i = 2; i < sizeof menu.record; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
    }
    // Registration passes no token; every other call of the start passed the right one.
    EXPECT_EQ(host.Calls().front().token, nullptr);
    // No call of the start sequence was logged as a fault.
    EXPECT_TRUE(host.Faults().empty());
}

// The host answers the first call of an operation with `first` and the second with `second`.
class TwoAnswerHost : public Host {
public:
    // answers_[0] answers the first call of each operation, answers_[1] the second.
    TwoAnswerHost(HostErrorCode first, HostErrorCode second) : answers_{first, second} {}

protected:
    // Calls the base first so the call is still recorded, then answers by call count: calls 1, 2,
    // 3 get answers_[0], [1], [0].
    HostErrorCode RegisterMenu(const MenuRegistrationRecord& record) override
    {
        Host::RegisterMenu(record);
        return answers_[registerCalls_++ % 2];
    }
    HostErrorCode InstallMenuHandler(std::int16_t menuId, MenuCommandHandlerProc handler) override
    {
        Host::InstallMenuHandler(menuId, handler);
        return answers_[installCalls_++ % 2];
    }

private:
    HostErrorCode answers_[2];
    int registerCalls_ = 0;
    // Separate counters, so registration and handler installation each see the first answer and
    // then the second.
    int installCalls_ = 0;
};

struct OrCase {
    const char* label;
    HostErrorCode first;
    HostErrorCode second;
    HostErrorCode expected;
};

// Each expected value is the bitwise OR of both answers; e.g. 0x0100 | 0x0011 = 0x0111.
const OrCase OrCases[] = {
    {"both succeed", 0, 0, 0},
    {"first fails", 0x0100, 0, 0x0100},
    {"second fails", 0, 0x0010, 0x0010},
    {"both fail", 0x0100, 0x0011, 0x0111},
};

// The module must OR the two codes and still make the second RegisterMenu call when the first
// fails.
TEST(MenuRegistration, AnswersTheOrOfBothCodesAndMakesTheSecondCallAnyway)
{
    for (const OrCase& c : OrCases) {
        SCOPED_TRACE(c.label);
        TwoAnswerHost host(c.first, c.second);
        ASSERT_TRUE(host.Load(GRIDMARK_MODULE_PATH)) << host.LoadError();
        ASSERT_EQ(host.HandOverFunctionTable(), 0);
        EXPECT_EQ(host.CallRegistration(), c.expected);
        EXPECT_EQ(host.CallCount(HostOperation::RegisterMenu), 2u);
    }
}

// The same OR rule for the two InstallMenuHandler calls made during initialization.
TEST(MenuHandlers, InstallationAnswersTheOrOfBothCodesAndMakesTheSecondCallAnyway)
{
    for (const OrCase& c : OrCases) {
        SCOPED_TRACE(c.label);
        TwoAnswerHost host(c.first, c.second);
        ASSERT_TRUE(host.Load(GRIDMARK_MODULE_PATH)) << host.LoadError();
        ASSERT_EQ(host.HandOverFunctionTable(), 0);
        EXPECT_EQ(host.CallInitialization(), c.expected);
        EXPECT_EQ(host.CallCount(HostOperation::InstallMenuHandler), 2u);
    }
}

// With both slots empty, both entry points answer the missing-function code and no menu or handler
// reaches the host.
TEST(MenuRegistration, EmptySlotsAnswerTheMissingFunctionCodeForBothCalls)
{
    Host host;
    host.EmptySlot(HostOperation::RegisterMenu);
    host.EmptySlot(HostOperation::InstallMenuHandler);
    ASSERT_TRUE(host.Load(GRIDMARK_MODULE_PATH)) << host.LoadError();
    ASSERT_EQ(host.HandOverFunctionTable(), 0);
    EXPECT_EQ(host.CallRegistration(), static_cast<HostErrorCode>(0x81060387));
    EXPECT_EQ(host.CallInitialization(), static_cast<HostErrorCode>(0x81060387));
    EXPECT_TRUE(host.Menus().empty());
    EXPECT_FALSE(host.HasMenuHandler(32510));
}

// The injected code answers both RegisterMenu calls; ORing a code with itself gives the same code,
// while the count shows the second call was still made.
TEST(MenuRegistration, InjectedFailureOfBothCallsIsOredIntoTheAnswer)
{
    Host host;
    host.FailOperation(HostOperation::RegisterMenu, 0x81060010);
    ASSERT_TRUE(host.Load(GRIDMARK_MODULE_PATH)) << host.LoadError();
    ASSERT_EQ(host.HandOverFunctionTable(), 0);
    EXPECT_EQ(host.CallRegistration(), static_cast<HostErrorCode>(0x81060010));
    EXPECT_EQ(host.CallCount(HostOperation::RegisterMenu), 2u);
}

// Four menu and item pairs must each answer 0 and write no session report line.
TEST(MenuCommands, EveryMenuAndItemAnswersZero)
{
    Host host;
    ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    for (const auto& [menu, item] : {std::pair<std::int16_t, int>{32510, 1}, {32510, 2}, {32520, 1}, {32520, 3}})
        EXPECT_EQ(host.DeliverMenuCommand(menu, item), 0) << menu << " item " << item;
    EXPECT_TRUE(host.SessionReport().empty());
}

}  // namespace
