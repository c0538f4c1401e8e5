// Test programs that show Qt widgets list this file among their sources.
// fontconfig keeps its caches until the process ends and never frees them; Qt loads it as
// soon as a widget is shown. Those blocks are not ours, so the leak checker skips them.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
