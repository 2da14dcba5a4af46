// Token- and instance-level mutations of real models (ModelMutations). Whatever the exchange-structure
// reader lets through is parsed, walked as the add-on and the host's loader walk it, and released; a crash
// is a finding.

#include "LibraryLeaks.hpp"
#include "ModelMutations.hpp"
#include "ParsedModelWalk.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSupport::AllowForLibraryLeaks(argc, argv);
    FuzzSupport::LoadRealModels("structure");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    FuzzSupport::ReadParseAndWalk(FuzzSupport::MutatedRealModel(input), "structure");
    return 0;
}
