#pragma once
// Parses a file the exchange-structure reader let through, as the add-on and the host's loader both do:
// the parsed file only when IfcOpenShell opened it and read every instance of it in full.

#include "ExchangeStructure/FileBytes.hpp"

#include <ifcparse/IfcFile.h>

#include <memory>
#include <string>

namespace IfcParseLog {

struct ParsedInFull {
    std::unique_ptr<IfcParse::IfcFile> file;  // null when the file cannot be used
    std::string problem;                      // then why, in words for the user
};

// IfcOpenShell parses the bytes the reader read, never the path again; they are freed once it has parsed
// them. What the library throws while parsing goes on to the caller.
ParsedInFull ParseInFull(ExchangeStructure::FileBytes bytes);

// The library's parse of the bytes alone, its log left to the caller.
std::unique_ptr<IfcParse::IfcFile> ParseBytes(ExchangeStructure::FileBytes bytes);

}  // namespace IfcParseLog
