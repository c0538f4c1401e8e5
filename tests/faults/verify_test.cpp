// SPDX-License-Identifier: GPL-3.0-or-later
// --verify against a copy that reaches the disk spoiled: a library preloaded into the
// program (corrupt_one_write.cpp) changes one byte of the first piece of a given length
// written into the target folder. Read back, that copy differs from its source: it gets no
// name, the file fails with its lines and its reason, and the run goes on. Without
// --verify the same spoiled copy would be named.

#include "tests/faults/faults_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace brimtag::testing {
namespace {

class VerifiedRun : public faults_test, public ::testing::WithParamInterface<program_flavour> {
protected:
    void SetUp() override {
        faults_test::SetUp();
        std::filesystem::create_directories(work("dst"));
        write_file(work("src/spoiled.txt"), "spoiled"); // seven bytes: the one spoiled
        write_file(work("src/whole.txt"), "whole copy");
        // Preloaded behind the program's sanitizer runtime, which then need not come first.
        ::setenv("LD_PRELOAD", BRIMTAG_CORRUPT_ONE_WRITE_LIBRARY, 1);
        ::setenv("BRIMTAG_CORRUPT_FOLDER", work("dst").c_str(), 1);
        ::setenv("BRIMTAG_CORRUPT_LENGTH", "7", 1);
        const char* asan = std::getenv("ASAN_OPTIONS");
        ::setenv("ASAN_OPTIONS",
                 (std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0").c_str(),
                 1);
    }
    void TearDown() override {
        ::unsetenv("LD_PRELOAD");
        ::unsetenv("BRIMTAG_CORRUPT_FOLDER");
        ::unsetenv("BRIMTAG_CORRUPT_LENGTH");
    }

    // A verified run of the sources, durable and without the flushes: the spoiled one fails
    // with its lines and its reason, every other source is copied under its first name,
    // and nothing else is in the folder.
    void expect_only_spoiled_fails(const std::vector<std::string>& sources) {
        const std::string spoiled = work("src/spoiled.txt");
        std::vector<std::string> expected;
        for (const std::string& source : sources) {
            if (source != spoiled) {
                const std::filesystem::path path(source);
                expected.push_back(path.stem().string() + "00" + path.extension().string());
            }
        }
        std::sort(expected.begin(), expected.end());
        const struct {
            const char* what;
            std::vector<std::string> switches;
        } rows[] = {{"durable", {"--verify"}}, {"without the flushes", {"--no-sync", "--verify"}}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.what);
            std::vector<std::string> arguments = row.switches;
            arguments.insert(arguments.end(), {"-f2", "-p" + work("dst")});
            arguments.insert(arguments.end(), sources.begin(), sources.end());
            const batch_run run = run_batch(arguments, GetParam().path);
            EXPECT_TRUE(run.exited_with(1)) << run.output << run.errors;
            EXPECT_EQ(output_lines(run.output),
                      (std::vector<std::string>{"Error", "ERROR can't FileCopy",
                                                "can't Copy [" + spoiled + "]"}));
            EXPECT_NE(run.errors.find("cannot copy '" + spoiled +
                                      "': the copy read back differs from its source\n"),
                      std::string::npos)
                << run.errors;
            EXPECT_NE(run.errors.find(std::to_string(expected.size()) +
                                      " copied and verified into '" + work("dst") +
                                      "', 1 not copied"),
                      std::string::npos)
                << run.errors;
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(work("dst"))) {
                names.push_back(entry.path().filename().string());
            }
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, expected);
            for (const std::string& source : sources) {
                const std::filesystem::path path(source);
                if (source != spoiled) {
                    EXPECT_EQ(read_file(work("dst/" + path.stem().string() + "00" +
                                             path.extension().string())),
                              read_file(source));
                }
            }
            std::filesystem::remove_all(work("dst"));
            std::filesystem::create_directories(work("dst"));
        }
    }
};

TEST_P(VerifiedRun, ACopyThatDiffersOnTheDiskGetsNoName) {
    const std::string spoiled = work("src/spoiled.txt");
    const std::string whole = work("src/whole.txt");
    expect_only_spoiled_fails({spoiled, whole});
    // The preloaded library does spoil the copy: unread, it is named.
    const batch_run unverified = run_batch({"-f2", "-p" + work("dst"), spoiled}, GetParam().path);
    EXPECT_TRUE(unverified.exited_with(0)) << unverified.output << unverified.errors;
    EXPECT_EQ(folder_listing(work("dst")), "spoiled00.txt");
    EXPECT_NE(read_file(work("dst/spoiled00.txt")), "spoiled");
}

// Copies written ahead are read back one after another once their group is flushed, while
// the run names the ones before: a copy that differs in the middle of a group fails alone,
// and its neighbours on either side get their names.
TEST_P(VerifiedRun, ACopyThatDiffersAmongManyFailsAlone) {
    std::vector<std::string> sources;
    for (int i = 10; i < 40; ++i) {
        const std::string source = work("src/w" + std::to_string(i) + ".txt");
        write_file(source, "whole copy " + std::to_string(i));
        sources.push_back(source);
    }
    sources.insert(sources.begin() + 15, work("src/spoiled.txt"));
    expect_only_spoiled_fails(sources);
}

INSTANTIATE_TEST_SUITE_P(Programs, VerifiedRun,
                         ::testing::Values(real_program(), hidden_name_program(),
                                           in_place_program()),
                         flavour_name);

// A sparse source and its copy read alike: holes read as zeros on both sides.
TEST_F(faults_test, AVerifiedSparseCopyMatchesItsSource) {
    const std::string sparse = work("src/disk.img");
    std::filesystem::create_directories(work("src"));
    std::filesystem::create_directories(work("dst"));
    {
        const int fd = ::open(sparse.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "data", 4, 3 << 20), 4);
        ASSERT_EQ(::ftruncate(fd, 8 << 20), 0);
        ::close(fd);
    }
    const batch_run run = run_batch({"--verify", "-p" + work("dst"), sparse});
    EXPECT_TRUE(run.exited_with(0)) << run.output << run.errors;
    EXPECT_NE(run.errors.find("1 copied and verified into"), std::string::npos) << run.errors;
    EXPECT_TRUE(same_content(sparse, work("dst/disk0.img")));
}

} // namespace
} // namespace brimtag::testing
