// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hidden_names.h"

#include "platform/unique_fd.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brimtag {
namespace {

// Makes hidden names that carry their writer's identity, and reads them back to find leftovers.
// hidden_temp_name() writes what this_writer() learns from /proc; remove_dead_writers_files()
// passes each folder entry through writer_of() and then writer_is_dead(), and unlinks regular
// files that pass both. The layout stands in both the snprintf formats and the parser, so they
// must change together. Where an identity cannot be read or compared, the file is kept.
constexpr std::string_view prefix = ".brimtag-";
constexpr std::string_view suffix = ".part";

// Takes what a single read gives, at most 1023 bytes. A failed open, a failed read and an empty
// file all give an empty string, which the callers treat as not known.
std::string read_small_file(const char* path) {
    unique_fd fd(::open(path, O_RDONLY | O_CLOEXEC));
    if (!fd.is_open()) {
        return {};
    }
    std::array<char, 1024> text{};
    const ssize_t got = ::read(fd.get(), text.data(), text.size() - 1);
    return got > 0 ? std::string(text.data(), static_cast<std::size_t>(got)) : std::string();
}

// The boot id without its dashes and line end: 32 small hex digits, or empty.
std::string boot_id() {
    std::string id;
    for (char c : read_small_file("/proc/sys/kernel/random/boot_id")) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) {
            id += c;
        }
    }
    // Any other count means the text was not a whole boot id, and a partial one must not enter a
    // name.
    return id.size() == 32 ? id : std::string();
}

// Field 22 of /proc/<pid>/stat: the process's start in clock ticks after boot.
std::optional<std::uint64_t> start_ticks(const std::string& stat_path) {
    const std::string stat = read_small_file(stat_path.c_str());
    const std::size_t close = stat.rfind(')'); // the command name may hold anything
    if (close == std::string::npos) {
        return std::nullopt;
    }
    // `at` stands on the space before field 3, just after the command name. Each of the 19 turns
    // moves it to the space before the next field, so it ends before field 22.
    std::size_t at = close + 1;
    for (int field = 3; field < 22; ++field) {
        at = stat.find(' ', at + 1);
        if (at == std::string::npos) {
            return std::nullopt;
        }
    }
    std::uint64_t value = 0;
    const char* begin = stat.data() + at + 1;
    const auto [end, error] = std::from_chars(begin, stat.data() + stat.size(), value);
    if (error != std::errc() || end == begin) {
        return std::nullopt;
    }
    return value;
}

std::uint64_t random_bits() {
    std::uint64_t bits = 0;
    // GRND_NONBLOCK makes the call fail instead of waiting for the pool to be ready.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        // No entropy yet (early at boot): the process and the clock still make the name
        // unlikely to be anyone else's, and O_EXCL makes sure it is not.
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^
               static_cast<std::uint64_t>(now.tv_nsec) ^
               (static_cast<std::uint64_t>(now.tv_sec) << 20);
    }
    return bits;
}

// The next "-"-separated decimal field of the text, moving `text` past it.
std::optional<std::uint64_t> decimal_field(std::string_view& text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A dash must follow the digits, so a number at the very end is refused. "12-34-x" gives 12
    // and leaves "34-x"; on refusal `text` is unchanged.
    if (error != std::errc() || end == text.data() || end == text.data() + text.size() ||
        *end != '-') {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return value;
}

bool all_hex(std::string_view text) {
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return !text.empty();
}

} // namespace

std::optional<writer_identity> this_writer() {
    writer_identity me;
    me.boot_id = boot_id();
    struct stat namespace_info {};
    const std::optional<std::uint64_t> start = start_ticks("/proc/self/stat");
    // All or nothing: a partly filled identity could not prove anything about a writer. The stat
    // follows the link to the namespace itself, whose inode number identifies it.
    if (me.boot_id.empty() || !start || ::stat("/proc/self/ns/pid", &namespace_info) != 0) {
        return std::nullopt;
    }
    me.pid_namespace = namespace_info.st_ino;
    me.pid = static_cast<std::uint64_t>(::getpid());
    me.start_ticks = *start;
    return me;
}

std::string hidden_temp_name() {
    // The longest name fits: 9 for the prefix, 32 for the boot id, three numbers of up to 20
    // digits, 4 dashes, 16 random digits and 5 for the suffix make 126, plus the closing NUL.
    std::array<char, 160> text{};
    const auto bits = static_cast<unsigned long long>(random_bits());
    if (const std::optional<writer_identity> me = this_writer()) {
        std::snprintf(text.data(), text.size(), ".brimtag-%s-%llu-%llu-%llu-%016llx.part",
                      me->boot_id.c_str(), static_cast<unsigned long long>(me->pid_namespace),
                      static_cast<unsigned long long>(me->pid),
                      static_cast<unsigned long long>(me->start_ticks), bits);
    } else {
        // writer_of() finds no writer in this form, as its 16 digits are fewer than the 33
        // characters it needs first.
        std::snprintf(text.data(), text.size(), ".brimtag-%016llx.part", bits);
    }
    return text.data();
}

std::optional<writer_identity> writer_of(std::string_view name) {
    // The length is tested first, so that prefix and suffix cannot overlap and the substr calls
    // stay in range.
    if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - suffix.size()) != suffix) {
        return std::nullopt;
    }
    std::string_view fields =
        name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    writer_identity writer;
    if (fields.size() < 33 || fields[32] != '-' || !all_hex(fields.substr(0, 32))) {
        return std::nullopt;
    }
    writer.boot_id = std::string(fields.substr(0, 32));
    fields.remove_prefix(33);
    const std::optional<std::uint64_t> pid_namespace = decimal_field(fields);
    // Each call moves `fields` onwards, so the order must match the snprintf format; after a
    // failed field the rest are not read.
    const std::optional<std::uint64_t> pid = pid_namespace ? decimal_field(fields) : std::nullopt;
    const std::optional<std::uint64_t> start = pid ? decimal_field(fields) : std::nullopt;
    if (!start || fields.size() != 16 || !all_hex(fields)) {
        return std::nullopt;
    }
    writer.pid_namespace = *pid_namespace;
    writer.pid = *pid;
    writer.start_ticks = *start;
    return writer;
}

bool writer_is_dead(const writer_identity& writer) {
    const std::optional<writer_identity> me = this_writer();
    // A process id means something only within one boot and one pid namespace. Zero would make
    // kill() address our own process group, and a number above INT32_MAX would not fit a pid_t.
    if (!me || writer.boot_id != me->boot_id || writer.pid_namespace != me->pid_namespace ||
        writer.pid == 0 || writer.pid > static_cast<std::uint64_t>(INT32_MAX)) {
        return false;
    }
    const auto pid = static_cast<pid_t>(writer.pid);
    // Signal 0 delivers nothing and only asks whether the process exists. A refusal such as EPERM
    // means it does, so only ESRCH proves it gone.
    if (::kill(pid, 0) != 0 && errno == ESRCH) {
        return true;
    }
    const std::optional<std::uint64_t> start =
        start_ticks("/proc/" + std::to_string(writer.pid) + "/stat");
    // The id is in use: a different start means another process has it now. An unreadable start
    // proves nothing, and the writer counts as alive.
    return start && *start != writer.start_ticks;
}

int remove_dead_writers_files(int folder_fd) {
    // Opens the folder anew because an O_PATH descriptor cannot be listed, and because closedir()
    // closes the descriptor it was given, while `folder_fd` stays the caller's.
    const int listing_fd = ::openat(folder_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing_fd < 0) {
        return 0;
    }
    DIR* listing = ::fdopendir(listing_fd);
    if (listing == nullptr) {
        ::close(listing_fd);
        return 0;
    }
    // Names are gathered first and removed after the listing is closed, so that no unlink changes
    // the folder while readdir() walks it.
    std::vector<std::string> dead;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (const std::optional<writer_identity> writer = writer_of(name);
            writer && writer_is_dead(*writer)) {
            dead.emplace_back(name);
        }
    }
    ::closedir(listing);
    int removed = 0;
    for (const std::string& name : dead) {
        struct stat info {};
        // The entry itself is looked at, not a symlink's target, and anything but a regular file
        // stays. A file that is already gone or cannot be removed is passed over and not counted.
        if (::fstatat(folder_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && ::unlinkat(folder_fd, name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    return removed;
}

} // namespace brimtag
