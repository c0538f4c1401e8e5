// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program state: one set of variables that lives from process start to process
// end. Every Part of the program reads and writes them directly by name; there are no
// accessors and no copies. Before Init_Tables every number is 0, every flag false,
// every text empty and no list exists.

#include "platform/clock.h"
#include "state/add_text_type.h"
#include "state/stamp_source.h"
#include "state/text_table.h"

#include <cstdint>
#include <string>

namespace brimtag {

// Every variable of the program state, with its value before Init_Tables.
struct program_state {
    // Naming options.
    std::int32_t va_num_AddText_Figure = 0; // counter positions; 0 or less count as 1
    add_text_type va_num_AddText_Type = add_text_type::digits;
    bool va_bln_Use_Front = false;
    std::string va_str_AddText_Front;
    bool va_bln_Use_Rear = false;
    std::string va_str_AddText_Rear;
    std::string va_str_DateTimeFormat;
    std::string va_str_DateTimeStrings;  // inserted by the date-time type, exactly as formatted
    local_date_time va_Now;              // the program's start time
    std::int32_t va_num_CommandType = 0; // 0 Copy, 1 Move: recorded, never consulted
    // Where the date-time type's stamp comes from: the run's stamp above, or each file's
    // own time in va_str_DateTimeFormat.
    stamp_source date_time_source = stamp_source::start;
    // The window reads each copy back from the disk before it gets its name (File ->
    // Verify copies; the batch's --verify).
    bool verify_copies = false;

    // Folders.
    std::string va_str_Path_From;
    std::string va_str_Path_To;

    // Fixed tables.
    text_table va_str_Capital; // 1 to 26: "A" to "Z"
    text_table va_str_Small;   // 1 to 26: "a" to "z"
    std::string va_str_BadChars;

    // Lists.
    std::int32_t va_num_DateTimeFormat_Max = 0;
    text_table va_var_DateTimeFormat;
    std::int32_t va_num_AddText_Max = 0;
    text_table va_var_AddText_Front;
    text_table va_var_AddText_Rear;
    std::int32_t va_num_FilePattern_Max = 0;
    text_table va_var_FilePattern_From;
    text_table va_var_FilePattern_To;
    text_table va_var_FileList;  // element 0 stays empty
    text_table va_var_ErrorList; // element 0 stays empty
};

// The one program state of the process.
inline program_state mod_BrimTag;

// Each variable by its own name, as the program's procedures use them.
inline std::int32_t& va_num_AddText_Figure = mod_BrimTag.va_num_AddText_Figure;
inline add_text_type& va_num_AddText_Type = mod_BrimTag.va_num_AddText_Type;
inline bool& va_bln_Use_Front = mod_BrimTag.va_bln_Use_Front;
inline std::string& va_str_AddText_Front = mod_BrimTag.va_str_AddText_Front;
inline bool& va_bln_Use_Rear = mod_BrimTag.va_bln_Use_Rear;
inline std::string& va_str_AddText_Rear = mod_BrimTag.va_str_AddText_Rear;
inline std::string& va_str_DateTimeFormat = mod_BrimTag.va_str_DateTimeFormat;
inline std::string& va_str_DateTimeStrings = mod_BrimTag.va_str_DateTimeStrings;
inline local_date_time& va_Now = mod_BrimTag.va_Now;
inline stamp_source& date_time_source = mod_BrimTag.date_time_source;
inline bool& verify_copies = mod_BrimTag.verify_copies;
inline std::int32_t& va_num_CommandType = mod_BrimTag.va_num_CommandType;
inline std::string& va_str_Path_From = mod_BrimTag.va_str_Path_From;
inline std::string& va_str_Path_To = mod_BrimTag.va_str_Path_To;
inline text_table& va_str_Capital = mod_BrimTag.va_str_Capital;
inline text_table& va_str_Small = mod_BrimTag.va_str_Small;
inline std::string& va_str_BadChars = mod_BrimTag.va_str_BadChars;
inline std::int32_t& va_num_DateTimeFormat_Max = mod_BrimTag.va_num_DateTimeFormat_Max;
inline text_table& va_var_DateTimeFormat = mod_BrimTag.va_var_DateTimeFormat;
inline std::int32_t& va_num_AddText_Max = mod_BrimTag.va_num_AddText_Max;
inline text_table& va_var_AddText_Front = mod_BrimTag.va_var_AddText_Front;
inline text_table& va_var_AddText_Rear = mod_BrimTag.va_var_AddText_Rear;
inline std::int32_t& va_num_FilePattern_Max = mod_BrimTag.va_num_FilePattern_Max;
inline text_table& va_var_FilePattern_From = mod_BrimTag.va_var_FilePattern_From;
inline text_table& va_var_FilePattern_To = mod_BrimTag.va_var_FilePattern_To;
inline text_table& va_var_FileList = mod_BrimTag.va_var_FileList;
inline text_table& va_var_ErrorList = mod_BrimTag.va_var_ErrorList;

// Builds the fixed tables and the empty lists; called once by Main.
void Init_Tables();

// Puts every variable back to its value before Init_Tables (for tests that run the
// start-up more than once in one process).
void reset_program_state();

} // namespace brimtag
