// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/test_support.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace brimtag::testing {

namespace {

// Names the copy of this build's program that a child run as the unprivileged user starts
// instead of the program itself.
constexpr std::string_view program_copy_variable = "BRIMTAG_TEST_EXECUTABLE";

} // namespace

temp_folder::temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brimtag-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

temp_folder::~temp_folder() {
    std::error_code ignored;
    // Make every folder writable again so tests that took permissions away can clean up.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            ::chmod(it->path().c_str(), 0700);
        }
    }
    ::chmod(path_.c_str(), 0700);
    std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::string& path, const std::string& content) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool entry_exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

unsigned permission_bits(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::string folder_listing(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        names.insert(entry.path().filename().string());
    }
    std::string listing;
    for (const std::string& name : names) {
        listing += listing.empty() ? name : " " + name;
    }
    return listing;
}

const char* brimtag_executable() {
    const char* copy = std::getenv(program_copy_variable.data());
    return copy != nullptr && *copy != '\0' ? copy : BRIMTAG_EXECUTABLE;
}

bool running_as_root() {
    return ::geteuid() == 0;
}

namespace {

// How the child tells that it could not become the unprivileged user or could not start
// the test program as that user; the test program itself exits 0 or 1.
constexpr int switch_refused = 125;
constexpr int exec_refused = 126;

// A gtest filter that names exactly the current test: '-' and ':' split a filter, and
// '?' matches any one character.
std::string current_test_filter() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '-' || c == ':'; }, '?');
    return "--gtest_filter=" + name;
}

// A copy of this build's program and of the help document beside it, in a folder of its own
// under /tmp that every user may enter, for as long as it lives: the build often lies in a
// folder closed to others (a clone under /root), where the unprivileged user cannot run it.
class program_copy {
public:
    program_copy() {
        std::string pattern = "/tmp/brimtag-program-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        folder_ = pattern;
        ::chmod(folder_.c_str(), 0755);
        const std::filesystem::path program = BRIMTAG_EXECUTABLE;
        std::error_code error;
        for (const std::filesystem::path& file :
             {program, program.parent_path() / "brimtag.html"}) {
            std::filesystem::copy_file(file, folder_ / file.filename(), error);
        }
        if (std::filesystem::exists(folder_ / program.filename(), error)) {
            variable_ =
                std::string(program_copy_variable) + "=" + (folder_ / program.filename()).string();
        }
    }
    ~program_copy() {
        std::error_code ignored;
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    program_copy(const program_copy&) = delete;
    program_copy& operator=(const program_copy&) = delete;

    // "BRIMTAG_TEST_EXECUTABLE=<the copy>", or empty when the program could not be copied.
    const std::string& variable() const { return variable_; }

private:
    std::filesystem::path folder_;
    std::string variable_;
};

// The environment as it is, and once more with TMPDIR=/tmp for a child to whom the usual
// temporary folder is closed. Made before fork: a child of a threaded program only makes
// system calls.
struct child_environments {
    std::vector<std::string> kept; // every entry but TMPDIR's
    std::string own_tmpdir;        // TMPDIR's entry, if there is one
    std::string tmp = "TMPDIR=/tmp";
    std::vector<char*> as_is;
    std::vector<char*> with_tmp;
};

void fill(child_environments& env, const std::string& extra) {
    if (!extra.empty()) {
        env.kept.push_back(extra);
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string_view(*entry).starts_with("TMPDIR=") ||
            (std::string_view(*entry).starts_with(program_copy_variable) &&
             (*entry)[program_copy_variable.size()] == '=')) {
            env.own_tmpdir = *entry;
        } else {
            env.kept.emplace_back(*entry);
        }
    }
    for (std::string& text : env.kept) {
        env.as_is.push_back(text.data());
        env.with_tmp.push_back(text.data());
    }
    if (!env.own_tmpdir.empty()) {
        env.as_is.push_back(env.own_tmpdir.data());
    }
    env.with_tmp.push_back(env.tmp.data());
    env.as_is.push_back(nullptr);
    env.with_tmp.push_back(nullptr);
}

std::string read_all(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    return text;
}

} // namespace

void run_as_unprivileged_user() {
    std::string filter = current_test_filter();
    std::string program = program_invocation_name;
    char* const argv[] = {program.data(), filter.data(), nullptr};
    const program_copy program_for_child;
    child_environments env;
    fill(env, program_for_child.variable());
    const std::string temp = std::filesystem::temp_directory_path().string();

    // The program is started from a descriptor that root opened, so the folders on the
    // way to the build need not be open to the unprivileged user.
    const int exe = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(exe, 0) << "cannot open this test program: " << std::strerror(errno);
    int out[2];
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        const uid_t id = unprivileged_id;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(id, id, id) != 0 ||
            ::setresuid(id, id, id) != 0) {
            ::_exit(switch_refused);
        }
        const bool temp_usable = ::access(temp.c_str(), W_OK | X_OK) == 0;
        ::fexecve(exe, argv, temp_usable ? env.as_is.data() : env.with_tmp.data());
        ::_exit(exec_refused);
    }
    ::close(out[1]);
    ::close(exe);
    const std::string output = read_all(out[0]);
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    std::fwrite(output.data(), 1, output.size(), stdout);
    std::fflush(stdout);

    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == switch_refused) {
        GTEST_SKIP() << "root may not switch to uid " << unprivileged_id << " here";
    }
    if (code == exec_refused) {
        GTEST_SKIP() << "uid " << unprivileged_id << " may not run this test program "
                     << "(its mode gives no execute bit to others)";
    }
    ASSERT_EQ(code, 0) << "the test failed when run as uid " << unprivileged_id
                       << " (its output is above)";
    if (output.find("[  SKIPPED ]") != std::string::npos) {
        GTEST_SKIP() << "skipped when run as uid " << unprivileged_id << " (why is above)";
    }
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos)
        << "the run as uid " << unprivileged_id << " ran no test";
}

void isolate_environment(const temp_folder& home) {
    const std::string base = home.str();
    std::filesystem::create_directories(base + "/config");
    std::filesystem::create_directories(base + "/cache");
    std::filesystem::create_directories(base + "/runtime");
    std::filesystem::create_directories(base + "/state");
    ::chmod((base + "/runtime").c_str(), 0700);
    ::setenv("HOME", base.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (base + "/cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (base + "/runtime").c_str(), 1);
    ::setenv("BRIMTAG_LOCK_FOLDER", (base + "/runtime").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (base + "/state").c_str(), 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
}

} // namespace brimtag::testing
