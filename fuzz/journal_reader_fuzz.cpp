// SPDX-License-Identifier: GPL-3.0-or-later
// Any journal text: the reader ends, and what it takes is only what the writer can write:
// absolute folders without "." or "..", plain names, and a text that reads back
// byte for byte as the writer would write that journal (one form for every journal).
// The text's first line is also read as a journal file's name, which must likewise be the
// one name of its number.

#include "fuzz/fuzz_input.h"
#include "journal/journal_reader.h"
#include "journal/journal_store.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using brimtag::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const brimtag::journal_reading reading = brimtag::read_journal(text);
    check(reading.journal.has_value() != !reading.problem.empty(), "a reason exactly when refused");
    if (reading.journal) {
        for (const brimtag::journal_folder& folder : reading.journal->folders) {
            check(brimtag::is_journal_folder_path(folder.path), "a plain absolute folder");
            for (const brimtag::journal_entry& entry : folder.files) {
                check(brimtag::is_journal_file_name(entry.name), "a plain file name");
                check(entry.identity.mtime_nanoseconds >= 0 &&
                          entry.identity.mtime_nanoseconds <= 999999999,
                      "nanoseconds within a second");
            }
        }
        check(brimtag::format_journal(*reading.journal) == text, "the journal reads back");
    }

    const std::string_view first_line = text.substr(0, text.find('\n'));
    if (const auto file = brimtag::parse_journal_file_name(first_line)) {
        check(brimtag::journal_file_name(*file) == first_line, "one name for each journal");
    }
    return 0;
}
