// SPDX-License-Identifier: GPL-3.0-or-later
// What the real program tells the user: arguments used exactly as they arrive, names that
// cannot forge a line or drive the terminal, and a display that cannot be reached, which
// never costs the result.

#include "tests/e2e/run_process.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace brimtag {
namespace {

using testing::folder_listing;
using testing::process_result;
using testing::read_file;
using testing::write_file;
using texts = std::vector<std::string>;

// SetUp prepares the environment alone; the source and target folders come into being in each test
// that needs them.
class BatchReport : public ::testing::Test {
protected:
    void SetUp() override { testing::isolate_environment(home_); }

    std::string src(const std::string& name) const { return work_ / ("src/" + name); }
    // With no name the result ends in a slash, so "-p" + dst() passes "…/dst/" and the expected
    // messages carry that slash too.
    std::string dst(const std::string& name = {}) const { return work_ / ("dst/" + name); }

    process_result run(const texts& arguments) const {
        return testing::run_process(testing::brimtag_executable(), arguments);
    }

    // Run as uid 65534, the program of this build may lie beyond a folder closed to others.
    static bool program_runs() { return ::access(testing::brimtag_executable(), X_OK) == 0; }

    testing::temp_folder home_;
    testing::temp_folder work_;
};

// --- arguments, exactly as they arrive ---

struct argument_case {
    // Used as the suffix of the test's name, hence letters, digits and underscores alone, and no
    // duplicates in the suite.
    const char* name;
    texts arguments;     // "{src}" and "{dst}" stand for the folders
    const char* folder;  // where the copy lands, under {dst}
    const char* content; // of the one copy there
};

void PrintTo(const argument_case& c, std::ostream* out) {
    *out << c.name;
}

class ExactArguments : public BatchReport, public ::testing::WithParamInterface<argument_case> {};

TEST_P(ExactArguments, CopyTheFileAndFolderNamedAndNoOther) {
    // The three files and two folders differ by one space, so a program that trims its arguments
    // finds a wrong twin rather than nothing. The different contents tell which file was really
    // copied.
    write_file(src("holiday.jpg"), "plain");
    write_file(src("holiday.jpg "), "trailing space");
    write_file(src(" holiday.jpg"), "leading space");
    std::filesystem::create_directories(dst("T"));
    std::filesystem::create_directories(dst("T "));
    texts arguments;
    for (const std::string& argument : GetParam().arguments) {
        std::string filled = argument;
        // The two marks expand differently: {src} has no slash at its end and {dst} has one. So
        // "{src}/holiday.jpg" needs its slash, while "-p{dst}T" already gives "…/dst/T".
        for (const auto& [mark, folder] : {std::pair{"{src}", work_ / "src"}, {"{dst}", dst()}}) {
            // Replaces the first occurrence of a mark, which is enough as long as an argument
            // holds each mark at most once. Blank arguments pass through unchanged.
            if (const std::size_t at = filled.find(mark); at != std::string::npos) {
                filled.replace(at, std::string(mark).size(), folder);
            }
        }
        arguments.push_back(filled);
    }
    const process_result result = run(arguments);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output, "BrimTag done...\n");
    const std::string into = dst(GetParam().folder);
    // The twin of the chosen folder: "T " when the copy belongs in "T", and "T" when it belongs in
    // "T ". It must stay empty.
    const std::string other = dst(std::string(GetParam().folder) == "T" ? "T " : "T");
    // This has to be an ASSERT: the next check dereferences the first entry, which does not exist
    // if the folder is empty.
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(into), {}), 1)
        << folder_listing(into);
    // The file is looked up by being the sole entry, not by name, so the counter width of the -f3
    // case does not matter here.
    EXPECT_EQ(read_file((*std::filesystem::directory_iterator(into)).path()), GetParam().content);
    EXPECT_EQ(folder_listing(other), "");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExactArguments,
    ::testing::Values(
        argument_case{"trailing_space_in_a_file",
                      {"-f3", "-p{dst}T", "{src}/holiday.jpg "},
                      "T",
                      "trailing space"},
        argument_case{
            "leading_space_in_a_file", {"-p{dst}T", "{src}/ holiday.jpg"}, "T", "leading space"},
        argument_case{"plain_file", {"-p{dst}T", "{src}/holiday.jpg"}, "T", "plain"},
        argument_case{
            "trailing_space_in_the_folder", {"-p{dst}T ", "{src}/holiday.jpg"}, "T ", "plain"},
        argument_case{"blank_arguments_among_others",
                      {"", "   ", "-p{dst}T", "{src}/holiday.jpg"},
                      "T",
                      "plain"}),
    [](const ::testing::TestParamInfo<argument_case>& info) {
        return std::string(info.param.name);
    });

TEST_F(BatchReport, ACommandLineOfBlankArgumentsIsABatchThatCopiesNothing) {
    // Blank arguments copy nothing, yet they still make the run a batch. A truly empty command
    // line asks for the window instead, as the last test of this file shows.
    for (const texts& arguments : {texts{""}, texts{"   "}, texts{"", "  ", ""}}) {
        const process_result result = run(arguments);
        EXPECT_EQ(result.exit_status, 0) << arguments.size();
        EXPECT_EQ(result.standard_output, "BrimTag done...\n") << arguments.size();
        // With no file to copy there is no summary line either, and the blanks are not reported as
        // ignored.
        EXPECT_EQ(result.standard_error, "") << arguments.size();
    }
}

// --- why a file was not copied ---

struct reason_case {
    const char* name;
    // Goes before the file on the command line; an empty list means that no target is given.
    texts options;      // "{dst}" stands for the target folder
    const char* reason; // what standard error says after the path
    const char* summary;
};

void PrintTo(const reason_case& c, std::ostream* out) {
    *out << c.name;
}

class FailureReasons : public BatchReport, public ::testing::WithParamInterface<reason_case> {};

TEST_P(FailureReasons, StandardErrorSaysWhyForEachFileAndSumsUp) {
    const reason_case& c = GetParam();
    write_file(src("a.txt"), "a");
    std::filesystem::create_directories(dst());
    // These ten names are all that a one-digit counter can form for a.txt, so the
    // "every_name_taken" case finds none free. They lie in a folder of their own and leave the
    // other cases alone.
    for (const char* taken : {"a0.txt", "a1.txt", "a2.txt", "a3.txt", "a4.txt", "a5.txt", "a6.txt",
                              "a7.txt", "a8.txt", "a9.txt"}) {
        write_file(dst("taken/") + taken, "taken");
    }
    texts arguments;
    for (const std::string& option : c.options) {
        const std::size_t at = option.find("{dst}");
        // The 5 is the length of "{dst}". For "-p{dst}taken" the parts are "-p", the folder with
        // its closing slash, and "taken".
        arguments.push_back(at == std::string::npos
                                ? option
                                : option.substr(0, at) + dst() + option.substr(at + 5));
    }
    arguments.push_back(src("a.txt"));
    const process_result result = run(arguments);
    EXPECT_EQ(result.exit_status, 1);
    const std::string summary = std::string(c.summary);
    // The same replacement for the summary, which holds the mark at most once; the case without a
    // target has none and is used as it is.
    const std::string filled = summary.find("{dst}") == std::string::npos
                                   ? summary
                                   : summary.substr(0, summary.find("{dst}")) + dst() +
                                         summary.substr(summary.find("{dst}") + 5);
    EXPECT_EQ(result.standard_error, "brimtag: cannot copy '" + src("a.txt") + "': " + c.reason +
                                         "\nbrimtag: " + filled + "\n");
}

// In "-afa/b" the option is -af and the front text "a/b"; in "-ar/" the rear text is the slash
// alone. The target is valid in both, so the summary names it although nothing was copied.
INSTANTIATE_TEST_SUITE_P(
    Causes, FailureReasons,
    ::testing::Values(reason_case{"no_target_folder",
                                  {},
                                  "no target folder is chosen",
                                  "0 copied, 1 not copied (no target folder was given)"},
                      reason_case{"every_name_taken",
                                  {"-p{dst}taken"},
                                  "every name from 'a0.txt' to 'a9.txt' is taken",
                                  "0 copied into '{dst}taken', 1 not copied"},
                      reason_case{"slash_in_the_front_text",
                                  {"-p{dst}", "-afa/b"},
                                  "the front text holds '/'",
                                  "0 copied into '{dst}', 1 not copied"},
                      reason_case{"slash_in_the_rear_text",
                                  {"-p{dst}", "-ar/"},
                                  "the rear text holds '/'",
                                  "0 copied into '{dst}', 1 not copied"}),
    [](const ::testing::TestParamInfo<reason_case>& info) { return std::string(info.param.name); });

TEST_F(BatchReport, AReadOnlyTargetSaysPermissionDenied) {
    if (testing::running_as_root()) { // root writes into any folder
        testing::run_as_unprivileged_user();
        return;
    }
    if (!program_runs()) {
        GTEST_SKIP() << "this user may not run " << testing::brimtag_executable();
    }
    write_file(src("a.txt"), "a");
    write_file(src("b.txt"), "b");
    std::filesystem::create_directories(dst("locked"));
    // Mode 0555 lets the program enter and list the folder but not create files in it. The mode is
    // put back straight after the run, ahead of the checks, so the folder can be cleared away
    // whatever they find.
    ASSERT_EQ(::chmod(dst("locked").c_str(), 0555), 0);
    const process_result result = run({"-p" + dst("locked"), src("a.txt"), src("b.txt")});
    ::chmod(dst("locked").c_str(), 0755);
    EXPECT_EQ(result.exit_status, 1);
    // Both files have their own line: the first failure does not end the batch. The copying itself
    // failed here, so standard output has an extra "ERROR can't FileCopy" line per file, which a
    // missing target does not produce.
    EXPECT_EQ(result.standard_error,
              "brimtag: cannot copy '" + src("a.txt") + "': Permission denied\n" +
                  "brimtag: cannot copy '" + src("b.txt") + "': Permission denied\n" +
                  "brimtag: 0 copied into '" + dst("locked") + "', 2 not copied\n");
    // Standard output keeps the result lines alone.
    EXPECT_EQ(result.standard_output, "Error\nERROR can't FileCopy\ncan't Copy [" + src("a.txt") +
                                          "]\nERROR can't FileCopy\ncan't Copy [" + src("b.txt") +
                                          "]\n");
}

TEST_F(BatchReport, ACleanRunSumsUpToo) {
    write_file(src("a.txt"), "a");
    std::filesystem::create_directories(dst());
    // The same file is named twice on purpose: it counts as two copies and is not merged into one.
    const process_result result = run({"-p" + dst(), src("a.txt"), src("a.txt")});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.standard_error, "brimtag: 2 copied into '" + dst() + "', 0 not copied\n");
}

// --- a run stopped before copying ---

TEST_F(BatchReport, ACounterWidthBeyond32BitsSaysWhyNothingWasCopied) {
    write_file(src("a.txt"), "a");
    std::filesystem::create_directories(dst());
    // 99999999999 is far above 4294967295, the largest unsigned 32-bit number. The option stands
    // after the file, so an empty target proves that the whole command line is read before copying
    // starts.
    const process_result result = run({"-p" + dst(), src("a.txt"), "-f99999999999"});
    // Status 2 means that the run stopped before copying, as against 1 for a batch in which files
    // failed.
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(result.standard_error, "brimtag: nothing was copied: the counter width "
                                     "'-f99999999999' does not fit 32 bits (exit status 2)\n");
    EXPECT_EQ(folder_listing(dst()), "");
}

TEST_F(BatchReport, APathWhoseExistenceCannotBeTestedSaysWhyNothingWasCopied) {
    if (testing::running_as_root()) { // root searches every folder whatever its mode
        testing::run_as_unprivileged_user();
        return;
    }
    if (!program_runs()) {
        GTEST_SKIP() << "this user may not run " << testing::brimtag_executable();
    }
    write_file(src("a.txt"), "a");
    write_file(src("closed/b.txt"), "b");
    std::filesystem::create_directories(dst());
    // Without search permission on the parent folder, asking about b.txt gives "Permission denied"
    // instead of "no such file", so its existence stays unknown. The mode is restored right after
    // the run so that the folder can be removed.
    ASSERT_EQ(::chmod(src("closed").c_str(), 0), 0);
    const process_result result = run({"-p" + dst(), src("a.txt"), src("closed/b.txt")});
    ::chmod(src("closed").c_str(), 0755);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.standard_error, "brimtag: nothing was copied: cannot tell whether '" +
                                         src("closed/b.txt") +
                                         "' exists: Permission denied (exit status 2)\n");
    // a.txt is readable and comes first, but it must not be copied either: one path that cannot be
    // tested stops the whole batch.
    EXPECT_EQ(folder_listing(dst()), "");
}

// --- hostile names ---

struct hostile_name {
    const char* name;
    std::string file;
    std::string shown; // as the line shows it
};

// Newline and carriage return are shown as \n and \r, other control bytes and bytes beyond ASCII
// as \x and two hex digits, so \x07 becomes the four characters "\x07". A real backslash is
// doubled, which keeps a name holding a backslash and an n distinct from one holding a newline.
// The literal with \x9b is split because a hex escape would otherwise take in the 0 after it.
const std::vector<hostile_name> hostile_names = {
    {"forged_lines", "fake]\nERROR can't FileCopy\ncan't Copy [fake2",
     "fake]\\nERROR can't FileCopy\\ncan't Copy [fake2"},
    {"window_title", "t\x1b]0;owned\x07.txt", "t\\x1b]0;owned\\x07.txt"},
    {"colour_and_c1",
     "c\x1b[31mred\xc2\x9b"
     "0m.txt",
     "c\\x1b[31mred\\xc2\\x9b0m.txt"},
    {"carriage_return", "over\rwrite.txt", "over\\rwrite.txt"},
    {"latin1", "caf\xe9.txt", "caf\\xe9.txt"},
    {"backslash", "back\\nslash.txt", "back\\\\nslash.txt"},
};

TEST_F(BatchReport, HostileNamesAreShownEscapedOneLineEach) {
    // No target folder: every file fails, and its line shows its name.
    texts arguments;
    // The heading appears once, however many files fail; the loop then adds one line per name in
    // the order of the arguments.
    std::string expected = "Error\n";
    for (const hostile_name& hostile : hostile_names) {
        write_file(src(hostile.file), hostile.name);
        arguments.push_back(src(hostile.file));
        // src("") gives the folder with its closing slash, and the escaped name follows. The
        // folder itself is expected unescaped.
        expected += "can't Copy [" + src("") + hostile.shown + "]\n";
    }
    const process_result result = run(arguments);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output, expected);
    // Standard error shows the names in the same form: no control byte reaches it.
    for (const char c : result.standard_error) {
        // Plain char may be signed, in which case a byte such as 0xe9 would be negative and fail
        // the comparison with 0x20.
        const auto byte = static_cast<unsigned char>(c);
        // The newline is the one control byte allowed, because it ends the lines.
        EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7f)) << static_cast<int>(byte);
    }
}

// --- a display that cannot be reached ---

// A display number without a server: no socket of this machine's X servers.
std::string display_without_server() {
    // Tries the numbers from 99 down to 51 and takes the first without a socket file; with X99
    // present and X98 absent the result is ":98".
    for (int number = 99; number > 50; --number) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (!testing::entry_exists(socket)) {
            return ":" + std::to_string(number);
        }
    }
    // Reached when all 49 numbers have a socket file, so the caller still gets a well-formed
    // value.
    return ":99";
}

// A Wayland socket that names no compositor: the socket file stays, nobody listens.
void make_dead_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    // bind creates the file, and without a listen a connection to it is refused, even more so once
    // the descriptor is closed. The full struct size is fine for a path, which ends at its first
    // zero byte. ASSERT needs a function that returns void.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// Something on the loopback port of an X display that takes the connection and closes it
// at once: the display answers, and then refuses us.
class refusing_display {
public:
    refusing_display() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // X display n listens on TCP port 6000 + n, so the search starts at port 6090. If that
        // port is taken, the next is tried, and number_ keeps the value that worked for display().
        for (number_ = 90; number_ < 200; ++number_) {
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + number_));
            if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(fd_, 8) == 0) {
                break;
            }
        }
        // Started last, when the descriptor and the number are settled, because the thread reads
        // fd_ through this from then on.
        closer_ = std::thread([this] {
            while (!stop_) {
                pollfd wait{fd_, POLLIN, 0};
                // Waiting at most 50 ms at a time lets the loop notice stop_ soon. A plain
                // blocking accept would hold up the join in the destructor for good if no client
                // came.
                if (::poll(&wait, 1, 50) == 1) {
                    const int client = ::accept(fd_, nullptr, nullptr);
                    if (client >= 0) {
                        ::close(client);
                    }
                }
            }
        });
    }
    // The order matters: raise the flag, wait for the thread, then close. Closing earlier would
    // leave the thread polling a descriptor that is closed or already reused, and destroying a
    // thread that was not joined ends the process.
    ~refusing_display() {
        stop_ = true;
        closer_.join();
        ::close(fd_);
    }
    // The running thread holds a pointer to this object, and the descriptor has a single owner.
    refusing_display(const refusing_display&) = delete;
    refusing_display& operator=(const refusing_display&) = delete;

    // The host part makes the X client use TCP and so reach this port; ":90" alone would mean a
    // local socket.
    std::string display() const { return "127.0.0.1:" + std::to_string(number_); }

private:
    int fd_ = -1;
    int number_ = 0;
    // Written by the thread that destroys the object and read by closer_, so it has to be atomic.
    std::atomic<bool> stop_{false};
    std::thread closer_;
};

struct display_case {
    const char* name;
    // "refusing" starts a refusing_display and uses its address; an empty text leaves the variable
    // as the base SetUp left it.
    const char* display;         // DISPLAY: "dead" for a number without a server
    // Any other text that is not empty is passed on as it stands, as with "wayland-none", for
    // which no socket is made.
    const char* wayland_display; // WAYLAND_DISPLAY: "dead" for a socket nobody listens on
};

void PrintTo(const display_case& c, std::ostream* out) {
    *out << c.name;
}

class UnreachableDisplay : public BatchReport, public ::testing::WithParamInterface<display_case> {
protected:
    // The base prepares the environment first, and the display variables are then changed on top
    // of it.
    void SetUp() override {
        BatchReport::SetUp();
        ::unsetenv("QT_QPA_PLATFORM"); // the program picks its platform as for a user
        const display_case& c = GetParam();
        if (std::string(c.display) == "dead") {
            ::setenv("DISPLAY", display_without_server().c_str(), 1);
        } else if (std::string(c.display) == "refusing") {
            // Kept as a member so that it goes on answering until the test body is over.
            refusing_ = std::make_unique<refusing_display>();
            ::setenv("DISPLAY", refusing_->display().c_str(), 1);
        }
        if (std::string(c.wayland_display) == "dead") {
            // A relative WAYLAND_DISPLAY is looked up in XDG_RUNTIME_DIR, so that variable has to
            // point to the "runtime" folder of home_ for the name to lead to this socket.
            make_dead_socket(home_ / "runtime/wayland-dead");
            ::setenv("WAYLAND_DISPLAY", "wayland-dead", 1);
        } else if (*c.wayland_display != '\0') {
            ::setenv("WAYLAND_DISPLAY", c.wayland_display, 1);
        }
    }
    std::unique_ptr<refusing_display> refusing_;
};

TEST_P(UnreachableDisplay, TheBatchResultGoesToStandardOutputWithItsStatus) {
    write_file(src("a.txt"), "a");
    write_file(src("b.txt"), "b");
    std::filesystem::create_directories(dst());
    const process_result copied = run({"-p" + dst(), src("a.txt")});
    // Checked apart from the status because a Qt program that finds no usable platform normally
    // aborts, which would show here as a signal.
    EXPECT_EQ(copied.signal, 0);
    EXPECT_EQ(copied.exit_status, 0) << copied.standard_error;
    EXPECT_EQ(copied.standard_output, "BrimTag done...\n");
    EXPECT_EQ(folder_listing(dst()), "a0.txt");

    // The second run has no target and so must fail with 1: the status of the batch gets through,
    // not one about the display.
    const process_result failed = run({src("b.txt")});
    EXPECT_EQ(failed.signal, 0);
    EXPECT_EQ(failed.exit_status, 1) << failed.standard_error;
    EXPECT_EQ(failed.standard_output, "Error\ncan't Copy [" + src("b.txt") + "]\n");
}

TEST_P(UnreachableDisplay, TheWindowAskedForEndsWithStatus4AndOneLine) {
    // An empty command line asks for the window, the one use that cannot do without a display.
    const process_result window = run({});
    EXPECT_EQ(window.signal, 0);
    EXPECT_EQ(window.exit_status, 4) << window.standard_error;
    EXPECT_EQ(window.standard_output, "");
    const std::string& said = window.standard_error;
    EXPECT_NE(said.find("the window needs a desktop session"), std::string::npos) << said;
    // The first and last occurrence are the same, so the message appears exactly once. Other text
    // around it is not checked.
    EXPECT_EQ(said.find("the window needs"), said.rfind("the window needs")) << said;
}

// Covers the ways a connection can fail: no socket at all, a socket file nobody listens on, both
// variables dead together, and a server that accepts and then hangs up.
INSTANTIATE_TEST_SUITE_P(
    Displays, UnreachableDisplay,
    ::testing::Values(display_case{"x_number_without_server", "dead", ""},
                      display_case{"wayland_socket_without_compositor", "", "dead"},
                      display_case{"wayland_name_without_socket", "", "wayland-none"},
                      display_case{"both_dead", "dead", "dead"},
                      display_case{"x_display_that_refuses", "refusing", ""}),
    [](const ::testing::TestParamInfo<display_case>& info) {
        return std::string(info.param.name);
    });

} // namespace
} // namespace brimtag
