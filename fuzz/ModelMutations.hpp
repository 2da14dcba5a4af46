#pragma once
// The IFC files the fuzz programs feed the exchange-structure reader: bytes around which an IFC4 file is
// built, and windows of the real models beside the checkout and the bundled samples changed as damaged or
// unusual exports are (attributes added and removed, values of the wrong kind, references to missing, wrong
// and own instances, numbers given twice, typed values named after entities, selects and unknown types, odd
// escapes, malformed numbers, complex instances, the header's statements and schema changed, statements
// moved, removed or doubled), joined with varied blanks.

#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>

namespace FuzzSupport {

// Reads the real models once; without any, ends the program naming it.
void LoadRealModels(const char* program);

// A whole file: a window of up to 48 instances of a real model, with the instances they refer to (directly
// or not, up to 400 in all) where asked, changed as the input picks.
std::string MutatedRealModel(FuzzedDataProvider& input, bool withReferencedInstances = false);

// The bytes as the DATA section of an IFC4 file, or (bytes opening with "H") as everything between
// ISO-10303-21; and the DATA section's ENDSEC;, header included.
std::string FileAroundData(std::string_view bytes);

}  // namespace FuzzSupport
