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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace brimtag::testing {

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

void fill(child_environments& env) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string_view(*entry).starts_with("TMPDIR=")) {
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
    child_environments env;
    fill(env);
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
    ::setenv("XDG_STATE_HOME", (base + "/state").c_str(), 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
}

} // namespace brimtag::testing
