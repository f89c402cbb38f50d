// Fontconfig keeps its font caches for the life of the process and frees them
// only at exit, which the leak checker reports; they are not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
