// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/yield.h"
#include "state/mod_brimtag.h"

#include <new>

namespace brimtag {
namespace {

text_table letter_table(char first) {
    text_table table(1, 26);
    for (int i = 1; i <= 26; ++i) {
        table[i] = std::string(1, static_cast<char>(first + i - 1));
        yield();
    }
    return table;
}

void build_tables() {
    va_Now = current_local_date_time();
    va_str_BadChars = {'\\', '/', ':', '*', '?', '"', '<', '>', '|'};
    va_str_Capital = letter_table('A');
    va_str_Small = letter_table('a');
    va_num_DateTimeFormat_Max = 32;
    va_var_DateTimeFormat = text_table(0, va_num_DateTimeFormat_Max);
    va_num_AddText_Max = 32;
    va_var_AddText_Front = text_table(0, va_num_AddText_Max);
    va_var_AddText_Rear = text_table(0, va_num_AddText_Max);
    va_num_FilePattern_Max = 40;
    va_var_FilePattern_From = text_table(0, va_num_FilePattern_Max);
    va_var_FilePattern_To = text_table(0, va_num_FilePattern_Max);
    va_var_FileList.reset_to_one_empty();
    va_var_ErrorList.reset_to_one_empty();
}

} // namespace

void Init_Tables() {
    // The only failure building these tables can meet is exhaustion of memory; it stops
    // the building where it happened, silently, and start-up goes on.
    try {
        build_tables();
    } catch (const std::bad_alloc&) {
    }
}

void reset_program_state() {
    mod_BrimTag = program_state{};
}

} // namespace brimtag
