// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal_format.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>

namespace brimtag {
namespace {

// Writes journals as lines of fields parted by single spaces, and holds the rules for the names
// and paths in them. Escaping keeps spaces and line ends out of every name and path, so a line can
// be cut at its spaces without quoting. Unescaping accepts just the one form that escaping writes.
// format_journal builds a whole journal from the same line functions that are offered singly, so
// both ways give the same text.
constexpr std::string_view hex_digits = "0123456789ABCDEF";

// The range leaves out the space, control bytes and everything from 0x7F up; "%" is left out
// because it starts an escape.
bool stands_for_itself(unsigned char byte) {
    return byte >= '!' && byte <= '~' && byte != '%';
}

// Lowercase digits give -1, so "%2f" is refused where "%2F" is read.
int hex_value(char digit) {
    const std::size_t at = hex_digits.find(digit);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

template <typename Number> void append_number(std::string& text, Number value) {
    char digits[24];
    // to_chars writes no NUL, so the length comes from the end pointer; 24 characters hold any
    // 64-bit number with its sign.
    const char* end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    text.append(digits, static_cast<std::size_t>(end - digits));
}

// Seconds, ".", and the nanoseconds in nine digits.
void append_time(std::string& text, std::int64_t seconds, std::int64_t nanoseconds) {
    append_number(text, seconds);
    char fraction[24];
    const char* end = std::to_chars(std::begin(fraction), std::end(fraction), nanoseconds).ptr;
    const auto length = static_cast<std::size_t>(end - fraction);
    text += '.';
    // Pads on the left to nine digits: 12 seconds and 5000000 nanoseconds give "12.005000000". The
    // min keeps the unsigned subtraction from wrapping when there are more than nine digits.
    text.append(9 - std::min<std::size_t>(9, length), '0');
    text.append(fraction, length);
}

// "-" for a time not known.
void append_time(std::string& text, bool known, std::int64_t seconds, std::int64_t nanoseconds) {
    if (known) {
        append_time(text, seconds, nanoseconds);
    } else {
        text += '-';
    }
}

// The escaped field, appended: the bytes that stand for themselves a run at a time.
void append_escaped(std::string& text, std::string_view bytes) {
    // Start of the bytes not yet copied. For "a b", the space at 1 appends "a" and "%20" and moves
    // this to 2; the "b" follows after the loop.
    std::size_t plain = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (stands_for_itself(byte)) {
            continue;
        }
        text.append(bytes.substr(plain, i - plain));
        text += '%';
        text += hex_digits[byte >> 4];
        text += hex_digits[byte & 0xF];
        plain = i + 1;
    }
    text.append(bytes.substr(plain));
}

} // namespace

// Counts lines, not distinct files: a copy with both a partial and a file line counts twice.
std::size_t run_journal::file_count() const {
    std::size_t count = 0;
    for (const journal_folder& folder : folders) {
        count += folder.files.size();
    }
    return count;
}

std::string journal_escape(std::string_view bytes) {
    std::string field;
    field.reserve(bytes.size());
    append_escaped(field, bytes);
    return field;
}

std::optional<std::string> journal_unescape(std::string_view field) {
    std::string bytes;
    bytes.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto byte = static_cast<unsigned char>(field[i]);
        if (byte != '%') {
            if (!stands_for_itself(byte)) {
                return std::nullopt;
            }
            bytes += field[i];
            continue;
        }
        // Both digits must lie inside the field: "%4" has size 2, and 0 + 2 reaches it, so it is
        // refused.
        if (i + 2 >= field.size()) {
            return std::nullopt;
        }
        const int high = hex_value(field[i + 1]);
        const int low = hex_value(field[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // Only the bytes that must be escaped may be: one form for every name.
        const auto decoded = static_cast<unsigned char>(high * 16 + low);
        // "%41" is refused, for example, because "A" stands for itself.
        if (stands_for_itself(decoded)) {
            return std::nullopt;
        }
        bytes += static_cast<char>(decoded);
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
    }
    return bytes;
}

bool is_journal_folder_path(std::string_view path) {
    if (path.empty() || path.front() != '/' || path.size() > 4095 ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    // The root is the one path that may end in a slash; the loop below would see an empty part in
    // it and refuse it.
    if (path == "/") {
        return true;
    }
    std::string_view rest = path.substr(1);
    for (;;) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        // An empty part comes from a doubled or a trailing slash, so "/a//b" and "/a/" are both
        // refused, and a folder has one spelling.
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(slash + 1);
    }
}

// The limit counts the raw bytes of the name, before escaping, which can make each byte three
// characters long.
bool is_journal_file_name(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

// The header also names the first folder, so folder lines are needed only from the second folder
// on.
std::string journal_header_line(std::string_view folder, int version) {
    return std::string(journal_magic) + " " + std::to_string(version) + " " +
           journal_escape(folder) + "\n";
}

std::string journal_folder_line(std::string_view folder) {
    return "folder " + journal_escape(folder) + "\n";
}

void append_journal_file_line(std::string& text, const journal_entry& entry, int version) {
    const file_identity& id = entry.identity;
    text.append(entry.partial ? "partial " : "file ");
    append_escaped(text, entry.name);
    text += ' ';
    append_number(text, id.device);
    text += ' ';
    append_number(text, id.inode);
    // A partial line ends after the inode, as the size and times of an unfinished copy would not
    // hold.
    if (!entry.partial) {
        text += ' ';
        append_number(text, id.size);
        text += ' ';
        append_time(text, id.mtime_seconds, id.mtime_nanoseconds);
        // From here on both times have their field even when unknown, written as "-", so the
        // number of fields depends on the version alone.
        if (version != journal_version_without_change_times) {
            text += ' ';
            append_time(text, id.has_change_time, id.ctime_seconds, id.ctime_nanoseconds);
            text += ' ';
            append_time(text, id.has_birth_time, id.btime_seconds, id.btime_nanoseconds);
        }
    }
    text += '\n';
}

std::string journal_file_line(const journal_entry& entry, int version) {
    std::string line;
    append_journal_file_line(line, entry, version);
    return line;
}

// The root already ends in a slash; adding another would give "//name".
std::string journal_entry_path(const std::string& folder, const std::string& name) {
    return folder == "/" ? folder + name : folder + "/" + name;
}

// The index must be within folder.files. Only later lines can settle a partial one, and they must
// match in name, device and inode: a file line of the same name with another inode is a different
// file and leaves the copy partial.
bool stayed_partial(const journal_folder& folder, std::size_t index) {
    const journal_entry& partial = folder.files[index];
    for (std::size_t later = index + 1; later < folder.files.size(); ++later) {
        const journal_entry& entry = folder.files[later];
        if (!entry.partial && entry.name == partial.name &&
            entry.identity.device == partial.identity.device &&
            entry.identity.inode == partial.identity.inode) {
            return false;
        }
    }
    return true;
}

std::string journal_end_line() {
    return "end\n";
}

std::string format_journal(const run_journal& journal) {
    std::string text;
    for (std::size_t i = 0; i < journal.folders.size(); ++i) {
        const journal_folder& folder = journal.folders[i];
        // The version is written only with the first folder, so a journal without folders gets no
        // header at all.
        text += i == 0 ? journal_header_line(folder.path, journal.version)
                       : journal_folder_line(folder.path);
        for (const journal_entry& entry : folder.files) {
            text += journal_file_line(entry, journal.version);
        }
    }
    // The end line comes last and is what tells a finished run from a stopped one.
    if (journal.ended) {
        text += journal_end_line();
    }
    return text;
}

} // namespace brimtag
