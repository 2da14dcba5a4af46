// IfcOpenShell 0.8 does not free the value instances nested in attributes (IFCLABEL('...') inside a
// property) when an IfcFile is destroyed. Those leaks are the library's, not ours: keep LeakSanitizer
// quiet about them in sanitizer builds, and keep its summary of them off the programs' output, which
// tests compare. Without LeakSanitizer these functions are never called.

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libIfcParse.so\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
