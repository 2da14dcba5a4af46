// Loading and unloading the real module: the abnormal-termination line, leaks, and the exports.
#include "core/Host.hpp"

#include "BV/MemoryManager.hpp"
#include "KM/Icon.hpp"
#include "KM/ModuleImageCache.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

namespace {

using HostSim::Host;

// The expected debug line, with the module path in double quotes.
std::string AbnormalLine() { return std::string("Abnormal add-on termination (\"") + GRIDMARK_MODULE_PATH + "\")"; }

// With release called before Unload, unloading writes no debug line.
TEST(ModuleUnload, AfterReleaseWritesNoDebugLine)
{
    Host host;
    ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    EXPECT_EQ(host.CallRelease(), 0);
    host.Unload();
    EXPECT_TRUE(host.DebugLines().empty());
}

// Unloading without release writes the abnormal-termination line, and exactly once.
TEST(ModuleUnload, WithoutReleaseWritesTheAbnormalTerminationLineOnce)
{
    Host host;
    ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    host.Unload();
    EXPECT_EQ(host.DebugLines(), std::vector<std::string>{AbnormalLine()});
}

// After registration alone, without initialization, unloading without release writes nothing.
TEST(ModuleUnload, BeforeInitialisationWritesNoDebugLine)
{
    Host host;
    ASSERT_TRUE(host.Load(GRIDMARK_MODULE_PATH)) << host.LoadError();
    ASSERT_EQ(host.HandOverFunctionTable(), 0);
    EXPECT_EQ(host.CallRegistration(), 0);
    host.Unload();
    EXPECT_TRUE(host.DebugLines().empty());
}

// One full session: start, item 1 of each menu, then unload without release; an ASSERT failure
// here leaves only this helper, not the test.
void MenuSessionWithoutRelease()
{
    Host host;
    ASSERT_TRUE(host.Start(GRIDMARK_MODULE_PATH)) << host.LoadError();
    EXPECT_EQ(host.DeliverMenuCommand(32510, 1), 0);
    EXPECT_EQ(host.DeliverMenuCommand(32520, 1), 0);
    host.Unload();  // without release: the detach path runs too
}

TEST(ModuleUnload, LeavesNoAllocationLive)
{
    // The first load also brings in the IFC library, which stays loaded with its schema tables for the
    // rest of the process; the second session must give back everything it takes.
    MenuSessionWithoutRelease();
    // The count after the first session is the baseline; the second session must end at exactly
    // that count.
    const std::size_t before = BV::MemoryManager::LiveBlocks();
    MenuSessionWithoutRelease();
    EXPECT_EQ(BV::MemoryManager::LiveBlocks(), before);
}

// Lists the module's defined dynamic symbols with nm; pclose must answer 0, so a failing nm fails
// the test.
TEST(ModuleExports, AreExactlyTheTwoLoaderFunctions)
{
    const std::string command = std::string("nm -D --defined-only '") + GRIDMARK_MODULE_PATH + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    ASSERT_EQ(pclose(pipe), 0) << output;

    std::set<std::string> names;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string address, type, name;
        // Lines with fewer than three fields are skipped; the third field is the symbol name.
        if (fields >> address >> type >> name) names.insert(name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"GetExportedFuncAddrs", "SetImportedFuncAddrs"})) << output;
}

}  // namespace

namespace {

// Each icon must load at 96 and at 192, giving 18 and 36 pixels square; the MDID resource must
// parse as two numbers, neither zero.
TEST(ModuleResources, CarryTheMenuIconsAtBothSizesAndTheModuleIdentifier)
{
    Host host;
    ASSERT_TRUE(host.Load(GRIDMARK_MODULE_PATH)) << host.LoadError();
    const GSResModule resources = host.ModuleResources();
    ASSERT_NE(resources, InvalidResModule);
    for (const int icon : {10001, 10002, 10003}) {
        SCOPED_TRACE(icon);
        KM::IconImage small;
        KM::IconImage large;
        ASSERT_TRUE(KM::LoadIcon(resources, icon, 96, small));
        ASSERT_TRUE(KM::LoadIcon(resources, icon, 192, large));
        EXPECT_EQ(small.width, 18);
        EXPECT_EQ(small.height, 18);
        EXPECT_EQ(large.width, 36);
        EXPECT_EQ(large.height, 36);
    }
    std::string identifier;
    ASSERT_TRUE(KM::GetResourceModule(resources)->GetResource("MDID", 32500, identifier));
    std::istringstream numbers(identifier);
    std::uint32_t developer = 0;
    std::uint32_t module = 0;
    EXPECT_TRUE(numbers >> developer >> module);
    EXPECT_NE(developer, 0u);
    EXPECT_NE(module, 0u);

    host.Unload();
    // After Unload the resource handle no longer resolves to a module.
    EXPECT_EQ(KM::GetResourceModule(resources), nullptr);  // closed at detach
}

}  // namespace
