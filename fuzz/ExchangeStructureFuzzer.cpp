// Arbitrary bytes as an IFC file's DATA section, or (input opening with "H") as everything between
// ISO-10303-21; and the DATA section's ENDSEC;, header included. Whatever the exchange-structure reader
// lets through must parse, walk and release without a crash within a small stack.

#include "LibraryLeaks.hpp"
#include "ParsedModelWalk.hpp"


#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::AllowForLibraryLeaks(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string text = "ISO-10303-21;\n";
    if (!input.empty() && input[0] == 'H') {
        text.append(input, 1);
    } else {
        text += "HEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
                "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
        text += input;
    }
    text += "\nENDSEC;\nEND-ISO-10303-21;\n";

    FuzzSupport::ReadParseAndWalk(text, "exchange_structure");
    return 0;
}
