#pragma once

// The program state: one set of variables that lives from process start to process
// end. Every Part of the program reads and writes them directly by name; there are no
// accessors and no copies. Before Init_Tables every number is 0, every flag false,
// every text empty and no list exists.

#include "state/text_table.h"
#include "platform/clock.h"

#include <cstdint>
#include <string>

namespace brimtag {

// Naming options.
inline std::int32_t va_num_AddText_Figure = 0; // counter positions; 0 or less count as 1
inline std::int32_t va_num_AddText_Type = 0;   // 0 digits, 1 capitals, 2 small letters, 3 DateTime
inline bool va_bln_Use_Front = false;
inline std::string va_str_AddText_Front;
inline bool va_bln_Use_Rear = false;
inline std::string va_str_AddText_Rear;
inline std::string va_str_DateTimeFormat;
inline std::string va_str_DateTimeStrings;  // inserted by type 3, exactly as formatted
inline local_date_time va_Now;              // the program's start time
inline std::int32_t va_num_CommandType = 0; // 0 Copy, 1 Move: recorded, never consulted

// Folders.
inline std::string va_str_Path_From;
inline std::string va_str_Path_To;

// Fixed tables.
inline text_table va_str_Capital; // 1 to 26: "A" to "Z"
inline text_table va_str_Small;   // 1 to 26: "a" to "z"
inline std::string va_str_BadChars;

// Lists.
inline std::int32_t va_num_DateTimeFormat_Max = 0;
inline text_table va_var_DateTimeFormat;
inline std::int32_t va_num_AddText_Max = 0;
inline text_table va_var_AddText_Front;
inline text_table va_var_AddText_Rear;
inline std::int32_t va_num_FilePattern_Max = 0;
inline text_table va_var_FilePattern_From;
inline text_table va_var_FilePattern_To;
inline text_table va_var_FileList;  // element 0 stays empty
inline text_table va_var_ErrorList; // element 0 stays empty

// Builds the fixed tables and the empty lists; called once by Main.
void Init_Tables();

// Puts every variable back to its value before Init_Tables (for tests that run the
// start-up more than once in one process).
void reset_program_state();

} // namespace brimtag
