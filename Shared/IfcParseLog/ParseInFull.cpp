#include "IfcParseLog/ParseInFull.hpp"

#include "IfcParseLog/IfcParseLog.hpp"

#include <ifcparse/IfcSpfStream.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace IfcParseLog {

std::unique_ptr<IfcParse::IfcFile> ParseBytes(ExchangeStructure::FileBytes bytes)
{
    // The library's lexer never sees the end of an empty buffer; the reader lets no empty file through.
    if (bytes.Size() == 0) throw std::invalid_argument("an empty file has nothing to parse");
    // The stream keeps the length as 32 bits without sign; the int of its signature carries them as they are.
    if (bytes.Size() > std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument("a file of 4 GiB or more is more than IfcOpenShell reads");
    const int length = static_cast<int>(static_cast<std::uint32_t>(bytes.Size()));
    // From here the stream owns the block: it reads it in place (no copy) and frees it with delete[] when it
    // goes, after the parse, as the library's own streams free theirs.
    IfcParse::IfcSpfStream stream(bytes.Release(), length);
    return std::make_unique<IfcParse::IfcFile>(&stream);
}

ParsedInFull ParseInFull(ExchangeStructure::FileBytes bytes)
{
    ParsedInFull parsed;
    std::string log;
    {
        const Capture capture;
        parsed.file = ParseBytes(std::move(bytes));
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
