// SPDX-License-Identifier: GPL-3.0-or-later
// What the real program says besides its result: every argument it passes over, the real
// reason a file was not copied, a report that could not be written, and a display that
// never answers, which must cost neither the result nor the process's end.

#include "tests/e2e/batch_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace brimtag {
namespace {

using testing::batch_test;
using testing::folder_listing;
using testing::process_result;
using testing::run_options;
using testing::write_file;
using texts = std::vector<std::string>;

// Long enough for any run of these tests; only a run that hangs ever reaches it.
constexpr int hang_limit_ms = 60'000;

// A socket bound at that address (path or abstract) that accepts nothing and says
// nothing: connections wait in its backlog, as with a display whose server is stopped.
class silent_socket {
public:
    // Does not throw: a failure of bind or listen ends up in bound(), which the caller has to
    // check before relying on the address.
    silent_socket(const std::string& name, bool abstract) {
        // SOCK_CLOEXEC keeps the descriptor out of programs executed from this process, so the
        // listening end stays with the test alone.
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // On Linux an abstract address starts with a zero byte. The zeroed struct supplies it, and
        // the offset of 1 moves the name behind it.
        const std::size_t offset = abstract ? 1 : 0;
        // The name has to fit in sun_path less the offset and one closing zero, because the length
        // below is worked out from its full size.
        name.copy(address.sun_path + offset, sizeof address.sun_path - 1 - offset);
        // An abstract name is every byte the length covers, so sizeof address would add trailing
        // zeros to it and no client would find it. For "/tmp/.X11-unix/X180" on Linux the length
        // is 2 + 1 + 19 = 22.
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + name.size());
        // After listen the kernel completes up to about 16 connections by itself, although nobody
        // calls accept. A client therefore connects and then waits for a first reply that never
        // comes.
        bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 &&
                 ::listen(fd_, 16) == 0;
    }
    // Closing frees an abstract name at once, while a socket bound to a path leaves its file
    // behind in the folder.
    ~silent_socket() { ::close(fd_); }
    // A copy would close the same descriptor a second time.
    silent_socket(const silent_socket&) = delete;
    silent_socket& operator=(const silent_socket&) = delete;
    bool bound() const { return bound_; }

private:
    int fd_ = -1;
    bool bound_ = false;
};

class BatchNotices : public batch_test {
protected:
    // The base runs first because it sets up the environment and the folders. The "sub" folder and
    // the fifo then serve the cases that name something other than a regular file.
    void SetUp() override {
        batch_test::SetUp();
        std::filesystem::create_directories(src("sub"));
        write_file(work_ / "afile", "not a folder");
        ::mkfifo(src("fifo").c_str(), 0600);
    }
    // Fills in the two folder marks just as run() does, but passes run_options on, so that a test
    // can bound the time or send standard output elsewhere.
    process_result run_with(const texts& arguments, const run_options& options) const {
        texts all;
        for (const std::string& argument : arguments) {
            all.push_back(filled(argument));
        }
        return testing::run_process(testing::brimtag_executable(), all, options);
    }
    // The last line of standard error after a run that copies its one file. A test with another
    // number of files needs its own text.
    std::string done_summary() const {
        return "brimtag: 1 copied into '" + dst() + "', 0 not copied\n";
    }
};

// --- arguments that do not apply ---

struct ignored_case {
    // Becomes the suffix of the test's name, so it must be unique within the suite and hold
    // letters, digits and underscores alone.
    const char* name;
    std::string argument; // "{src}" and "{dst}" stand for the folders
    std::string said;     // after "brimtag: ignored '<argument>': "
};

// GoogleTest finds this overload through the namespace of the type. Without it a failure would
// print the raw bytes of the struct.
void PrintTo(const ignored_case& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from batch_test.
class IgnoredArguments : public BatchNotices, public ::testing::WithParamInterface<ignored_case> {};

TEST_P(IgnoredArguments, SayOneLineOnStandardErrorAndChangeNothingElse) {
    const ignored_case& c = GetParam();
    // The argument under test stands between a good target and a good file, so the run must get
    // past it in both directions: keep the target already set and still reach the file.
    const process_result result = run({"-p{dst}", c.argument, "{src}/a.txt"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_output, "BrimTag done...\n");
    // The whole stream is compared, so a second message or another order fails. The "folder" case,
    // for example, expects the ignored line for {src}/sub with "a folder, not a file" and then the
    // summary.
    EXPECT_EQ(result.standard_error, "brimtag: ignored '" + filled(c.argument) +
                                         "': " + filled(c.said) + "\n" + done_summary());
    // The name also shows that a bad -f or -t changed nothing: the counter is still one digit and
    // starts at 0.
    EXPECT_EQ(folder_listing(dst()), "a0.txt");
}

// The later_target cases work because run() is given a valid -p{dst} first: a bad -p after it is
// reported and must not replace it. Their expected text holds marks too, which is why the test
// fills in both the argument and the message.
INSTANTIATE_TEST_SUITE_P(
    Arguments, IgnoredArguments,
    ::testing::Values(
        ignored_case{"missing_file", "typo.jpg", "no such file"},
        ignored_case{"folder", "{src}/sub", "a folder, not a file"},
        ignored_case{"fifo", "{src}/fifo", "not a regular file"},
        ignored_case{"device", "/dev/zero", "not a regular file"},
        ignored_case{"file_on_the_way", "{src}/a.txt/x", "Not a directory"},
        ignored_case{"misspelt_long_option", "--dryrun", "not an option; did you mean --dry-run?"},
        ignored_case{"unknown_long_option", "--quiet", "not an option"},
        ignored_case{"help_among_others", "--help", "not an option here: --help works only alone"},
        ignored_case{"undo_among_others", "--undo", "not an option here: --undo works only alone"},
        ignored_case{"short_help", "-h",
                     "not an option, and no folder 'h' exists; did you mean --help?"},
        ignored_case{"unknown_letter", "-q", "not an option, and no folder 'q' exists"},
        ignored_case{"figure_zero", "-f0", "the counter width must be at least 1"},
        ignored_case{"figure_negative", "-f-1", "the counter width must be at least 1"},
        ignored_case{"figure_not_a_number", "-fx", "the counter width 'x' is not a number"},
        ignored_case{"figure_missing", "-f", "the counter width is missing"},
        ignored_case{"type_not_in_the_table", "-t9",
                     "'9' is not a type code (0, N, n, 1, A, 2, a, 3, D, d)"},
        ignored_case{"type_missing", "-t", "the type code is missing"},
        ignored_case{"added_text_neither_front_nor_rear", "-ax",
                     "not an option; -af<text> sets the front text, -ar<text> the rear text"},
        ignored_case{"later_target_that_does_not_exist", "-p{dst}/nowhere",
                     "the target folder '{dst}/nowhere' does not exist"},
        ignored_case{"later_target_that_is_a_file", "-p{src}/a.txt",
                     "'{src}/a.txt' is not a folder"},
        ignored_case{"dash_folder_that_does_not_exist", "-{dst}/nowhere",
                     "the target folder '{dst}/nowhere' does not exist"}),
    [](const ::testing::TestParamInfo<ignored_case>& info) {
        return std::string(info.param.name);
    });

TEST_F(BatchNotices, AStandardInputPipeNamedAsAFileIsIgnored) {
    // /dev/stdin of the program is the test's pipe only when run through a shell; the
    // fifo above stands for it, and this checks the path itself by its own kind.
    struct stat info {};
    // stat follows the link to whatever this process has as standard input. The message expected
    // below fits a pipe, terminal or device, so input redirected from a regular file skips the
    // test.
    if (::stat("/dev/stdin", &info) != 0 || S_ISREG(info.st_mode)) {
        GTEST_SKIP() << "standard input here is a regular file";
    }
    const process_result result = run({"-p{dst}", "/dev/stdin", "{src}/a.txt"});
    // The summary still counts one copy: passing over /dev/stdin must not stop a.txt behind it.
    EXPECT_EQ(result.standard_error,
              "brimtag: ignored '/dev/stdin': not a regular file\n" + done_summary());
}

// --- the reason names the real cause ---

struct reason_case {
    const char* name;
    texts arguments;
    std::string said; // all of standard error; "{src}" and "{dst}" stand for the folders
};

void PrintTo(const reason_case& c, std::ostream* out) {
    *out << c.name;
}

class TargetReasons : public BatchNotices, public ::testing::WithParamInterface<reason_case> {};

// Without a usable target the file fails and the status is 1, unlike the ignored arguments above,
// where an earlier good target kept it at 0.
TEST_P(TargetReasons, EachFileAndTheSummaryNameTheFolderGiven) {
    const reason_case& c = GetParam();
    const process_result result = run(c.arguments);
    EXPECT_EQ(result.exit_status, 1);
    // The same text serves all the cases, since a.txt is the one file in each and standard output
    // leaves the cause to standard error.
    EXPECT_EQ(result.standard_output, "Error\ncan't Copy [" + src("a.txt") + "]\n");
    EXPECT_EQ(result.standard_error, filled(c.said));
}

// A rejected -p gives three lines: the ignored argument, the file with its reason, and the summary
// with the reason in brackets. With no -p the first is absent, and the other two word the cause
// differently: "is chosen" for the file, "was given" for the summary.
INSTANTIATE_TEST_SUITE_P(
    Folders, TargetReasons,
    ::testing::Values(
        reason_case{"no_such_folder",
                    {"-p{dst}/nowhere", "{src}/a.txt"},
                    "brimtag: ignored '-p{dst}/nowhere': the target folder '{dst}/nowhere' does "
                    "not exist\n"
                    "brimtag: cannot copy '{src}/a.txt': the target folder '{dst}/nowhere' does "
                    "not exist\n"
                    "brimtag: 0 copied, 1 not copied (the target folder '{dst}/nowhere' does not "
                    "exist)\n"},
        reason_case{"a_file",
                    {"-p{src}/b.txt", "{src}/a.txt"},
                    "brimtag: ignored '-p{src}/b.txt': '{src}/b.txt' is not a folder\n"
                    "brimtag: cannot copy '{src}/a.txt': '{src}/b.txt' is not a folder\n"
                    "brimtag: 0 copied, 1 not copied ('{src}/b.txt' is not a folder)\n"},
        reason_case{"none_given",
                    {"{src}/a.txt"},
                    "brimtag: cannot copy '{src}/a.txt': no target folder is chosen\n"
                    "brimtag: 0 copied, 1 not copied (no target folder was given)\n"}),
    [](const ::testing::TestParamInfo<reason_case>& info) { return std::string(info.param.name); });

TEST_F(BatchNotices, ANameTooLongForAnyFileSystemSaysSo) {
    // The 260 letters of front text alone exceed the 255 bytes that common Linux file systems
    // allow for a name. The target is valid, so the reason comes from the system and the summary
    // names the folder.
    const process_result result = run({"-p{dst}", "-af" + std::string(260, 'x'), "{src}/a.txt"});
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_error, "brimtag: cannot copy '" + src("a.txt") +
                                         "': File name too long\nbrimtag: 0 copied into '" + dst() +
                                         "', 1 not copied\n");
}

TEST_F(BatchNotices, TheDryRunGivesTheSameReason) {
    const process_result result = run({"--dry-run", "-p{dst}/nowhere", "{src}/a.txt"});
    EXPECT_EQ(result.exit_status, 1);
    // In a dry run the reason goes to standard output as part of the report, and the status is 1
    // as for the real batch.
    EXPECT_EQ(result.standard_output,
              filled("'{src}/a.txt': not copied: the target folder '{dst}/nowhere' does not "
                     "exist\ndry run: 0 would be copied, 1 would not; nothing was created\n"));
}

// --- a report that cannot be written ---

struct write_case {
    const char* name;
    texts arguments;
    const char* copies; // what the target holds afterwards
};

void PrintTo(const write_case& c, std::ostream* out) {
    *out << c.name;
}

class FullStandardOutput : public BatchNotices, public ::testing::WithParamInterface<write_case> {};

TEST_P(FullStandardOutput, IsAWriteErrorWithStatus5AndTheCopiesStand) {
    // /dev/full is a device on which writes fail with "No space left on device", which makes a
    // failed report repeatable without filling a disk.
    if (!testing::entry_exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const process_result result =
        run_with(GetParam().arguments,
                 run_options{.timeout_ms = hang_limit_ms, .standard_output_file = "/dev/full"});
    // The write error decides the status even where the batch has its own: "result_with_errors"
    // has no target and would otherwise end with 1.
    EXPECT_EQ(result.exit_status, 5);
    // Just the end is compared, because the lines of the batch itself may stand before the write
    // error.
    EXPECT_TRUE(result.standard_error.ends_with("brimtag: write error: No space left on device\n"))
        << result.standard_error;
    // In the "result" case a0.txt must remain: a report that is lost does not take back the copy.
    EXPECT_EQ(folder_listing(dst()), GetParam().copies);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, FullStandardOutput,
    ::testing::Values(write_case{"result", {"-p{dst}", "{src}/a.txt"}, "a0.txt"},
                      write_case{"result_with_errors", {"{src}/a.txt"}, ""},
                      write_case{"dry_run", {"--dry-run", "-p{dst}", "{src}/a.txt"}, ""},
                      write_case{"undo", {"--undo"}, ""}, write_case{"help", {"--help"}, ""},
                      write_case{"version", {"--version"}, ""}),
    [](const ::testing::TestParamInfo<write_case>& info) { return std::string(info.param.name); });

// --- a display that never answers ---

struct silent_case {
    const char* name;
    const char* socket;   // "abstract", "path" or "" (none)
    const char* variable; // DISPLAY or WAYLAND_DISPLAY
    const char* platform; // QT_QPA_PLATFORM, "" for unset
};

void PrintTo(const silent_case& c, std::ostream* out) {
    *out << c.name;
}

class SilentDisplay : public BatchNotices, public ::testing::WithParamInterface<silent_case> {
protected:
    // The base must come first: the variables set here are meant to override the environment it
    // prepares.
    void SetUp() override {
        BatchNotices::SetUp();
        const silent_case& c = GetParam();
        if (*c.platform == '\0') {
            ::unsetenv("QT_QPA_PLATFORM");
        } else {
            ::setenv("QT_QPA_PLATFORM", c.platform, 1);
        }
        const std::string kind = c.socket;
        // Stays ":0" for the cases without a socket, where the chosen platform should have no need
        // of a display.
        std::string value = ":0";
        if (kind == "abstract") {
            // The abstract name an X server of that number listens on; a number that no
            // server of this machine uses.
            for (int number = 180; number < 400 && !socket_; ++number) {
                // A number already in use makes bind fail; that socket is closed at the end of the
                // pass and the next number is tried. If X180 is taken and X181 is free, the loop
                // stops with DISPLAY at ":181".
                auto made = std::make_unique<silent_socket>(
                    "/tmp/.X11-unix/X" + std::to_string(number), true);
                if (made->bound()) {
                    socket_ = std::move(made);
                    value = ":" + std::to_string(number);
                }
            }
        } else if (kind == "path") {
            // Nothing here creates the "runtime" folder, so the bind depends on the base SetUp
            // having made it.
            const std::string path = home_ / "runtime/silent";
            socket_ = std::make_unique<silent_socket>(path, false);
            // DISPLAY takes the socket's path followed by a display number, whereas an absolute
            // path in WAYLAND_DISPLAY is the socket itself.
            value = std::string(c.variable) == "DISPLAY" ? path + ":0" : path;
        }
        // Fails the test before its body runs if no socket could be bound. Otherwise the program
        // would meet a missing display instead of a silent one.
        ASSERT_TRUE(kind.empty() || (socket_ && socket_->bound()));
        ::setenv(c.variable, value.c_str(), 1);
    }
    // The environment belongs to the whole test process, so a platform that was changed or unset
    // here would carry over into the tests after it.
    void TearDown() override { ::setenv("QT_QPA_PLATFORM", "offscreen", 1); }

    process_result run_bounded(const texts& arguments) const {
        return run_with(arguments,
                        run_options{.timeout_ms = hang_limit_ms, .standard_output_file = {}});
    }

    // Has to stay open through both runs of the test. As a member of the derived class it is
    // destroyed before the base's temporary folders.
    std::unique_ptr<silent_socket> socket_;
};

TEST_P(SilentDisplay, TheBatchAndTheUndoEndAndPrintTheirResult) {
    // Hanging is told apart from failing: a run that waits for the display hits the limit and sets
    // timed_out, while a wrong result shows in the status and text.
    const process_result copied = run_bounded({"-p{dst}", "{src}/a.txt"});
    EXPECT_FALSE(copied.timed_out);
    EXPECT_EQ(copied.exit_status, 0) << copied.standard_error;
    EXPECT_EQ(copied.standard_output, "BrimTag done...\n");
    EXPECT_EQ(folder_listing(dst()), "a0.txt");

    // Undoes the run above, which it can find because both share the home folder of this test. The
    // target must be empty again afterwards.
    const process_result undone = run_bounded({"--undo"});
    EXPECT_FALSE(undone.timed_out);
    EXPECT_EQ(undone.exit_status, 0) << undone.standard_error;
    EXPECT_EQ(undone.standard_output, "BrimTag undo done: 1 removed, 0 kept\n");
    EXPECT_EQ(folder_listing(dst()), "");
}

// The first three leave the platform unset, so the program chooses one while a silent display is
// on offer. The last two name a platform that draws on no display and must not be held up by
// DISPLAY.
INSTANTIATE_TEST_SUITE_P(
    Displays, SilentDisplay,
    ::testing::Values(silent_case{"x_abstract_socket", "abstract", "DISPLAY", ""},
                      silent_case{"x_path_socket", "path", "DISPLAY", ""},
                      silent_case{"wayland_socket", "path", "WAYLAND_DISPLAY", ""},
                      silent_case{"offscreen_with_a_display_set", "", "DISPLAY", "offscreen"},
                      silent_case{"minimal_with_a_display_set", "", "DISPLAY", "minimal"}),
    [](const ::testing::TestParamInfo<silent_case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimtag
