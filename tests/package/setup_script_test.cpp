// SPDX-License-Identifier: GPL-3.0-or-later
// What scripts/setup.sh says and does for each kind of user on a machine that lacks every
// package: root runs apt-get itself, another user runs it through sudo, and a user without
// sudo is told in one line what to install and how, and nothing is started. The script is
// the real one; the tools it calls stand in a folder that is its whole PATH: dpkg-query
// finds no package installed, id tells who runs it, apt-get and sudo write down how they
// were called.

#include "tests/e2e/run_process.h"
#include "tests/support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace brimtag::testing {
namespace {

struct setup_case {
    const char* name;
    const char* purpose;
    bool root;
    bool has_sudo;
    int exit_status;
    const char* called; // the first word of each call, one line each, "" for none
    bool told_what_to_install;
};

void PrintTo(const setup_case& c, std::ostream* out) {
    *out << c.name;
}

class setup_script : public ::testing::TestWithParam<setup_case> {
protected:
    void SetUp() override {
        const setup_case& c = GetParam();
        tool("dpkg-query", "exit 1");
        tool("id", std::string("echo ") + (c.root ? "0" : "1000"));
        tool("apt-get",
             "echo \"apt-get $* (front end ${DEBIAN_FRONTEND:-unset})\" >> '" + calls() + "'");
        if (c.has_sudo) {
            tool("sudo", "echo \"sudo $*\" >> '" + calls() + "'");
        }
        for (const std::filesystem::path real : {"/usr/bin/env", "/bin/grep"}) {
            ASSERT_EQ(::symlink(real.c_str(), (tools_ / real.filename()).c_str()), 0);
        }
    }

    process_result run_setup(const std::string& purpose) const {
        return run_process("/usr/bin/env", {"-i", "PATH=" + tools_.str(), "/bin/bash",
                                            BRIMTAG_SOURCE_FOLDER "/scripts/setup.sh", purpose});
    }

    std::string calls() const { return tools_ / "calls"; }

    // The first word of each recorded call (apt-get or sudo) and what it installs.
    std::string first_words() const {
        std::string words;
        const std::string recorded = read_file(calls());
        for (std::size_t at = 0; at < recorded.size();) {
            const std::size_t end = recorded.find('\n', at);
            words += recorded.substr(at, recorded.find(' ', at) - at) + "\n";
            at = end == std::string::npos ? recorded.size() : end + 1;
        }
        return words;
    }

private:
    void tool(const std::string& name, const std::string& body) const {
        const std::string path = tools_ / name;
        write_file(path, "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
    }

    temp_folder tools_;
};

TEST_P(setup_script, installs_or_says_how) {
    const setup_case& c = GetParam();
    const process_result result = run_setup(c.purpose);
    EXPECT_EQ(result.exit_status, c.exit_status) << result.standard_error;
    EXPECT_EQ(first_words(), c.called);
    const std::string installed = read_file(calls());
    const std::string told = result.standard_error;
    if (c.told_what_to_install) {
        EXPECT_EQ(result.standard_output, "");
        ASSERT_EQ(told.find('\n'), told.size() - 1) << "not one line: " << told;
        EXPECT_NE(told.find("su -c 'apt-get install g++ "), std::string::npos) << told;
    }
    // Whatever installs or is told: the run's packages always, the tests' only for the
    // tests, and Debian's noninteractive front end through sudo too.
    const std::string packages = c.told_what_to_install ? told : installed;
    EXPECT_NE(packages.find("qt6-base-dev"), std::string::npos) << packages;
    const bool for_tests = std::string(c.purpose) != "run";
    EXPECT_EQ(packages.find("libgtest-dev") != std::string::npos, for_tests) << packages;
    if (!c.told_what_to_install) {
        EXPECT_NE(installed.find("noninteractive"), std::string::npos) << installed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    each_user, setup_script,
    ::testing::Values(setup_case{"root_installs_the_run_packages", "run", true, false, 0,
                                 "apt-get\napt-get\n", false},
                      setup_case{"root_installs_the_test_packages", "test", true, false, 0,
                                 "apt-get\napt-get\n", false},
                      setup_case{"a_user_with_sudo_installs_through_it", "run", false, true, 0,
                                 "sudo\nsudo\n", false},
                      setup_case{"a_user_without_sudo_is_told_the_run_packages", "run", false,
                                 false, 1, "", true},
                      setup_case{"a_user_without_sudo_is_told_the_test_packages", "test", false,
                                 false, 1, "", true}),
    [](const ::testing::TestParamInfo<setup_case>& info) { return std::string(info.param.name); });

TEST(setup_script_purpose, an_unknown_purpose_is_refused_with_the_usage) {
    const process_result result =
        run_process("/bin/bash", {BRIMTAG_SOURCE_FOLDER "/scripts/setup.sh", "everything"});
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.standard_error, "usage: scripts/setup.sh [run|test|package]\n");
}

} // namespace
} // namespace brimtag::testing
