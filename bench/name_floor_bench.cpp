// SPDX-License-Identifier: GPL-3.0-or-later
// The floor under a run of many small files: the calls the thread that takes the names
// makes for every file, timed alone on files already written, against cp -n copying the
// same files. Whatever brimtag spends beyond this floor is its own; below it no run of that
// thread can go, whatever the number of workers, because each name is one link into the
// target folder and the folder's lock lets one link in at a time.
//
//   name_floor_bench <empty target folder> <source file>...
//   name_floor_bench --durable <journal file> <empty target folder> <source file>...
//
// Per file it times: the file test of the source (stat), the folder test of the target
// (stat of its path), the link of an unnamed file already written, and the journal's line
// (one write); then the link alone, and a link refused because the name is taken. Prints
// microseconds per file and what the floor comes to for the whole list.
//
// With --durable, the floor of a run whose copies reach the disk before their names, and
// whose journal (on a file system of its own) records each name before the name reaches the
// disk: each source's data is first written into an unnamed file and started for the disk
// (untimed: workers do it while the names are taken), then it times one syncfs of the
// target (no name may be given before its data is on the disk), the same four calls per
// file, and the journal's fdatasync followed by one more syncfs for the names. A flush
// commits the whole file system with every name given so far, so no name may be given
// while one runs: however a run groups its flushes, their time adds to the names', and
// one flush of all the data and one of all the names are the least it can make.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

double micros_per(clock_type::time_point start, std::size_t count) {
    return std::chrono::duration<double, std::micro>(clock_type::now() - start).count() /
           static_cast<double>(count);
}

std::vector<int> unnamed_files(int folder, std::size_t count) {
    std::vector<int> files;
    for (std::size_t i = 0; i < count; ++i) {
        const int fd = ::openat(folder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, "x", 1) != 1) {
            std::perror("unnamed file");
            break;
        }
        files.push_back(fd);
    }
    return files;
}

void close_all(std::vector<int>& files) {
    for (const int fd : files) {
        ::close(fd);
    }
    files.clear();
}

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// Unnamed files holding each source's data, already on its way to the disk.
std::vector<int> unnamed_copies(int folder, const std::vector<const char*>& sources) {
    std::vector<int> files;
    for (const char* source : sources) {
        const int from = ::open(source, O_RDONLY | O_CLOEXEC);
        struct stat info {};
        const int to = ::openat(folder, ".", O_WRONLY | O_TMPFILE | O_CLOEXEC, 0644);
        const bool copied =
            from >= 0 && to >= 0 && ::fstat(from, &info) == 0 &&
            ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(info.st_size),
                              0) == info.st_size;
        if (from >= 0) {
            ::close(from);
        }
        if (!copied) {
            std::perror(source);
            if (to >= 0) {
                ::close(to);
            }
            break;
        }
        ::sync_file_range(to, 0, 0, SYNC_FILE_RANGE_WRITE);
        files.push_back(to);
    }
    return files;
}

std::string name_of(const char* front, std::size_t i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%07zu.d", front, i);
    return name;
}

std::string journal_line(const std::string& name) {
    return "file " + name + " 65024 5390407 4096 1797769253 494429416\n";
}

// What the run thread must do for each file, in list order: the source test, the folder
// test, the never-replacing link of the written file and the journal line.
bool the_four_calls(const std::vector<const char*>& sources, const char* target, int folder,
                    const std::vector<int>& files, int journal) {
    struct stat info {};
    for (std::size_t i = 0; i < files.size(); ++i) {
        ::stat(sources[i], &info);
        ::stat(target, &info);
        const std::string name = name_of("a", i);
        ::linkat(files[i], "", folder, name.c_str(), AT_EMPTY_PATH);
        const std::string line = journal_line(name);
        if (::write(journal, line.data(), line.size()) < 0) {
            std::perror("journal");
            return false;
        }
    }
    return true;
}

int durable_floor(const char* journal_path, const char* target,
                  const std::vector<const char*>& sources) {
    const int folder = ::open(target, O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int journal =
        ::open(journal_path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
    if (folder < 0 || journal < 0) {
        std::perror(folder < 0 ? target : journal_path);
        return 1;
    }
    std::vector<int> files = unnamed_copies(folder, sources);
    if (files.size() != sources.size()) {
        return 1;
    }
    // syncfs needs a descriptor that is not O_PATH.
    const clock_type::time_point start = clock_type::now();
    ::syncfs(files.front());
    const double data_flush = seconds_since(start);
    const clock_type::time_point names_start = clock_type::now();
    if (!the_four_calls(sources, target, folder, files, journal)) {
        return 1;
    }
    const double names = seconds_since(names_start);
    const clock_type::time_point names_flush_start = clock_type::now();
    ::fdatasync(journal);
    ::syncfs(files.front());
    const double names_flush = seconds_since(names_flush_start);
    close_all(files);
    ::close(journal);
    std::printf("durable: the data's flush %.3f s, the four calls %.2f us per file, the journal's"
                " and the names' flush %.3f s\n",
                data_flush, names * 1e6 / static_cast<double>(sources.size()), names_flush);
    std::printf("durable floor for %zu files: %.3f s\n", sources.size(),
                data_flush + names + names_flush);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--durable") == 0) {
        return durable_floor(argv[2], argv[3], std::vector<const char*>(argv + 4, argv + argc));
    }
    if (argc < 3) {
        std::fprintf(
            stderr, "usage: %s [--durable <journal file>] <empty target folder> <source file>...\n",
            argv[0]);
        return 2;
    }
    const char* target = argv[1];
    const std::vector<const char*> sources(argv + 2, argv + argc);
    const std::size_t count = sources.size();
    const int folder = ::open(target, O_PATH | O_DIRECTORY | O_CLOEXEC);
    const std::string journal_path = std::string(target) + "/.journal";
    const int journal =
        ::open(journal_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (folder < 0 || journal < 0) {
        std::perror(target);
        return 1;
    }
    std::vector<int> files = unnamed_files(folder, count);
    if (files.size() != count) {
        return 1;
    }
    clock_type::time_point start = clock_type::now();
    if (!the_four_calls(sources, target, folder, files, journal)) {
        return 1;
    }
    const double per_file = micros_per(start, count);
    close_all(files);
    files = unnamed_files(folder, count);
    if (files.size() != count) {
        return 1;
    }
    start = clock_type::now();
    for (std::size_t i = 0; i < count; ++i) {
        ::linkat(files[i], "", folder, name_of("b", i).c_str(), AT_EMPTY_PATH);
    }
    const double link_alone = micros_per(start, count);
    start = clock_type::now();
    for (std::size_t i = 0; i < count; ++i) {
        ::linkat(files[i], "", folder, name_of("a", i).c_str(), AT_EMPTY_PATH); // EEXIST
    }
    const double refused = micros_per(start, count);
    close_all(files);
    std::printf("per file: file test, folder test, link, journal line %.2f us (link alone %.2f us,"
                " a taken name refused %.2f us)\n",
                per_file, link_alone, refused);
    std::printf("floor for %zu files: %.3f s\n", count,
                per_file * static_cast<double>(count) / 1e6);
    return 0;
}
