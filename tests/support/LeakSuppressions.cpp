// Linked into the test programs of sanitizer builds: allocations that libraries keep for the life
// of the process and never free. The windowing toolkit's application object lives until exit by
// design, and the font library caches what it has read.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libQt6\n"
           "leak:libglib-2.0\n"
           "leak:libdbus-1\n";
}
