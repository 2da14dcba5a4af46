// Feeds arbitrary bytes as the DATA section of an IFC file to the pass that runs before IfcOpenShell's
// parser. Whatever the pass lets through must parse within a small stack: the parser recurses once per level
// of nesting, so a text the pass takes for a quoted string or a comment while the parser reads it as lists
// would let deep nesting through, and overflows the stack here long before a real model's depth would.

#include "StepStructure/StepStructure.hpp"

#include <ifcparse/IfcFile.h>
#include <ifcparse/IfcLogger.h>

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Room for the parser at 64 levels under the sanitizers, far too little for a few thousand.
constexpr std::size_t ParserStack = 1 << 20;

void* Parse(void* context)
{
    const std::string& text = *static_cast<const std::string*>(context);
    try {
        // The in-memory stream takes the buffer and frees it with delete[].
        char* buffer = new char[text.size()];
        std::memcpy(buffer, text.data(), text.size());
        IfcParse::IfcFile file(buffer, static_cast<int>(text.size()));
        (void)file.good();
    } catch (...) {
        // The parser may refuse the text; only a crash is a finding.
    }
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Logger::SetOutput(static_cast<std::ostream*>(nullptr), static_cast<std::ostream*>(nullptr));
    std::string text = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
                       "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
    text.append(reinterpret_cast<const char*>(data), size);
    text += "\nENDSEC;\nEND-ISO-10303-21;\n";

    const StepStructure::Scan scan = StepStructure::ScanText(text);
    if (scan.verdict == StepStructure::Scan::Verdict::TooDeep) {
        // The pass must have seen more opening parentheses than the limit.
        std::size_t opening = 0;
        for (const char c : text) opening += c == '(';
        if (opening <= StepStructure::DeepestNesting) {
            std::fprintf(stderr, "step_structure: too deep with %zu parentheses\n", opening);
            std::abort();
        }
    }
    if (scan.verdict != StepStructure::Scan::Verdict::Whole) return 0;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, ParserStack);
    pthread_t parser;
    if (pthread_create(&parser, &attributes, Parse, &text) == 0) pthread_join(parser, nullptr);
    pthread_attr_destroy(&attributes);
    return 0;
}
