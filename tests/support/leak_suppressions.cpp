// SPDX-License-Identifier: GPL-3.0-or-later
// Test programs that show Qt widgets, or load locales through LOCPATH, list this file among
// their sources.
// fontconfig keeps its caches until the process ends and never frees them; Qt loads it as
// soon as a widget is shown. The C library's newlocale keeps the list it made of LOCPATH's
// folders (with argz_add_sep) with the locale it loaded, and never frees it. Those blocks
// are not ours, so the leak checker skips them. The C library names that function twice
// (__argz_add_sep and argz_add_sep) and a stack shows whichever the symbolizer finds; the
// pattern matches either, and no function of ours bears that name.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:argz_add_sep\n";
}
