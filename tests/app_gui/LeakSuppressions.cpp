// The font library keeps a few caches for the life of the process; the leak checker
// of sanitizer builds is told to ignore them.

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
