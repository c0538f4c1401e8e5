// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_usage.h"

#include "text/licence_notice.h"

namespace brimtag {

// Holds the fixed texts for the usage and the version. The usage is one literal with nothing
// worked out from the code that reads the arguments, so an option, a default or an exit status
// that changes there has to be changed here by hand. The version text is put together from the
// build's version macro and the licence notice.
std::string usage_text() {
    // The pieces join into one string, so each line needs its own \n and the columns are lined up
    // by spaces alone. The example near the end follows the order of a name given at the top: base
    // name a, front text _, counter aaa (three wide, small letters), no rear text, then .txt. Keep
    // the two in step.
    return "Usage: brimtag [OPTION]... FILE...\n"
           "Copies every FILE into the target folder under a new name; nothing is replaced.\n"
           "A name: base name, front text, counter or date-time stamp, rear text, extension.\n"
           "\n"
           "  -f<n>         counter width, a number of at least 1           -f3\n"
           "  -t<code>      counter of digits (0, N, n), capitals (1, A)\n"
           "                or small letters (2, a)                         -ta\n"
           "  -t3<format>   date-time stamp of the start (also -tD, -td)    -t3yymmdd\n"
           "  -t4<format>   each FILE's modification time in that format    -t4yymmdd\n"
           "  -t5<format>   when each photo was taken (EXIF), else its\n"
           "                modification time                               -t5yymmdd_hhnnss\n"
           "  -af<text>     front text, before the counter                  -af_\n"
           "  -ar<text>     rear text, after the counter                    -ar_copy\n"
           "  -p<folder>    target folder                                   -p/home/me/out\n"
           "  -<folder>     target folder, not starting with f, t, a or p   -/home/me/out\n"
           "  --dry-run     anywhere: show each FILE's new name, or why it would not be\n"
           "                copied; nothing is created, the status is the run's\n"
           "  --undo        alone: remove the files the last run created that are\n"
           "                unchanged since; list the others (a second undo takes the\n"
           "                run before it)\n"
           "  --no-sync     anywhere: skip the flushes that put each copy on the disk\n"
           "                before its name appears, and the run's journal after it\n"
           "                (faster; after a power cut a new name may hold an empty\n"
           "                file, and the undo may not know the run)\n"
           "  --verify      anywhere: read each copy back from the disk before it\n"
           "                gets its name; a copy that differs is not named\n"
           "  --help        this text\n"
           "  --version     the version\n"
           "\n"
           "Example: brimtag -f3 -ta -af_ -p/home/me/out /home/me/src/a.txt\n"
           "copies a.txt to /home/me/out/a_aaa.txt (a_aab.txt when that is taken ...).\n"
           "\n"
           "Arguments that do not apply are ignored, each with a line on standard error.\n"
           "\n"
           "Exit status: 0 done, 1 errors listed, 2 stopped before copying,\n"
           "3 another BrimTag is running, 4 the window was asked for without a desktop,\n"
           "5 the report could not be written.\n"
           "Without arguments brimtag opens its window.\n"
           "\n"
           "The manual page: man brimtag\n";
}

std::string version_text() {
    // BRIMTAG_VERSION_TEXT must expand to a string literal, because it is joined to its neighbours
    // before any + is applied. The notice gets "\n" as its argument, and one more newline closes
    // the text.
    return "BrimTag " BRIMTAG_VERSION_TEXT "\n" + licence_notice("\n") + "\n";
}

} // namespace brimtag
