// SPDX-License-Identifier: GPL-3.0-or-later
// A batch copying a big file is ended from outside: by SIGKILL at random moments, which
// no program can answer, and by SIGTERM and SIGINT while the data is being written, which
// it answers by removing its temporary file. On every way but the weakest, no name the
// copy composes may ever hold less than the whole source, and a hidden file a kill left
// is gone after the next run into the folder; on the weakest way (written in place) a
// kill leaves at most the one partial copy it was writing.

#include "tests/faults/faults_fixture.h"

#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr std::size_t block_size = std::size_t{1} << 20;
constexpr std::size_t block_count = 512; // 512 MiB
constexpr int kills = 20;

// Every block of the source differs from the others, so a block written twice or in the
// wrong place shows.
void write_big_source(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    std::vector<char> block(block_size);
    for (std::size_t i = 0; i < block.size(); ++i) {
        block[i] = static_cast<char>((i * 31) % 251);
    }
    for (std::size_t n = 0; n < block_count; ++n) {
        std::snprintf(block.data(), 32, "block %zu of the source", n);
        ASSERT_EQ(::write(fd, block.data(), block.size()), static_cast<ssize_t>(block.size()));
    }
    ::close(fd);
}

// True while the program holds an unnamed temporary file of the folder open.
bool holds_unnamed_file_in(pid_t pid, const std::string& folder) {
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
        const std::string target = fs::read_symlink(entry.path(), error).string();
        if (target.rfind(folder + "/#", 0) == 0) {
            return true;
        }
    }
    return false;
}

class KilledCopy : public faults_test {
protected:
    void SetUp() override {
        faults_test::SetUp();
        fs::create_directories(work("src"));
        write_big_source(source());
    }

    std::string source() const { return work("src/big.bin"); }

    std::vector<std::string> arguments(const std::string& target) const {
        return {"-f1", "-t0", "-p" + target, source()};
    }

    // What a killed run left: every composed name holds the whole source (or, where
    // `partial` is given, counts there when it holds less), and the number of composed
    // names and of temporary files comes back.
    void check_target(const std::string& target, int& complete, int& temporaries,
                      int* partial = nullptr) {
        complete = 0;
        temporaries = 0;
        for (const auto& entry : fs::directory_iterator(target)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(".brimtag-", 0) == 0) {
                ++temporaries;
                continue;
            }
            ASSERT_TRUE(name.size() == 8 && name.rfind("big", 0) == 0 && name.substr(4) == ".bin")
                << "not a composed name: " << name;
            if (partial != nullptr && fs::file_size(entry.path()) < block_size * block_count) {
                ++*partial;
                continue;
            }
            EXPECT_EQ(fs::file_size(entry.path()), block_size * block_count) << name;
            EXPECT_TRUE(same_content(entry.path().string(), source())) << name;
            ++complete;
        }
    }
};

class KilledBySigkill : public KilledCopy, public ::testing::WithParamInterface<program_flavour> {};

INSTANTIATE_TEST_SUITE_P(Programs, KilledBySigkill,
                         ::testing::Values(real_program(), hidden_name_program(),
                                           hidden_link_program(), in_place_program()),
                         flavour_name);

TEST_P(KilledBySigkill, NoComposedNameEverHoldsLessThanTheSource) {
    // How long a whole run takes here, so the kills spread over all of it.
    const std::string whole = work("whole");
    fs::create_directories(whole);
    const auto began = steady_clock::now();
    const batch_run run = run_batch(arguments(whole), GetParam().path);
    const auto run_time = std::chrono::duration_cast<milliseconds>(steady_clock::now() - began);
    ASSERT_TRUE(run.exited_with(0)) << run.output << run.errors;
    const std::string flavour = GetParam().name;
    const bool in_place = flavour == "InPlace";
    // The weakest way is told once on standard error, and only there.
    EXPECT_EQ(run.errors.find("a kill -9 or a power cut") != std::string::npos, in_place)
        << run.errors;
    EXPECT_EQ(folder_listing(whole), "big0.bin");
    EXPECT_TRUE(same_content(whole + "/big0.bin", source()));
    fs::remove_all(whole);

    std::mt19937 random(20240607); // fixed, so a failing moment comes back
    std::uniform_int_distribution<long> moment(0, run_time.count() * 5 / 4);
    int named = 0;
    int left_temporaries = 0;
    int left_partial = 0;
    const std::string small = work("src/small.txt");
    write_file(small, "small");
    for (int kill = 0; kill < kills; ++kill) {
        const std::string target = work("dst" + std::to_string(kill));
        fs::create_directories(target);
        const milliseconds delay(moment(random));
        {
            running_program running = start(arguments(target), GetParam().path);
            ASSERT_TRUE(running.started());
            std::this_thread::sleep_for(delay);
            running.signal(SIGKILL);
            ASSERT_TRUE(running.wait_for(std::chrono::seconds(30)));
        }
        int complete = 0;
        int temporaries = 0;
        int partial = 0;
        check_target(target, complete, temporaries, in_place ? &partial : nullptr);
        EXPECT_LE(temporaries + partial, 1) << "more than the copy under way was left";
        if (flavour == "Unnamed" || in_place) {
            EXPECT_EQ(temporaries, 0) << "a temporary file outlived its program";
        }
        named += complete;
        left_temporaries += temporaries;
        left_partial += partial;
        if (temporaries > 0) {
            // The next run into the folder finds the dead writer's file and removes it.
            ASSERT_TRUE(run_batch({"-f1", "-p" + target, small}, GetParam().path).exited_with(0));
            EXPECT_TRUE(temporary_names(target).empty()) << "a dead writer's file stayed";
        }
        fs::remove_all(target);
    }
    std::printf("figure: SIGKILL (%s): a whole run took %lld ms; of %d kills, %d came after the "
                "copy bore its name, %d before; %d temporary files and %d partial copies left "
                "behind until the next run\n",
                GetParam().name, static_cast<long long>(run_time.count()), kills, named,
                kills - named, left_temporaries, left_partial);
}

struct ending_case {
    program_flavour program;
    int signal;
    const char* name;
    bool folder_moved = false; // the target folder is renamed just before the signal
};

class EndedBySignal : public KilledCopy, public ::testing::WithParamInterface<ending_case> {};

INSTANTIATE_TEST_SUITE_P(
    Signals, EndedBySignal,
    ::testing::Values(ending_case{real_program(), SIGTERM, "UnnamedSigterm"},
                      ending_case{real_program(), SIGINT, "UnnamedSigint"},
                      ending_case{hidden_name_program(), SIGTERM, "HiddenNameSigterm"},
                      ending_case{hidden_name_program(), SIGINT, "HiddenNameSigint"},
                      ending_case{hidden_name_program(), SIGHUP, "HiddenNameSighup"},
                      ending_case{hidden_link_program(), SIGTERM, "HiddenLinkSigterm"},
                      ending_case{in_place_program(), SIGTERM, "InPlaceSigterm"},
                      ending_case{in_place_program(), SIGINT, "InPlaceSigint"},
                      ending_case{in_place_program(), SIGHUP, "InPlaceSighup"},
                      ending_case{hidden_name_program(), SIGTERM, "HiddenNameMovedSigterm", true},
                      ending_case{in_place_program(), SIGTERM, "InPlaceMovedSigterm", true}),
    [](const ::testing::TestParamInfo<ending_case>& info) { return info.param.name; });

TEST_P(EndedBySignal, TheTemporaryFileIsRemovedBeforeTheProgramEnds) {
    const std::string target = work("dst");
    fs::create_directories(target);
    const std::string flavour = GetParam().program.name;
    const bool hidden = flavour == "HiddenName" || flavour == "HiddenLink";
    const bool in_place = flavour == "InPlace";
    running_program running = start(arguments(target), GetParam().program.path);
    ASSERT_TRUE(running.started());
    // Wait until the data is being written.
    bool writing = false;
    const auto give_up = steady_clock::now() + std::chrono::seconds(30);
    while (!writing && steady_clock::now() < give_up && !running.wait_for(milliseconds(0))) {
        writing = hidden     ? !temporary_names(target).empty()
                  : in_place ? entry_exists(target + "/big0.bin")
                             : holds_unnamed_file_in(running.pid(), target);
    }
    ASSERT_TRUE(writing) << "never saw the copy being written";
    std::this_thread::sleep_for(milliseconds(20));
    // The cleanup goes by the folder the copy holds, not by its path.
    const std::string left = GetParam().folder_moved ? work("moved") : target;
    if (GetParam().folder_moved) {
        fs::rename(target, left);
    }
    running.signal(GetParam().signal);
    const std::optional<int> status = running.wait_for(std::chrono::seconds(30));
    ASSERT_TRUE(status);
    int complete = 0;
    int temporaries = 0;
    check_target(left, complete, temporaries);
    EXPECT_EQ(temporaries, 0) << "the temporary file outlived the program";
    if (complete == 0) {
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().signal)
            << "ended by " << describe_status(status) << ", not by the signal";
    }
}

} // namespace
} // namespace brimtag::testing
