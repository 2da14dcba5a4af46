// IfcOpenShell 0.8 does not free the value instances nested in attributes (IFCLABEL('...') inside a
// property) when an IfcFile is destroyed. Those leaks are the library's, not ours: keep LeakSanitizer
// quiet about them in sanitizer builds. Without LeakSanitizer this function is never called.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libIfcParse.so\n";
}
