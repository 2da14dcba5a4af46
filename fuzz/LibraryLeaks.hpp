#pragma once
// IfcOpenShell leaks the value instances of every file it parses. libFuzzer's leak check would stop at the
// first input and, before it does, scan the heap after each one; and over a long run the leaks add up to
// more than its default memory limit. Appends -detect_leaks=0 and a higher -rss_limit_mb to the program's
// flags; called from LLVMFuzzerInitialize, before libFuzzer reads them (flags given later still win).

namespace FuzzSupport {

void AllowForLibraryLeaks(int* argc, char*** argv);

}  // namespace FuzzSupport
