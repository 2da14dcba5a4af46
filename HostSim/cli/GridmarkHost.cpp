// The host simulator's command line: loads an add-on module the way the host does, delivers menu
// commands, releases and unloads it, and prints what the host saw.
//   gridmark_host MODULE [MENU ITEM]...
#include "cli/OneLine.hpp"
#include "core/Host.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: %s MODULE [MENU ITEM]...\n", argv[0]);
        return 2;
    }
    HostSim::Host host;
    if (!host.Start(argv[1])) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[1], host.LoadError().c_str());
        return 1;
    }
    std::printf("add-on: %s\n", host.EnvironmentRecord().name.ToCStr().c_str());
    for (const auto& menu : host.Menus()) std::printf("menu %d: %s / %s\n", menu.record.menuStringListId, menu.title.c_str(), menu.itemText.c_str());
    for (int i = 2; i + 1 < argc; i += 2) {
        const auto menuId = static_cast<std::int16_t>(std::atoi(argv[i]));
        const int item = std::atoi(argv[i + 1]);
        std::printf("menu command %d/%d answered %d\n", menuId, item, host.DeliverMenuCommand(menuId, item));
    }
    host.Finish();
    for (const auto& line : host.SessionReport())
        std::printf("%s: %s\n", line.withAlert ? "alert" : "report", HostSim::OneLine(line.text).c_str());
    for (const auto& line : host.DebugLines()) std::printf("debug: %s\n", line.c_str());
    for (const auto& fault : host.Faults()) std::printf("fault: %s\n", fault.c_str());
    return host.Faults().empty() ? 0 : 1;
}
