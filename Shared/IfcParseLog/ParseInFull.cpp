#include "IfcParseLog/ParseInFull.hpp"

#include "IfcParseLog/IfcParseLog.hpp"

namespace IfcParseLog {

ParsedInFull ParseInFull(const std::string& path)
{
    ParsedInFull parsed;
    std::string log;
    {
        const Capture capture;
        parsed.file = std::make_unique<IfcParse::IfcFile>(path);
        log = capture.Text();
    }
    if (parsed.file->good() != IfcParse::file_open_status::SUCCESS) {
        parsed.file.reset();
        parsed.problem = "IfcOpenShell cannot open it";
        return parsed;
    }
    // The library only logs an instance it cannot read in full (a reference to an instance the file lacks,
    // a literal its enumeration does not hold) and goes on without it.
    const UnreadableInstances unreadable = FindUnreadableInstances(log);
    if (unreadable.count > 0) {
        parsed.file.reset();
        parsed.problem = Describe(unreadable);
    }
    return parsed;
}

}  // namespace IfcParseLog
