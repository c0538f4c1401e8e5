// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/faults/faults_fixture.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace brimtag::testing {

namespace fs = std::filesystem;

// Runs the program under test and gathers what a test needs to judge it. A run passes from start,
// which sends both output streams to files under home_, to collect, which waits for the end and
// reads those files into a batch_run; run_batch joins the two for tests that change nothing
// midway. SetUp must have run first, because start uses the working folder created there. The free
// functions hold no state and look at folders, files and captured text.
bool batch_run::exited_with(int code) const {
    // An empty status (the run was killed at its limit) or a death by signal matches no code, not
    // even 0.
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

void faults_test::SetUp() {
    isolate_environment(home_);
    fs::create_directories(working_folder());
}

// The output files lie in home_, not work_, so a snapshot of the work folder never picks them up.
// Their paths are the same for each run: collect one before starting the next.
running_program faults_test::start(const std::vector<std::string>& arguments,
                                   const std::string& program) const {
    return running_program(program, arguments, working_folder(), home_ / "output.txt",
                           home_ / "errors.txt");
}

std::vector<std::string> faults_test::many_sources_into(const std::string& folder,
                                                        int count) const {
    std::vector<std::string> arguments{"-f1", "-p" + folder};
    for (int i = 0; i < count; ++i) {
        const std::string source = work("src/f" + std::to_string(i) + ".txt");
        write_file(source, "source " + std::to_string(i));
        arguments.push_back(source);
    }
    return arguments;
}

// A missing folder throws here, whereas temporary_names returns an empty list for it.
std::size_t named_entries_in(const std::string& folder) {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        count += entry.path().filename().string().rfind(".brimtag-", 0) == 0 ? 0 : 1;
    }
    return count;
}

batch_run faults_test::collect(running_program& running, std::chrono::milliseconds limit) const {
    batch_run run;
    run.status = running.wait_for(limit);
    if (!run.status) {
        // The result of this second wait is dropped on purpose: status stays empty, which is how
        // callers recognise a timeout. The wait itself lets the killed program end before its
        // files are read.
        running.signal(SIGKILL);
        running.wait_for(std::chrono::seconds(10));
    }
    run.output = read_file(home_ / "output.txt");
    run.errors = read_file(home_ / "errors.txt");
    return run;
}

batch_run faults_test::run_batch(const std::vector<std::string>& arguments,
                                 const std::string& program,
                                 std::chrono::milliseconds limit) const {
    running_program running = start(arguments, program);
    EXPECT_TRUE(running.started()) << program;
    batch_run run = collect(running, limit);
    EXPECT_TRUE(run.status) << "the batch did not end within " << limit.count() << " ms";
    return run;
}

// A final newline adds no empty line, but blank lines inside are kept: "a\n\nb\n" gives "a", ""
// and "b".
std::vector<std::string> output_lines(const std::string& output) {
    std::vector<std::string> lines;
    std::string::size_type from = 0;
    while (from < output.size()) {
        const std::string::size_type end = output.find('\n', from);
        if (end == std::string::npos) {
            lines.push_back(output.substr(from));
            break;
        }
        lines.push_back(output.substr(from, end - from));
        from = end + 1;
    }
    return lines;
}

std::map<std::string, std::string> tree_snapshot(const std::string& folder,
                                                 const std::string& skip) {
    std::map<std::string, std::string> tree;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        // The added slash keeps siblings apart: skipping "dst" leaves "dst2" in. The comparison is
        // textual, so skip must be spelled with the same leading path as folder.
        if (!skip.empty() && (path == skip || path.string().rfind(skip + "/", 0) == 0)) {
            if (it->is_directory(error) && !it->is_symlink(error)) {
                it.disable_recursion_pending();
            }
            continue;
        }
        const std::string name = fs::relative(path, folder, error).string();
        // Asks about the entry itself; a status that followed links would report a link to a file
        // as a file.
        const fs::file_status status = it->symlink_status(error);
        std::string what;
        if (fs::is_symlink(status)) {
            what = "link to " + fs::read_symlink(path, error).string();
        } else if (fs::is_regular_file(status)) {
            const auto size = fs::file_size(path, error);
            what = "file of " + std::to_string(size);
            // Five bytes "alpha" become "file of 5: alpha"; above 64 KiB the size alone stands for
            // the file.
            if (size <= 65536) {
                what += ": " + read_file(path.string());
            }
        } else if (fs::is_directory(status)) {
            what = "folder";
        } else {
            what = "other";
        }
        tree[name] = what;
    }
    return tree;
}

std::vector<std::string> temporary_names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".brimtag-", 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

bool same_content(const std::string& a, const std::string& b) {
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    if (!first || !second) {
        return false;
    }
    std::vector<char> x(1 << 20);
    std::vector<char> y(1 << 20);
    for (;;) {
        first.read(x.data(), static_cast<std::streamsize>(x.size()));
        second.read(y.data(), static_cast<std::streamsize>(y.size()));
        const std::streamsize got = first.gcount();
        // Comparing the counts first catches files of different length, and only the bytes just
        // read are compared, since the rest of a buffer may be left from the piece before.
        if (got != second.gcount() || !std::equal(x.begin(), x.begin() + got, y.begin())) {
            return false;
        }
        // Both files ended together. Two files of 1.5 MiB take three rounds: 1 MiB, 512 KiB, then
        // 0.
        if (got == 0) {
            return true;
        }
    }
}

} // namespace brimtag::testing
