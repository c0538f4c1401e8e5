// SPDX-License-Identifier: GPL-3.0-or-later
// What an install gives the system's own tools: the manual page for man, the software
// centre's entry, and the completion for bash, zsh and fish; each checked as cmake --install puts
// it in place, against the usage text of this build's program.

#include "engine/failure_reason.h"
#include "tests/e2e/run_process.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace brimtag::testing {
namespace {

// Installs the build under a temporary prefix and lets the tools that read the installed files
// judge them. Expectations come from the program where possible: options from --help, the version
// from --version, failure texts from failure_reason. Where groff, appstreamcli, zsh, fish or
// bash-completion is missing, the tests that need it are skipped. The completion tests add a small
// folder and send words through one helper per shell, whose sorted replies compare as one string.
// Commands are built as shell text, so paths stand in single quotes and must contain none
// themselves.
std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// The shell's own "command -v" does the lookup, and its status is 0 only when the name is found.
// The name goes in unquoted, so it has to be a plain word.
bool tool_installed(const std::string& tool) {
    return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// A command line run by the shell; its standard output and standard error together.
process_result shell(const std::string& command) {
    // The redirection is added at the end of the text, so in a pipeline it covers the last command
    // alone. For "gzip ... | groff ..." the messages caught are groff's, and so is the exit
    // status.
    return run_process("/bin/sh", {"-c", command + " 2>&1"});
}

// The options the usage text lists: the first column of each line that starts with
// blanks and a "-", split at ", " ("-f<n>", "--help", ...).
std::vector<std::string> options_of_usage_text(const std::string& usage) {
    std::vector<std::string> options;
    // The anchor ties the match to the first column: in "  -f<n>   counter width    -f3" the later
    // -f3 is not reached. An option runs up to a blank or a comma, and the group takes in all
    // those joined by ", ".
    const std::regex option_line(R"(^ +(-[^\s,]*(?:, -[^\s,]*)*))");
    std::size_t start = 0;
    while (start < usage.size()) {
        std::size_t end = usage.find('\n', start);
        if (end == std::string::npos) {
            // The last line may lack its line break.
            end = usage.size();
        }
        const std::string line = usage.substr(start, end - start);
        std::smatch found;
        if (std::regex_search(line, found, option_line)) {
            const std::string column = found[1];
            // For "-n, --dry-run" the comma is at 2, so "-n" is taken and at becomes 4; then stop
            // is 13, "--dry-run" is taken, and at becomes 15, past the end. The step of 2 beyond
            // the end is what finishes the loop.
            for (std::size_t at = 0; at <= column.size();) {
                const std::size_t comma = column.find(", ", at);
                const std::size_t stop = comma == std::string::npos ? column.size() : comma;
                options.push_back(column.substr(at, stop - at));
                at = stop + 2;
            }
        }
        start = end + 1;
    }
    return options;
}

std::string usage_text() {
    return run_process(brimtag_executable(), {"--help"}).standard_output;
}

// "0.9.0" of "BrimTag 0.9.0".
std::string program_version() {
    const std::string line = run_process(brimtag_executable(), {"--version"}).standard_output;
    const std::size_t blank = line.find(' ');
    const std::size_t end = line.find('\n');
    // In "BrimTag 0.9.0" with its line break, blank is 7 and end is 13, which leaves 5 characters.
    // Without a line break the count is huge and substr stops at the end of the text.
    return blank == std::string::npos ? line : line.substr(blank + 1, end - blank - 1);
}

class package_files_test : public ::testing::Test {
protected:
    // Every test of the fixture gets its own install, so none depends on what another left behind.
    // A failed install is a fatal failure here, and the test body then does not run.
    void SetUp() override {
        isolate_environment(home_);
        const std::string command = quoted(BRIMTAG_CMAKE_COMMAND) + " --install " +
                                    quoted(BRIMTAG_BUILD_FOLDER) + " --prefix " +
                                    quoted(prefix_.str()) + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::string installed(const std::string& path) const { return prefix_ / path; }

    std::string manual_page() const { return installed("share/man/man1/brimtag.1.gz"); }

    temp_folder home_;
    temp_folder prefix_;
};

TEST(package_usage_text, its_option_lines_are_read_column_by_column) {
    // Holds the lines that could mislead the reader: an option in the second column, a
    // continuation line that starts with blanks, and an example whose options follow other text.
    const std::string usage = "Usage: brimtag [OPTION]... FILE...\n"
                              "  -f<n>         counter width    -f3\n"
                              "                or small letters (2, a)\n"
                              "  -n, --dry-run print the names\n"
                              "  --help        this text\n"
                              "Example: brimtag -f3 -p/home/me/out a.txt\n";
    EXPECT_EQ(options_of_usage_text(usage),
              (std::vector<std::string>{"-f<n>", "-n", "--dry-run", "--help"}));
}

TEST_F(package_files_test, groff_finds_nothing_to_warn_about_in_the_manual_page) {
    if (!tool_installed("groff")) {
        GTEST_SKIP() << "groff is not installed (Debian: groff-base)";
    }
    ASSERT_TRUE(entry_exists(manual_page()));
    // With -ww groff reports every warning it knows, and -z suppresses the formatted page, so
    // whatever arrives in the output is a complaint.
    const process_result checked =
        shell("gzip -dc " + quoted(manual_page()) + " | groff -ww -man -z");
    EXPECT_EQ(checked.exit_status, 0);
    EXPECT_EQ(checked.standard_output, "");
}

TEST_F(package_files_test, the_manual_page_holds_every_option_of_the_usage_text_and_the_version) {
    if (!tool_installed("groff")) {
        GTEST_SKIP() << "groff is not installed (Debian: groff-base)";
    }
    // The page as man shows it, without hyphenation and in long lines.
    const std::string page = shell("gzip -dc " + quoted(manual_page()) +
                                   " | groff -man -Tascii -P-cbou -rLL=300n -rHY=0")
                                 .standard_output;
    const std::vector<std::string> options = options_of_usage_text(usage_text());
    // Without this a usage text that yields no options would let the loop below pass with nothing
    // checked.
    ASSERT_GE(options.size(), 2u) << usage_text();
    for (const std::string& option : options) {
        EXPECT_NE(page.find(option), std::string::npos) << option << " is missing";
    }
    EXPECT_NE(page.find("BrimTag " + program_version()), std::string::npos);
}

TEST_F(package_files_test, the_manual_page_gives_every_failure_reason_on_a_line_of_its_own) {
    if (!tool_installed("groff")) {
        GTEST_SKIP() << "groff is not installed (Debian: groff-base)";
    }
    const std::string page =
        shell("gzip -dc " + quoted(manual_page()) + " | groff -man -Tutf8 -P-cbou -rLL=300n -rHY=0")
            .standard_output;
    // The page writes "..." for a name the reason quotes; of the names taken, one name
    // and a range each have their line.
    const auto reason_of = [](copy_cause cause, const char* last_name) {
        copy_failure why;
        why.cause = cause;
        why.first_name = "FIRST";
        why.last_name = last_name;
        std::string text = failure_reason(why);
        for (const char* name : {"FIRST", "LAST"}) {
            // Replaces each occurrence in turn; the loop ends because "..." contains neither name.
            for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
                text.replace(at, std::strlen(name), "...");
            }
        }
        return text;
    };
    // Two different names give the wording for a range; the loop below passes FIRST twice and so
    // gets the wording for a single name.
    std::vector<std::string> reasons{reason_of(copy_cause::names_taken, "LAST")};
    // Relies on the causes being numbered without gaps from system_error to unexpected. A cause
    // added outside that span would not be checked.
    for (int cause = static_cast<int>(copy_cause::system_error);
         cause <= static_cast<int>(copy_cause::unexpected); ++cause) {
        reasons.push_back(reason_of(static_cast<copy_cause>(cause), "FIRST"));
    }
    // Each its own item of the list, perhaps with a remark in brackets after it.
    for (const std::string& reason : reasons) {
        // The bytes are the UTF-8 bullet that stands before each item of the list, which is why
        // this page is made with -Tutf8.
        const std::string item = "\xE2\x80\xA2 " + reason;
        const std::size_t at = page.find(item);
        // What follows decides: a line break or " (" ends the item, while a reason that merely
        // begins a longer sentence does not count. The test for npos has to come first, as compare
        // throws on a position past the end.
        EXPECT_TRUE(at != std::string::npos && (page.compare(at + item.size(), 1, "\n") == 0 ||
                                                page.compare(at + item.size(), 2, " (") == 0))
            << "no line of its own: " << reason;
    }
}

// The packages that building and running need, by the set-up script, are those the
// Debian source package builds with (g++ comes with build-essential).
TEST(debian_source_package, builds_with_every_package_the_set_up_installs_to_build_and_run) {
    const std::string setup = read_file(BRIMTAG_SOURCE_FOLDER "/scripts/setup.sh");
    const std::string control = read_file(BRIMTAG_SOURCE_FOLDER "/debian/control");
    // The line breaks around the text tie it to a whole line, so a mention of run_packages
    // elsewhere in the script is not taken for the list.
    const std::size_t list = setup.find("\nrun_packages=(\n");
    ASSERT_NE(list, std::string::npos);
    const std::size_t end = setup.find("\n)", list);
    const std::size_t depends = control.find("\nBuild-Depends:");
    ASSERT_NE(depends, std::string::npos);
    // Cuts out the one field, which relies on Standards-Version coming after Build-Depends in the
    // control file.
    const std::string build_depends =
        control.substr(depends, control.find("\nStandards-Version:") - depends);
    // Takes the first word of each indented line. A comment line in the list does not match,
    // because "#" is not among the characters.
    const std::regex package_line(R"(\n +([a-z0-9.+-]+))");
    const std::string packages = setup.substr(list, end - list);
    int listed = 0;
    for (std::sregex_iterator at(packages.begin(), packages.end(), package_line), stop; at != stop;
         ++at) {
        ++listed;
        const std::string package = (*at)[1];
        if (package != "g++") {
            // The characters required on both sides keep a name from being found inside a longer
            // one, as "cmake" would be in "cmake-data".
            EXPECT_TRUE(std::regex_search(build_depends, std::regex("[ \n]" + package + "[ ,]")))
                << package << " is not in Build-Depends of debian/control";
        }
    }
    // Shows that the pattern really found packages; a change in the list's layout would otherwise
    // pass unnoticed.
    EXPECT_GT(listed, 1);
}

TEST_F(package_files_test, appstreamcli_finds_no_error_in_the_software_centre_entry) {
    if (!tool_installed("appstreamcli")) {
        GTEST_SKIP() << "appstreamcli is not installed (Debian: appstream)";
    }
    const std::string entry = installed("share/metainfo/org.brimtag.BrimTag.metainfo.xml");
    ASSERT_TRUE(entry_exists(entry));
    // With --no-net the check does not depend on a connection, and --pedantic adds the smallest
    // remarks to the output shown on failure.
    const process_result checked =
        shell("appstreamcli validate --no-net --pedantic " + quoted(entry));
    EXPECT_EQ(checked.exit_status, 0) << checked.standard_output;
}

TEST_F(package_files_test, the_software_centre_entry_names_what_is_installed) {
    const std::string entry =
        read_file(installed("share/metainfo/org.brimtag.BrimTag.metainfo.xml"));
    ASSERT_FALSE(entry.empty());

    // The id names the menu entry, and the release is this version.
    EXPECT_NE(entry.find("<id>org.brimtag.BrimTag</id>"), std::string::npos);
    EXPECT_NE(entry.find(">org.brimtag.BrimTag.desktop</launchable>"), std::string::npos);
    EXPECT_TRUE(entry_exists(installed("share/applications/org.brimtag.BrimTag.desktop")));
    // The version comes from the program, so an entry without a release for a new version fails
    // here.
    EXPECT_NE(entry.find("<release version=\"" + program_version() + "\""), std::string::npos);

    // Every screenshot has a caption, and its picture is installed too, of the size the
    // entry gives (a PNG's width and height are the big-endian words at 16 and 20).
    const std::regex screenshot(R"re(<screenshot[^>]*>\s*<caption>([^<]+)</caption>\s*)re"
                                R"re(<image[^>]* width="(\d+)" height="(\d+)">)re"
                                R"re([^<]*/([^/<]+)</image>)re");
    // Counts the screenshots the pattern matches in full. Its groups are the caption, the width,
    // the height and the file name after the last slash.
    int pictures = 0;
    for (std::sregex_iterator at(entry.begin(), entry.end(), screenshot), end; at != end; ++at) {
        ++pictures;
        const std::string picture = installed("share/brimtag/screenshots/" + (*at)[4].str());
        const std::string png = read_file(picture);
        // The second word takes up bytes 20 to 23, so 24 bytes are the least that word_at may read
        // from.
        ASSERT_GE(png.size(), 24u) << picture;
        EXPECT_EQ(png.substr(0, 4), "\x89PNG") << picture;
        const auto word_at = [&png](std::size_t at) {
            unsigned long value = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                // Each byte moves the value up by 8 bits: 0, 0, 5, 0 gives 5 * 256 = 1280. The
                // cast keeps a byte above 127 from turning negative and filling the upper bits.
                value = value << 8 | static_cast<unsigned char>(png[at + k]);
            }
            return std::to_string(value);
        };
        EXPECT_EQ(word_at(16) + "x" + word_at(20), (*at)[2].str() + "x" + (*at)[3].str())
            << picture;
    }
    // Counted by the closing tags alone, apart from the pattern above, so a screenshot the pattern
    // cannot match shows up as a difference between the two numbers.
    int screenshots = 0;
    for (std::size_t at = entry.find("</screenshot>"); at != std::string::npos;
         at = entry.find("</screenshot>", at + 1)) {
        ++screenshots;
    }
    EXPECT_GE(pictures, 1);
    EXPECT_EQ(pictures, screenshots) << "a screenshot without a caption, size or picture";
}

// The replies of a shell's completion, one on a line, sorted: what Tab offers after the
// words, in the folder.
std::string sorted_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        // A pseudo-terminal ends its lines with CR LF, and the CR would make otherwise equal
        // replies differ.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
        start = end + 1;
    }
    // Sorted by byte value: "--help" comes before "-af", and "-t5" before "-tA" before "-ta".
    // Expected replies have to be written in this order. Repeated lines are kept, so a reply
    // offered twice fails the comparison.
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const std::string& line : lines) {
        sorted += line + "\n";
    }
    return sorted;
}

// bash: the completion function called as bash calls it, with bash-completion loaded or
// without it.
std::string bash_completions(const std::string& script, const std::string& folder,
                             const std::vector<std::string>& words, bool with_bash_completion) {
    // After the script text, "bash" becomes $0, and the folder, the script and yes or no become $1
    // to $3. The shift drops those three, so "$@" holds just the typed words. The COMP_ variables
    // are set by hand because no prompt is there to fill them in.
    std::vector<std::string> arguments{"--norc",
                                       "--noprofile",
                                       "-c",
                                       R"(cd "$1" || exit 1
           if [[ $3 == yes ]]; then source /usr/share/bash-completion/bash_completion || exit 1; fi
           source "$2" || exit 1
           shift 3
           COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
           _brimtag brimtag "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2> /dev/null
           ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}")",
                                       "bash",
                                       folder,
                                       script,
                                       with_bash_completion ? "yes" : "no"};
    // The words go in as separate arguments and need no quoting, unlike those for zsh and fish.
    arguments.insert(arguments.end(), words.begin(), words.end());
    return sorted_lines(run_process("/bin/bash", arguments).standard_output);
}

// zsh: an interactive zsh in a pseudo-terminal (tests/package/zsh_complete.zsh).
std::string zsh_completions(const std::string& completion_folder, const std::string& folder,
                            const std::vector<std::string>& words) {
    // The time limit ends an interactive zsh that waits for input, so that the test fails and does
    // not hang.
    std::string command = "cd " + quoted(folder) + " && timeout 60 zsh -f " +
                          quoted(BRIMTAG_SOURCE_FOLDER "/tests/package/zsh_complete.zsh") + " " +
                          quoted(completion_folder);
    for (const std::string& word : words) {
        command += " " + quoted(word);
    }
    return sorted_lines(run_process("/bin/sh", {"-c", command}).standard_output);
}

// fish: complete -C on the command line; the replies without their descriptions.
std::string fish_completions(const std::string& script, const std::string& folder,
                             const std::vector<std::string>& words) {
    // The words are joined with single blanks and not quoted, so a word that itself contains a
    // blank would reach fish as two.
    std::string typed;
    for (const std::string& word : words) {
        typed += (typed.empty() ? "" : " ") + word;
    }
    const std::string line = typed;
    // The single quotes keep $argv from the outer shell, so that fish expands it: [1] is the
    // script and [2] the line. fish puts a tab before a description, and cut keeps what stands in
    // front of it.
    const std::string command = "cd " + quoted(folder) +
                                " && fish --no-config -c 'source $argv[1]; complete -C $argv[2]'" +
                                " " + quoted(script) + " " + quoted(line) + " | cut -f 1";
    return sorted_lines(run_process("/bin/sh", {"-c", command}).standard_output);
}

// The words start with the command's name and end with the word being completed. The replies are
// in the form sorted_lines gives: in byte order, each with a line break, or empty for none.
struct completion_case {
    std::vector<std::string> words;
    std::string replies;
};

// A folder of two subfolders and a file beside them.
class completion_test : public package_files_test {
protected:
    void SetUp() override {
        // The install comes first, since the tests read the completion scripts from its prefix.
        package_files_test::SetUp();
        // All three names begin with "al", so that word matches each of them, and a completion
        // meant for folders alone shows itself by leaving out album.txt.
        write_file(folder_ / "alps/a.txt", "a");
        write_file(folder_ / "alto/b.txt", "b");
        write_file(folder_ / "album.txt", "c");
    }

    temp_folder folder_;
};

// These lists are written in the order of sorted_lines, and an option added to the program's
// completion has to be added here as well.
const std::string short_options = "-af\n-ar\n-f\n-p\n-t\n";
const std::string long_options = "--dry-run\n--help\n--no-sync\n--undo\n--verify\n--version\n";
const std::string type_codes = "-t0\n-t1\n-t2\n-t3\n-t4\n-t5\n-tA\n-tD\n-tN\n-ta\n-td\n-tn\n";

TEST_F(completion_test, bash_completes_options_types_folders_after_p_and_files_elsewhere) {
    if (!entry_exists("/usr/share/bash-completion/bash_completion")) {
        GTEST_SKIP() << "bash-completion is not installed";
    }
    const std::string script = installed("share/bash-completion/completions/brimtag");
    ASSERT_TRUE(entry_exists(script));
    // The replies repeat the typed prefix: "-pal" gives "-palps/" and "-Pal" gives "-Palps/".
    // After -p, -P or a path straight behind the dash only folders are offered. "-f" and "-afal"
    // offer nothing, and a word without a dash gets files and folders, here without a slash after
    // a folder.
    const completion_case cases[] = {
        {{"brimtag", "--d"}, "--dry-run\n"},
        {{"brimtag", "--"}, long_options},
        {{"brimtag", "-"}, short_options},
        {{"brimtag", "-a"}, "-af\n-ar\n"},
        {{"brimtag", "-t"}, type_codes},
        {{"brimtag", "-tD"}, "-tD\n"},
        {{"brimtag", "-f"}, ""},
        {{"brimtag", "-afal"}, ""},
        {{"brimtag", "-pal"}, "-palps/\n-palto/\n"},
        {{"brimtag", "-Pal"}, "-Palps/\n-Palto/\n"},
        {{"brimtag", "-./al"}, "-./alps/\n-./alto/\n"},
        {{"brimtag", "-f3", "al"}, "album.txt\nalps\nalto\n"},
        {{"brimtag", "--no-sync", "-palps", "al"}, "album.txt\nalps\nalto\n"},
        {{"brimtag", "-f3", "alps/"}, "alps/a.txt\n"},
    };
    for (const completion_case& one : cases) {
        EXPECT_EQ(bash_completions(script, folder_.str(), one.words, true), one.replies)
            << one.words.back();
    }

    // Every long option of the usage text is offered.
    const std::string offered = bash_completions(script, folder_.str(), {"brimtag", "--"}, true);
    for (const std::string& option : options_of_usage_text(usage_text())) {
        // Short options are passed over, because bash offers only long ones after "--".
        if (option.rfind("--", 0) == 0) {
            // The line break makes this a match up to the end of a reply, so an option that merely
            // begins a longer one does not count as offered.
            EXPECT_NE(offered.find(option + "\n"), std::string::npos) << option;
        }
    }
}

TEST_F(completion_test, bash_completes_without_bash_completion_loaded) {
    const std::string script = installed("share/bash-completion/completions/brimtag");
    // Sourcing it defines the completion and fails in nothing.
    const process_result sourced = run_process(
        "/bin/bash", {"--norc", "--noprofile", "-c",
                      "set -e; source \"$1\"; complete -p brimtag; echo sourced", "bash", script});
    EXPECT_EQ(sourced.exit_status, 0);
    // The output of "complete -p" shows which function is registered for the command, and
    // "sourced" shows that "set -e" stopped at no earlier step.
    EXPECT_EQ(sourced.standard_output, "complete -F _brimtag brimtag\nsourced\n");

    // Repeats one case of each kind with bash-completion left out, and the replies have to be the
    // same as with it.
    const completion_case cases[] = {
        {{"brimtag", "-"}, short_options},
        {{"brimtag", "-t"}, type_codes},
        {{"brimtag", "-pal"}, "-palps/\n-palto/\n"},
        {{"brimtag", "-f3", "al"}, "album.txt\nalps\nalto\n"},
    };
    for (const completion_case& one : cases) {
        EXPECT_EQ(bash_completions(script, folder_.str(), one.words, false), one.replies)
            << one.words.back();
    }
}

TEST_F(completion_test, zsh_completes_options_types_folders_after_p_and_files_elsewhere) {
    if (!tool_installed("zsh")) {
        GTEST_SKIP() << "zsh is not installed";
    }
    const std::string completions = installed("share/zsh/vendor-completions");
    ASSERT_TRUE(entry_exists(completions + "/_brimtag"));
    // A single "-" brings the long options as well here, while bash answers it with the short ones
    // alone. Folders come without a slash, after -p too.
    const completion_case cases[] = {
        {{"brimtag", "--d"}, "--dry-run\n"},
        {{"brimtag", "-"}, long_options + short_options},
        {{"brimtag", "-a"}, "-af\n-ar\n"},
        {{"brimtag", "-t"}, type_codes},
        {{"brimtag", "-pal"}, "-palps\n-palto\n"},
        {{"brimtag", "-f3", "al"}, "album.txt\nalps\nalto\n"},
    };
    for (const completion_case& one : cases) {
        EXPECT_EQ(zsh_completions(completions, folder_.str(), one.words), one.replies)
            << one.words.back();
    }
}

TEST_F(completion_test, fish_completes_options_types_folders_after_p_and_files_elsewhere) {
    if (!tool_installed("fish")) {
        GTEST_SKIP() << "fish is not installed";
    }
    const std::string script = installed("share/fish/vendor_completions.d/brimtag.fish");
    ASSERT_TRUE(entry_exists(script));
    // As in zsh, a single "-" brings long and short options together, but each folder ends in a
    // slash, both after -p and as a plain word.
    const completion_case cases[] = {
        {{"brimtag", "--d"}, "--dry-run\n"},
        {{"brimtag", "-"}, long_options + short_options},
        {{"brimtag", "-a"}, "-af\n-ar\n"},
        {{"brimtag", "-t"}, type_codes},
        {{"brimtag", "-pal"}, "-palps/\n-palto/\n"},
        {{"brimtag", "-f3", "al"}, "album.txt\nalps/\nalto/\n"},
    };
    for (const completion_case& one : cases) {
        EXPECT_EQ(fish_completions(script, folder_.str(), one.words), one.replies)
            << one.words.back();
    }
}

} // namespace
} // namespace brimtag::testing
