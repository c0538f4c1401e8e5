// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of many small files, whose later files are written ahead by workers, ended from
// outside: killed at random moments, cut off by a simulated power failure, and held to a
// low descriptor limit. Every composed name holds the whole of its source, or is absent.

#include "tests/faults/faults_fixture.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int source_count = 600;

class OverlappedRun : public faults_test {
protected:
    void SetUp() override {
        faults_test::SetUp();
        fs::create_directories(work("src"));
        for (int i = 0; i < source_count; ++i) {
            // Every source differs from the others, so a copy under the wrong name shows.
            std::string content(4096 + i % 7 * 1000, static_cast<char>('a' + i % 26));
            content.replace(0, 16, "source " + std::to_string(i) + "      ");
            write_file(source_path(i), content);
            sources_.push_back(source_path(i));
        }
    }

    std::string source_path(int i) const { return work("src/s" + std::to_string(i) + ".bin"); }

    // A kill needs no flushes to leave nothing behind: the runs that are not cut off by a
    // power failure skip them, to be quick.
    std::vector<std::string> arguments(const std::string& target,
                                       std::vector<std::string> options = {"--no-sync"}) const {
        options.push_back("-f1");
        options.push_back("-p" + target);
        options.insert(options.end(), sources_.begin(), sources_.end());
        return options;
    }

    // Every entry of the folder is a composed name holding the whole of its source, or a
    // hidden temporary file; the number of each comes back.
    void check_copies(const std::string& folder, int& complete, int& temporaries) const {
        complete = 0;
        temporaries = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".brimtag-", 0) == 0) {
                ++temporaries;
                continue;
            }
            // sN.bin copied with one digit: sN0.bin
            ASSERT_TRUE(name.size() > 6 && name[0] == 's' &&
                        name.substr(name.size() - 5) == "0.bin")
                << "not a composed name: " << name;
            const std::string source = work("src/" + name.substr(0, name.size() - 5) + ".bin");
            EXPECT_TRUE(same_content(entry.path().string(), source)) << name << " is not whole";
            ++complete;
        }
    }

    std::vector<std::string> sources_;
};

class KilledOverlappedRun : public OverlappedRun,
                            public ::testing::WithParamInterface<program_flavour> {};

INSTANTIATE_TEST_SUITE_P(Programs, KilledOverlappedRun,
                         ::testing::Values(real_program(), hidden_name_program()), flavour_name);

TEST_P(KilledOverlappedRun, LeavesOnlyWholeCopiesAndAtMostOneHiddenFile) {
    const std::string whole = work("whole");
    fs::create_directories(whole);
    const auto began = steady_clock::now();
    ASSERT_TRUE(run_batch(arguments(whole), GetParam().path).exited_with(0));
    const auto run_time = std::chrono::duration_cast<milliseconds>(steady_clock::now() - began);
    int complete = 0;
    int temporaries = 0;
    check_copies(whole, complete, temporaries);
    EXPECT_EQ(complete, source_count);
    fs::remove_all(whole);

    std::mt19937 random(20261220); // fixed, so a failing moment comes back
    std::uniform_int_distribution<long> moment(0, run_time.count());
    for (int kill = 0; kill < 5; ++kill) {
        const std::string target = work("dst" + std::to_string(kill));
        fs::create_directories(target);
        {
            running_program running = start(arguments(target), GetParam().path);
            ASSERT_TRUE(running.started());
            std::this_thread::sleep_for(milliseconds(moment(random)));
            running.signal(SIGKILL);
            ASSERT_TRUE(running.wait_for(std::chrono::seconds(30)));
        }
        check_copies(target, complete, temporaries);
        // The hidden-name way copies one file at a time even in a run of many.
        EXPECT_LE(temporaries, std::string(GetParam().name) == "Unnamed" ? 0 : 1);
        fs::remove_all(target);
    }
}

// Under a limit of 48 descriptors the workers hold at most 12 at once, and the run still
// copies every file.
TEST_F(OverlappedRun, KeepsToAQuarterOfALowDescriptorLimit) {
    const std::string target = work("dst");
    fs::create_directories(target);
    const std::string stats = work("stats.txt");
    ::setenv("BRIMTAG_COPY_STATS", stats.c_str(), 1);
    std::vector<std::string> shell = {"-c", "ulimit -n 48 && exec \"$0\" \"$@\"",
                                      brimtag_executable()};
    const std::vector<std::string> batch = arguments(target);
    shell.insert(shell.end(), batch.begin(), batch.end());
    const batch_run run = run_batch(shell, "/bin/sh");
    ::unsetenv("BRIMTAG_COPY_STATS");
    ASSERT_TRUE(run.exited_with(0)) << run.output << run.errors;
    int complete = 0;
    int temporaries = 0;
    check_copies(target, complete, temporaries);
    EXPECT_EQ(complete, source_count);
    const std::string figures = read_file(stats);
    const auto figure = [&](const std::string& key) {
        const std::string::size_type at = figures.find(key + "=");
        return at == std::string::npos ? -1 : std::atoi(figures.c_str() + at + key.size() + 1);
    };
    EXPECT_GT(figure("workers"), 0) << figures;
    EXPECT_GT(figure("descriptors_in_flight_peak"), 0) << figures;
    EXPECT_LE(figure("descriptors_in_flight_peak"), 12) << figures;
}

// --- a power cut ----------------------------------------------------------------------

bool on_path(const std::string& tool) {
    for (const char* folder : {"/usr/sbin", "/sbin", "/usr/bin", "/bin"}) {
        if (::access((std::string(folder) + "/" + tool).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// Runs a system tool to its end, its output into `log`; true when it succeeded.
bool run_tool(const std::vector<std::string>& words, const std::string& log) {
    running_program running("/usr/bin/env", words, "/", log, log + ".errors");
    const std::optional<int> status = running.wait_for(std::chrono::seconds(60));
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// An ext4 file system in an image file, on a loop device of its own, mounted for the
// object's lifetime.
class ext4_image {
public:
    ext4_image(const std::string& image, const std::string& mount_point, const std::string& options)
        : mount_point_(mount_point), log_(image + ".log") {
        fs::create_directories(mount_point);
        if (run_tool({"losetup", "--find", "--show", image}, log_)) {
            const std::string output = read_file(log_);
            device_ = output.substr(0, output.find('\n'));
        }
        mounted_ = !device_.empty() &&
                   run_tool({"mount", "-t", "ext4", "-o", options, device_, mount_point}, log_);
    }
    ~ext4_image() {
        if (mounted_) {
            run_tool({"umount", mount_point_}, log_);
        }
        if (!device_.empty()) {
            run_tool({"losetup", "-d", device_}, log_);
        }
    }
    ext4_image(const ext4_image&) = delete;
    ext4_image& operator=(const ext4_image&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::string mount_point_;
    std::string log_;
    std::string device_;
    bool mounted_ = false;
};

class PowerCut : public OverlappedRun {
protected:
    void SetUp() override {
        if (!running_as_root()) {
            GTEST_SKIP() << "loop devices and mounts need root";
        }
        if (::access("/dev/loop-control", F_OK) != 0) {
            GTEST_SKIP() << "no loop devices here (/dev/loop-control is missing)";
        }
        for (const char* needed : {"losetup", "mkfs.ext4", "mount", "umount"}) {
            if (!on_path(needed)) {
                GTEST_SKIP() << needed << " is not installed";
            }
        }
        OverlappedRun::SetUp();
        image_ = work("disk.img");
        write_file(image_, "");
        fs::resize_file(image_, std::uintmax_t{96} << 20);
        ASSERT_TRUE(run_tool({"mkfs.ext4", "-q", "-F", image_}, image_ + ".log"));
    }

    // What the disk holds now, as a power cut would leave it: the image file holds exactly
    // what the loop device wrote, not what the mounted file system still keeps in memory.
    // Mounted from a copy, the journal is replayed as after a crash.
    void check_snapshot(int& complete) {
        const std::string snapshot = work("snapshot.img");
        fs::copy_file(image_, snapshot, fs::copy_options::overwrite_existing);
        ext4_image after(snapshot, work("after"), "rw");
        ASSERT_TRUE(after.mounted()) << "the snapshot does not mount";
        int temporaries = 0;
        complete = 0;
        if (fs::exists(work("after/dst"))) {
            check_copies(work("after/dst"), complete, temporaries);
        }
        EXPECT_EQ(temporaries, 0);
    }

    // Lets the run go on until the target holds a hundred entries (or the run ended), then
    // freezes it.
    static void stop_after_names(running_program& running, const std::string& target) {
        const auto give_up = steady_clock::now() + std::chrono::seconds(60);
        std::size_t named = 0;
        while (named < 100 && steady_clock::now() < give_up && !running.wait_for(milliseconds(0))) {
            named = 0;
            std::error_code error;
            for (auto it = fs::directory_iterator(target, error);
                 !error && it != fs::directory_iterator(); ++it) {
                ++named;
            }
        }
        running.signal(SIGSTOP);
    }

    std::string image_;
};

// The composed names in the folder.
std::set<std::string> composed_names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".brimtag-", 0) != 0) {
            names.insert(name);
        }
    }
    return names;
}

// The names of the file lines of every journal in the folder (the test's names need no
// escapes).
std::set<std::string> journaled_names(const std::string& journals) {
    std::set<std::string> names;
    std::error_code error;
    for (auto it = fs::directory_iterator(journals, error);
         !error && it != fs::directory_iterator(); ++it) {
        std::istringstream lines(read_file(it->path().string()));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("file ", 0) == 0) {
                names.insert(line.substr(5, line.find(' ', 5) - 5));
            }
        }
    }
    return names;
}

// The journal on a file system of its own, cut off with the target's in the middle of a
// run: each flush of a group of copies commits the names given before it on the target,
// and the journal lines of those names must already be on the journal's disk.
TEST_F(PowerCut, InTheMiddleOfARunLeavesNoNameTheJournalLacks) {
    const std::string state_image = work("state.img");
    write_file(state_image, "");
    fs::resize_file(state_image, std::uintmax_t{32} << 20);
    ASSERT_TRUE(run_tool({"mkfs.ext4", "-q", "-F", state_image}, state_image + ".log"));
    const std::string target = work("disk/dst");
    ::setenv("XDG_STATE_HOME", work("state").c_str(), 1);
    struct stat before_cut {};
    {
        // Nothing is committed on its own for a minute: only what the run syncs is on the
        // disks when they are copied.
        ext4_image disk(image_, work("disk"), "commit=60");
        ext4_image state(state_image, work("state"), "commit=60");
        if (!disk.mounted() || !state.mounted()) {
            GTEST_SKIP() << "the loop devices could not be set up or mounted";
        }
        ASSERT_EQ(::stat(target.substr(0, target.rfind('/')).c_str(), &before_cut), 0);
        fs::create_directories(target);
        running_program running = start(arguments(target, {}), brimtag_executable());
        ASSERT_TRUE(running.started());
        stop_after_names(running, target);
        fs::copy_file(image_, work("disk-cut.img"));
        fs::copy_file(state_image, work("state-cut.img"));
        running.signal(SIGKILL);
        running.wait_for(std::chrono::seconds(30));
    }
    // Both disks as the cut left them, at the same places, in the same order.
    ext4_image disk(work("disk-cut.img"), work("disk"), "rw");
    ext4_image state(work("state-cut.img"), work("state"), "rw");
    ASSERT_TRUE(disk.mounted() && state.mounted()) << "the copies of the disks do not mount";
    const std::set<std::string> on_disk =
        fs::exists(target) ? composed_names(target) : std::set<std::string>();
    const std::set<std::string> journaled = journaled_names(work("state/BrimTag"));
    ASSERT_FALSE(on_disk.empty()) << "no flush committed a name before the cut";
    for (const std::string& name : on_disk) {
        EXPECT_EQ(journaled.count(name), 1U) << name << " is on the disk but not in the journal";
    }
    std::printf("figure: power cut in the middle of a journaled run: %zu names on the disk, %zu "
                "in the journal\n",
                on_disk.size(), journaled.size());
    // The undo knows a file by its device too: the disk must come back as the same one.
    struct stat after_cut {};
    ASSERT_EQ(::stat(work("disk").c_str(), &after_cut), 0);
    if (after_cut.st_dev != before_cut.st_dev) {
        GTEST_SKIP() << "the disk came back on another loop device: the undo is not tried";
    }
    // A flush cut short leaves lines in the journal whose names it had not yet committed:
    // the undo keeps each of those as no longer there, and its exit status says so.
    std::size_t not_there = 0;
    for (const std::string& name : journaled) {
        not_there += on_disk.count(name) == 0 ? 1 : 0;
    }
    const batch_run undo = run_batch({"--undo"});
    EXPECT_TRUE(undo.exited_with(not_there == 0 ? 0 : 1)) << undo.output << undo.errors;
    std::size_t told = 0;
    const std::string said = undo.output + undo.errors;
    for (std::size_t at = said.find("no longer there"); at != std::string::npos;
         at = said.find("no longer there", at + 1)) {
        ++told;
    }
    EXPECT_EQ(told, not_there) << said;
    EXPECT_TRUE(composed_names(target).empty());
}

TEST_F(PowerCut, InTheMiddleOfARunLeavesEveryNameWholeOrAbsent) {
    int complete = 0;
    {
        // The journal commits every second, so names reach the disk quickly; an unsynced
        // copy's data would wait half a minute for the writeback.
        ext4_image disk(image_, work("disk"), "commit=1");
        if (!disk.mounted()) {
            GTEST_SKIP() << "the loop device could not be set up or mounted";
        }
        const std::string target = work("disk/dst");
        fs::create_directories(target);
        running_program running = start(arguments(target, {}), brimtag_executable());
        ASSERT_TRUE(running.started());
        stop_after_names(running, target);
        // Frozen in the middle; the journal's next commit takes what the run did so far.
        std::this_thread::sleep_for(milliseconds(2500));
        check_snapshot(complete);
        running.signal(SIGKILL);
        running.wait_for(std::chrono::seconds(30));
    }
    std::printf("figure: power cut in the middle of a run: %d whole copies on the disk\n",
                complete);
}

TEST_F(PowerCut, AfterARunLeavesEveryName) {
    int complete = 0;
    {
        ext4_image disk(image_, work("disk"), "commit=60");
        if (!disk.mounted()) {
            GTEST_SKIP() << "the loop device could not be set up or mounted";
        }
        const std::string target = work("disk/dst");
        fs::create_directories(target);
        ASSERT_TRUE(run_batch(arguments(target, {})).exited_with(0));
        // No wait, no sync: the run itself synced the copies and the folder.
        check_snapshot(complete);
    }
    EXPECT_EQ(complete, source_count);
}

} // namespace
} // namespace brimtag::testing
