// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include "platform/program_location.h"
#include "platform/yield.h"
#include "settings/profile_file.h"
#include "settings/profile_store.h"
#include "settings/settings_location.h"
#include "state/mod_brimtag.h"
#include "text/display_text.h"
#include "text/integer_part.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <exception>

namespace brimtag {
namespace {

constexpr const char* main_section = "BrimTag";

// The five history lists with their sections, in the order they are loaded and saved.
struct history_section {
    const char* section;
    text_table* list;
};

std::array<history_section, 5> history_sections() {
    return {{
        {"DateTimeFormat", &va_var_DateTimeFormat},
        {"AddText_Front", &va_var_AddText_Front},
        {"AddText_Rear", &va_var_AddText_Rear},
        {"FilePattern_From", &va_var_FilePattern_From},
        {"FilePattern_To", &va_var_FilePattern_To},
    }};
}

// One value through a buffer of 255 NUL bytes: a longer value arrives cut to 254 bytes.
std::string read_value(const profile_reader& file, const char* section, const std::string& key) {
    std::array<char, 255> buffer{};
    file.read(section, key, "", buffer);
    return std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
}

// Reads the list's keys from 0 to its upper bound; the non-empty values close up from
// element 0. False when the list cannot take a value (a handler replaced it meanwhile).
bool load_history(const profile_reader& file, const history_section& history) {
    text_table& list = *history.list;
    int fill = 0;
    for (int index = 0; index <= list.upper(); ++index) {
        const std::string value = read_value(file, history.section, std::to_string(index));
        if (!value.empty()) {
            if (!list.has(fill)) {
                return false;
            }
            list[fill] = value;
            ++fill;
        }
        yield();
    }
    return true;
}

// Where the stamp comes from, kept under a key of its own: "1" each file's change time, "2"
// each photo's capture time; a file without the key (from before the choice), or with any
// other value, keeps the stamp of the run's start.
stamp_source stamp_source_of(const std::string& value) {
    if (value == "1") {
        return stamp_source::file_changed;
    }
    if (value == "2") {
        return stamp_source::photo_taken;
    }
    return stamp_source::start;
}

void load_all(const profile_reader& file) {
    const std::string figure = read_value(file, main_section, "AddText_Figure");
    if (!figure.empty()) {
        // A width that does not fit 32 bits is passed over like one that is no number: the
        // width stays, and the folders and histories still load (were the load to stop
        // here, the next save would write empty histories over the user's lists).
        const integer_part width = read_integer_part(figure);
        if (width.status == integer_part_status::fits) {
            va_num_AddText_Figure = width.value;
        }
    }
    if (std::string from = read_value(file, main_section, "Path_From"); !from.empty()) {
        va_str_Path_From = std::move(from);
    }
    if (std::string to = read_value(file, main_section, "Path_To"); !to.empty()) {
        va_str_Path_To = std::move(to);
    }
    date_time_source = stamp_source_of(read_value(file, main_section, "StampSource"));
    // "1": each copy is read back before its name; without the key, as before, it is not.
    verify_copies = read_value(file, main_section, "Verify") == "1";
    for (const history_section& history : history_sections()) {
        if (!load_history(file, history)) {
            return;
        }
    }
}

// The 186 writes, in their order. Each history element is taken from the list when its
// key is written, since handlers may run at the yield after each key.
void save_all(profile_writer& writer) {
    writer.write(main_section, "AddText_Figure", std::to_string(va_num_AddText_Figure));
    writer.write(main_section, "Path_From", va_str_Path_From);
    writer.write(main_section, "Path_To", va_str_Path_To);
    writer.write(main_section, "StampSource",
                 std::to_string(static_cast<std::int32_t>(date_time_source)));
    writer.write(main_section, "Verify", verify_copies ? "1" : "0");
    for (const history_section& history : history_sections()) {
        const text_table& list = *history.list;
        for (int index = 0; index <= list.upper(); ++index) {
            if (!list.has(index)) {
                return;
            }
            writer.write(history.section, std::to_string(index), list[index]);
            yield();
        }
    }
}

} // namespace

void Load_Settings() {
    try {
        // Loading runs before the window exists, so no handler can change the file between
        // two reads: one reading of the file serves all 186 values.
        load_all(profile_reader(settings_file_path()));
    } catch (const std::exception&) {
        // Loading stops silently; what was read before stands.
    }
}

void Save_Settings() {
    try {
        const std::string path = settings_file_path();
        // A settings file the user made read-only stays as it is: the save is lost, and
        // the user is told once.
        if (profile_is_read_only(path)) {
            static bool told = false;
            if (!told) {
                told = true;
                std::fprintf(stderr, "%s: settings not saved: '%s' is read-only\n",
                             executable_base_name().c_str(), escaped_for_display(path).c_str());
            }
            return;
        }
        make_parent_folders(path);
        // The writes go to the file's content in memory and the file is replaced once at
        // the end: the same file as 186 separate writes, at the cost of one.
        profile_writer writer(path);
        save_all(writer);
        writer.finish();
    } catch (const std::exception&) {
        // Saving stops silently; a file that was not replaced is the previous one, whole.
    }
}

} // namespace brimtag
