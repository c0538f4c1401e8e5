// SPDX-License-Identifier: GPL-3.0-or-later
// The floor under a run of many small files: the calls the thread that takes the names
// makes for every file, timed alone on files already written, against cp -n copying the
// same files. Whatever brimtag spends beyond this floor is its own; below it no run of that
// thread can go, whatever the number of workers, because each name is one link into the
// target folder and the folder's lock lets one link in at a time.
//
//   name_floor_bench <empty target folder> <source file>...
//
// Per file it times: the file test of the source (stat), the folder test of the target
// (stat of its path), the link of an unnamed file already written, and the journal's line
// (one write); then the link alone, and a link refused because the name is taken. Prints
// microseconds per file and what the floor comes to for the whole list.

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

std::string name_of(const char* front, std::size_t i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%07zu.d", front, i);
    return name;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <empty target folder> <source file>...\n", argv[0]);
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
    struct stat info {};
    clock_type::time_point start = clock_type::now();
    for (std::size_t i = 0; i < count; ++i) {
        ::stat(sources[i], &info);
        ::stat(target, &info);
        const std::string name = name_of("a", i);
        ::linkat(files[i], "", folder, name.c_str(), AT_EMPTY_PATH);
        const std::string line = "file " + name + " 65024 5390407 4096 1797769253 494429416\n";
        if (::write(journal, line.data(), line.size()) < 0) {
            std::perror("journal");
            return 1;
        }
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
