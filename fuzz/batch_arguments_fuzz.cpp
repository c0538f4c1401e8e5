// SPDX-License-Identifier: GPL-3.0-or-later
// Any argument list (one argument per line of the input) read into the program state,
// without copying: the reading ends, and what it leaves obeys the batch's rules. The
// arguments are read inside a folder that holds a file "a.txt", a folder "dst" and a
// fifo "pipe", so relative names find something.

#include "batch/batch_arguments.h"
#include "fuzz/fuzz_input.h"
#include "platform/clock.h"
#include "state/mod_brimtag.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using brimtag::fuzz::check;

namespace {

brimtag::local_date_time pinned() {
    return {2003, 1, 15, 9, 5, 7};
}

bool is_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool is_folder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    static char folder[] = "/tmp/brimtag-fuzz-batch-XXXXXX";
    if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) {
        std::abort();
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    std::ofstream("a.txt") << "a";
    ::mkdir("dst", 0700);
    ::mkfifo("pipe", 0600);
    brimtag::set_clock_source(&pinned);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brimtag::fuzz::input in(data, size);
    std::vector<std::string> arguments;
    while (!in.empty() && arguments.size() < 64) {
        arguments.push_back(in.text_until('\n'));
    }
    brimtag::reset_program_state();
    brimtag::Init_Tables();
    brimtag::va_Now = pinned();
    if (!brimtag::read_batch_arguments(arguments)) {
        return 0; // ended through Main's guard: nothing is copied
    }
    using namespace brimtag;
    check(va_num_AddText_Figure >= 1, "the counter width is at least 1");
    check(va_num_AddText_Type >= add_text_type::digits &&
              va_num_AddText_Type <= add_text_type::date_time,
          "the type is one of four");
    check(va_var_FileList[0].empty(), "element 0 of the file list stays empty");
    check(va_var_FileList.upper() <= static_cast<int>(arguments.size()),
          "at most one listed file per argument");
    for (int i = 1; i <= va_var_FileList.upper(); ++i) {
        check(is_file(va_var_FileList[i]), "only existing files are listed");
    }
    check(va_str_Path_To.empty() || is_folder(va_str_Path_To),
          "the target folder is empty or an existing folder");
    check(va_var_ErrorList.upper() == 0, "reading writes no error line");
    return 0;
}
