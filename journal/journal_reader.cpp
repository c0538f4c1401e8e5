// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_reader.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace brimtag {
namespace {

// Turns the text of a run journal into a run_journal, or into a message naming the first line that
// does not fit. read_journal cuts the text at its line feeds and hands each line to one reader,
// which splits it into fields and picks a take_ method by the first field and the field count. The
// reader carries state from line to line: the header sets the version that decides which later
// lines are accepted, and opens the first folder, to which file and partial lines are added until
// a folder line opens another. Lines must therefore be taken in order, header first. The small
// parsers accept one spelling per value.
bool is_digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A whole number in the one form the writer gives it: digits without leading zeros.
std::optional<std::uint64_t> read_number(std::string_view text) {
    // "0" passes but "007" does not.
    if (!is_digits(text) || (text.size() > 1 && text.front() == '0')) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char digit : text) {
        const auto figure = static_cast<std::uint64_t>(digit - '0');
        // Tested before multiplying, as unsigned arithmetic would wrap silently. With value
        // 1844674407370955161, a next digit of 5 just reaches the largest 64-bit number, while 6
        // lowers the quotient to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<std::uint64_t>::max() - figure) / 10) {
            return std::nullopt;
        }
        value = value * 10 + figure;
    }
    return value;
}

// <seconds>.<nanoseconds>: the seconds signed (a copy keeps its source's time, which may
// lie before 1970), the nanoseconds always nine digits.
bool read_time(std::string_view text, std::int64_t& seconds_out, std::int64_t& nanoseconds_out) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) {
        return false;
    }
    std::string_view seconds = text.substr(0, point);
    const std::string_view fraction = text.substr(point + 1);
    const bool negative = !seconds.empty() && seconds.front() == '-';
    if (negative) {
        seconds.remove_prefix(1);
    }
    const std::optional<std::uint64_t> magnitude = read_number(seconds);
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // The limit keeps both the cast and the negation below in range; it also shuts out the lowest
    // int64 value, whose magnitude is one above the limit. "-0" is refused as a second spelling of
    // zero.
    if (!magnitude || *magnitude > limit || (negative && *magnitude == 0) || fraction.size() != 9 ||
        !is_digits(fraction)) {
        return false;
    }
    const auto value = static_cast<std::int64_t>(*magnitude);
    // The sign applies to the seconds alone: "-5.250000000" gives seconds -5 and nanoseconds
    // 250000000.
    seconds_out = negative ? -value : value;
    nanoseconds_out = 0;
    for (const char digit : fraction) {
        nanoseconds_out = nanoseconds_out * 10 + (digit - '0');
    }
    return true;
}

// A change or birth time, or "-" where none was known.
bool read_time_if_known(std::string_view text, bool& known, std::int64_t& seconds,
                        std::int64_t& nanoseconds) {
    // For "-" the two numbers are left untouched, so a caller must look at `known` before using
    // them.
    known = text != "-";
    return !known || read_time(text, seconds, nanoseconds);
}

// The views point into the caller's text, which must outlive them. Empty fields are kept, so "a
// b" gives "a", "" and "b", and even an empty line gives one field; that is why take() may read
// fields[0] unchecked.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t space = line.find(' ');
        fields.push_back(line.substr(0, space));
        if (space == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(space + 1);
    }
}

// Collects the journal line by line. After a problem is returned the reader is not to be used
// further: read_journal drops it with whatever it had gathered.
class reader {
public:
    // Empty when the line is good, else what is wrong with it.
    std::string take(std::string_view line, bool first) {
        const std::vector<std::string_view> fields = fields_of(line);
        for (const std::string_view field : fields) {
            if (field.empty()) {
                return "an empty field (two spaces, or a space at an end)";
            }
        }
        // Checked before the line's kind, so a second "end" is refused too.
        if (journal_.ended) {
            return "a line after the end";
        }
        if (first) {
            return take_header(fields);
        }
        // The counts include the leading word "file". A line with the field count of the other
        // version matches no branch and falls through to the last message.
        const std::size_t file_fields =
            journal_.version == journal_version_without_change_times ? 6 : 8;
        if (fields[0] == "file" && fields.size() == file_fields) {
            return take_file(fields);
        }
        if (fields[0] == "partial" && fields.size() == 4 &&
            journal_.version != journal_version_without_change_times) {
            return take_partial(fields);
        }
        if (fields[0] == "folder" && fields.size() == 2) {
            return take_folder(fields[1]);
        }
        if (fields[0] == "end" && fields.size() == 1) {
            journal_.ended = true;
            return {};
        }
        return "no line of a run journal";
    }

    // Moves the journal out, so it can be called only once, after the last line.
    run_journal result() { return std::move(journal_); }

private:
    std::string take_header(const std::vector<std::string_view>& fields) {
        if (fields.size() != 3 || fields[0] != journal_magic) {
            return "no run journal header";
        }
        // Compared as text, so a spelling such as "02" is not taken for version 2.
        if (fields[1] == std::to_string(journal_version_without_change_times)) {
            journal_.version = journal_version_without_change_times;
        } else if (fields[1] != std::to_string(journal_version)) {
            return "journal format " + std::string(fields[1]) + ", which this BrimTag cannot read";
        }
        // The header's folder becomes the first entry of folders; take_file and take_partial rely
        // on it when they call back() on that vector.
        return take_folder(fields[2]);
    }

    std::string take_folder(std::string_view field) {
        const std::optional<std::string> path = journal_unescape(field);
        if (!path) {
            return "a badly escaped folder";
        }
        if (!is_journal_folder_path(*path)) {
            return "a folder that is not an absolute path without \".\" or \"..\"";
        }
        // A path seen before still gets an entry of its own, which keeps the files in the order of
        // the lines.
        journal_.folders.push_back(journal_folder{*path, {}});
        return {};
    }

    std::string take_partial(const std::vector<std::string_view>& fields) {
        journal_entry entry;
        entry.partial = true;
        const std::optional<std::string> name = journal_unescape(fields[1]);
        if (!name || !is_journal_file_name(*name)) {
            return "a partial copy's name that is no plain file name";
        }
        entry.name = *name;
        const std::optional<std::uint64_t> device = read_number(fields[2]);
        const std::optional<std::uint64_t> inode = read_number(fields[3]);
        if (!device || !inode) {
            return "a partial copy's device or inode that is no number";
        }
        entry.identity.device = *device;
        entry.identity.inode = *inode;
        // Added in line order, because stayed_partial looks for the matching file line after this
        // entry.
        journal_.folders.back().files.push_back(std::move(entry));
        return {};
    }

    std::string take_file(const std::vector<std::string_view>& fields) {
        journal_entry entry;
        const std::optional<std::string> name = journal_unescape(fields[1]);
        if (!name) {
            return "a badly escaped name";
        }
        if (!is_journal_file_name(*name)) {
            return "a name that is no plain file name (empty, \".\", \"..\", holding \"/\")";
        }
        entry.name = *name;
        const std::optional<std::uint64_t> device = read_number(fields[2]);
        const std::optional<std::uint64_t> inode = read_number(fields[3]);
        const std::optional<std::uint64_t> size = read_number(fields[4]);
        // The times are written straight into the entry while they are being checked. A refusal
        // part way does no harm, as the entry is local and joins the journal only at the end.
        file_identity& id = entry.identity;
        if (!device || !inode || !size ||
            !read_time(fields[5], id.mtime_seconds, id.mtime_nanoseconds)) {
            return "a device, inode, size or time that is no number";
        }
        // Six-field lines skip this and keep the defaults of file_identity for both times.
        if (fields.size() == 8 && (!read_time_if_known(fields[6], id.has_change_time,
                                                       id.ctime_seconds, id.ctime_nanoseconds) ||
                                   !read_time_if_known(fields[7], id.has_birth_time,
                                                       id.btime_seconds, id.btime_nanoseconds))) {
            return "a change or birth time that is no time";
        }
        entry.identity.device = *device;
        entry.identity.inode = *inode;
        entry.identity.size = *size;
        journal_.folders.back().files.push_back(std::move(entry));
        return {};
    }

    run_journal journal_;
};

} // namespace

journal_reading read_journal(std::string_view text) {
    journal_reading reading;
    if (text.empty()) {
        // Killed between creating the file and writing its first line: it names nothing.
        reading.journal = run_journal{};
        return reading;
    }
    // Besides catching a cut line, this guarantees that find() in the loop below always meets a
    // line feed; without one, end + 1 would wrap to zero and the loop would not advance.
    if (text.back() != '\n') {
        reading.problem = "it is cut off inside its last line";
        return reading;
    }
    reader lines;
    std::size_t number = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        ++number;
        // Lines count from 1, both for the message and for telling the header apart. A text of a
        // single line feed fails here, as its empty line holds one empty field.
        if (std::string problem = lines.take(line, number == 1); !problem.empty()) {
            reading.problem = "line " + std::to_string(number) + ": " + problem;
            return reading;
        }
    }
    // Set only once every line was accepted. A missing "end" is no problem here: it just leaves
    // `ended` false for the caller to see.
    reading.journal = lines.result();
    return reading;
}

} // namespace brimtag
