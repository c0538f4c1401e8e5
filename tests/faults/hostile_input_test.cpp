// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile input to the batch: texts that try to leave the target folder, symlinks in the
// target, sources that are no files, and a target folder removed while the batch runs.
// Each gives a clear result, and nothing is written outside the target folder.

#include "tests/faults/faults_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

class HostileInput : public faults_test {
protected:
    void SetUp() override {
        faults_test::SetUp();
        write_file(source(), "alpha");
        fs::create_directories(target());
    }
    std::string source() const { return work("src/a.txt"); }
    std::string target() const { return work("dst"); }

    std::string refused() const {
        return "Error\nERROR can't FileCopy\ncan't Copy [" + source() + "]\n";
    }
};

TEST_F(HostileInput, FrontAndRearTextsNeverLeaveTheTargetFolder) {
    struct row {
        const char* label;
        std::string front;
        std::string rear;
        std::string copy; // the name the copy gets; empty: the file system refuses it
    };
    const std::string controls = "\x01\x02\x1b[1m\t\r\n";
    const row rows[] = {
        {"slash and dots", "/../../escape", "", ""},
        {"rear slash", "", "/", ""},
        {"into a subfolder", "/sub", "", ""},
        {"dots only", "..", "..", "a..0...txt"},
        {"control characters", controls, "\x7f", "a" + controls + "0\x7f.txt"},
        {"4,000 characters", std::string(4000, 'x'), "", ""},
        {"4,000 characters behind", "", std::string(4000, 'y'), ""},
    };
    fs::create_directories(target() + "/a/sub");
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        const auto outside = tree_snapshot(work(""), target());
        const batch_run run =
            run_batch({"-f1", "-af" + r.front, "-ar" + r.rear, "-p" + target(), source()});
        EXPECT_EQ(tree_snapshot(work(""), target()), outside) << "written outside the target";
        EXPECT_EQ(folder_listing(target() + "/a/sub"), "");
        if (r.copy.empty()) {
            EXPECT_EQ(run.output, refused());
            EXPECT_EQ(folder_listing(target()), "a");
        } else {
            EXPECT_EQ(run.output, "BrimTag done...\n");
            EXPECT_EQ(read_file(target() + "/" + r.copy), "alpha");
            fs::remove(target() + "/" + r.copy);
        }
    }
}

TEST_F(HostileInput, ASymlinkedTargetFolderIsFollowedButNoCandidateSymlinkIs) {
    const std::string link = work("link-to-dst");
    fs::create_directory_symlink(target(), link);
    const std::string outside = work("outside");
    write_file(outside + "/victim.txt", "victim");
    fs::create_directories(outside + "/folder");
    fs::create_symlink(outside + "/victim.txt", target() + "/a0.txt");
    fs::create_symlink(outside + "/missing.txt", target() + "/a1.txt");
    fs::create_symlink(outside + "/folder", target() + "/a2.txt");

    const batch_run run = run_batch({"-f1", "-p" + link, source()});
    EXPECT_EQ(run.output, "BrimTag done...\n");
    EXPECT_EQ(read_file(target() + "/a3.txt"), "alpha");
    EXPECT_EQ(folder_listing(target()), "a0.txt a1.txt a2.txt a3.txt");
    EXPECT_EQ(read_file(outside + "/victim.txt"), "victim");
    EXPECT_EQ(folder_listing(outside), "folder victim.txt");
    EXPECT_EQ(folder_listing(outside + "/folder"), "");
    EXPECT_TRUE(fs::is_symlink(target() + "/a1.txt"));
}

// Binds a Unix socket at the path; the socket stays as an entry after the close.
bool make_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) {
        return false;
    }
    path.copy(address.sun_path, path.size());
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

TEST_F(HostileInput, SourcesThatAreNoFilesAreSkippedWithoutHanging) {
    const std::string fifo = work("src/fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socket = work("src/socket");
    ASSERT_TRUE(make_socket(socket));
    // A device that would give data without end if it were read.
    std::string device = "/dev/zero";
    if (running_as_root()) {
        device = work("src/zero");
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 5)), 0);
    }
    const std::string folder = work("src/folder.txt");
    fs::create_directories(folder);
    const std::string link_to_fifo = work("src/link.txt");
    fs::create_symlink(fifo, link_to_fifo);

    const batch_run run =
        run_batch({"-f1", "-p" + target(), fifo, socket, device, folder, link_to_fifo, source()},
                  brimtag_executable(), std::chrono::seconds(30));
    EXPECT_TRUE(run.exited_with(0)) << describe_status(run.status);
    EXPECT_EQ(run.output, "BrimTag done...\n");
    EXPECT_EQ(folder_listing(target()), "a0.txt");
}

// A batch that something changes under while it runs.
class MidRunFault : public faults_test, public ::testing::WithParamInterface<program_flavour> {
protected:
    // Starts the batch one file at a time: a run whose later files are written ahead
    // names them in bursts, faster than the folder can be changed under it, and would be
    // done before the change.
    running_program start_one_by_one(const std::vector<std::string>& arguments) const {
        const one_by_one_environment one_by_one;
        return start(arguments, GetParam().path);
    }

    // Waits until three copies are in dst, or the batch ended.
    void wait_for_copies(running_program& running) const {
        std::error_code error;
        while (!running.wait_for(std::chrono::milliseconds(0)) &&
               std::distance(fs::directory_iterator(work("dst"), error), fs::directory_iterator()) <
                   3) {
        }
    }

private:
    struct one_by_one_environment {
        one_by_one_environment() { ::setenv("BRIMTAG_COPY_WORKERS", "0", 1); }
        ~one_by_one_environment() { ::unsetenv("BRIMTAG_COPY_WORKERS"); }
    };
};

class TargetRemoved : public MidRunFault {};

INSTANTIATE_TEST_SUITE_P(Programs, TargetRemoved,
                         ::testing::Values(real_program(), hidden_name_program()), flavour_name);

TEST_P(TargetRemoved, TheRunEndsWithLinesForTheRestAndWritesNowhereElse) {
    constexpr int file_count = 200;
    std::vector<std::string> arguments{"-f3", "-p" + work("dst")};
    for (int k = 0; k < file_count; ++k) {
        arguments.push_back(work("src/f" + std::to_string(k) + ".bin"));
        write_file(arguments.back(), std::string(128 * 1024, static_cast<char>('a' + k % 26)));
    }
    fs::create_directories(work("dst"));
    const auto before = tree_snapshot(work(""), work("dst"));

    running_program running = start_one_by_one(arguments);
    ASSERT_TRUE(running.started());
    wait_for_copies(running);
    std::error_code error;
    // The batch may add a copy while the folder is being emptied: try until it is gone.
    while (fs::exists(work("dst"), error)) {
        fs::remove_all(work("dst"), error);
    }
    const batch_run run = collect(running, std::chrono::seconds(60));

    ASSERT_TRUE(run.status) << "the batch did not end";
    EXPECT_TRUE(run.exited_with(1)) << describe_status(run.status) << run.errors;
    const std::vector<std::string> lines = output_lines(run.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Error");
    int listed = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i] == "ERROR can't FileCopy") {
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1].rfind("can't Copy [", 0), 0u) << lines[i + 1];
            continue;
        }
        EXPECT_EQ(lines[i].rfind("can't Copy [" + work("src/f"), 0), 0u) << lines[i];
        ++listed;
    }
    EXPECT_GT(listed, 0);
    EXPECT_FALSE(fs::exists(work("dst"))) << "the target folder came back";
    EXPECT_EQ(tree_snapshot(work(""), work("dst")), before) << "written outside the target";
    std::printf("figure: target removed (%s temporaries): %d of %d files listed as not copied\n",
                GetParam().name, listed, file_count);
}

// The target folder is moved away and a symlink put in its place while a batch runs, and
// a source waiting its turn is swapped for a fifo. Each file lands whole in the folder the
// path named when its turn came, no temporary file is left in either folder, and the fifo
// neither hangs the run nor is copied.
class SwappedDuringABatch : public MidRunFault {};

INSTANTIATE_TEST_SUITE_P(Programs, SwappedDuringABatch,
                         ::testing::Values(real_program(), hidden_name_program(),
                                           hidden_link_program(), in_place_program()),
                         flavour_name);

TEST_P(SwappedDuringABatch, EveryFileLandsWholeOnceAndTheFifoIsNotRead) {
    constexpr int file_count = 200;
    constexpr int swapped_source = 150;
    const std::string content(128 * 1024, 'c');
    std::vector<std::string> arguments{"-f3", "-p" + work("dst")};
    for (int k = 0; k < file_count; ++k) {
        arguments.push_back(work("src/f" + std::to_string(k) + ".bin"));
        write_file(arguments.back(), content);
    }
    fs::create_directories(work("dst"));
    fs::create_directories(work("other"));

    running_program running = start_one_by_one(arguments);
    ASSERT_TRUE(running.started());
    wait_for_copies(running);
    const std::string fifo = work("src/f" + std::to_string(swapped_source) + ".bin");
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // In one step, so the path never names nothing: the folder and a symlink trade places.
    fs::create_directory_symlink(work("other"), work("moved"));
    ASSERT_EQ(::renameat2(AT_FDCWD, work("moved").c_str(), AT_FDCWD, work("dst").c_str(),
                          RENAME_EXCHANGE),
              0);
    const batch_run run = collect(running, std::chrono::seconds(60));

    ASSERT_TRUE(run.status) << "the batch did not end";
    EXPECT_TRUE(run.exited_with(0)) << describe_status(run.status) << run.output << run.errors;
    std::map<std::string, int> copies; // source number -> copies found
    int moved = 0;
    for (const char* folder : {"moved", "other"}) {
        EXPECT_TRUE(temporary_names(work(folder)).empty()) << folder;
        for (const auto& entry : fs::directory_iterator(work(folder))) {
            const std::string name = entry.path().filename().string();
            ASSERT_EQ(name.rfind('.'), name.size() - 4) << name;
            EXPECT_TRUE(read_file(entry.path()) == content) << folder << "/" << name;
            ++copies[name.substr(1, name.size() - 4 - 1 - 3)];
            moved += std::string(folder) == "moved" ? 1 : 0;
        }
    }
    for (int k = 0; k < file_count; ++k) {
        EXPECT_EQ(copies[std::to_string(k)], k == swapped_source ? 0 : 1) << "f" << k;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    std::printf("figure: swapped target (%s): %d files in the moved folder, %d through the "
                "symlink\n",
                GetParam().name, moved, file_count - 1 - moved);
}

} // namespace
} // namespace brimtag::testing
