// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_data.h"
#include "engine/error_lines.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/engine_fixture_mount.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// Copies real files between temporary folders and checks the chosen name, the content, mode and
// times of the copy, the error lines and what remains in the target folder. The tests set the
// engine's global options, make a source, call Copy_OneFile and compare the listing. Yield hooks,
// name watches and progress watches let a test act in the middle of a copy, for instance to change
// an option or to create the chosen name first. These callbacks work on namespace variables or
// statics, which a test has to set before it copies. The last tests compare preview_target_name
// with the copy it foretells.
extern char** environ;

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

using CopyOneFile = EngineTest;

// Deletes the folder with its content and makes it anew, so that names taken for one row do not
// count in the next.
void clear_folder(const std::string& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

// The n-th inserted text of an odometer over the symbols, n from 0.
std::string odometer_text(int n, int figure, const std::string& symbols) {
    std::string text(static_cast<std::size_t>(figure), symbols[0]);
    const int count = static_cast<int>(symbols.size());
    // Works from the right by repeated division. For n = 78, three positions and 26 capitals: 78 %
    // 26 is 0, A; 78 / 26 leaves 3, D; 3 / 26 leaves 0, A; together ADA.
    for (int position = figure - 1; position >= 0; --position, n /= count) {
        text[static_cast<std::size_t>(position)] = symbols[static_cast<std::size_t>(n % count)];
    }
    return text;
}

// The order of the symbols is written out here, so the expected texts do not depend on the
// engine's own table.
const std::string digit_symbols = "0123456789";
const std::string capital_symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

TEST_F(CopyOneFile, NamesTheCopiesFromTheSourceAndTheOptions) {
    struct row {
        const char* source;
        int figure;
        int type;
        bool use_front;
        const char* front;
        bool use_rear;
        const char* rear;
        const char* date_time;
        const char* first;
        // The second copy runs with the first still in place, so it needs the next counter text.
        const char* second; // "" when the second copy of the same file fails
    };
    // The types are 0 for digits, 1 for capitals, 2 for small letters and 3 for date-time; 9 is
    // none of them and behaves like digits. Figures of 0 and -7 count as one position. The source
    // ..x splits at its second dot into "." and "x", which gives .0.x.
    const std::vector<row> rows{
        {"report.txt", 3, 0, true, "_", false, "R", "", "report_000.txt", "report_001.txt"},
        {"README", 1, 0, false, "", false, "", "", "README0", "README1"},
        {"archive.tar.gz", 1, 2, false, "", false, "", "", "archive.tara.gz", "archive.tarb.gz"},
        {".profile", 2, 0, false, "", false, "", "", "00.profile", "01.profile"},
        {"x.txt", 0, 0, false, "", false, "", "", "x0.txt", "x1.txt"},
        {"x.txt", -7, 0, false, "", false, "", "", "x0.txt", "x1.txt"},
        {"x.txt", 2, 1, false, "", true, "-r", "", "xAA-r.txt", "xAB-r.txt"},
        {"x.txt", 1, 9, false, "", false, "", "", "x0.txt", "x1.txt"},
        {"..x", 1, 0, false, "", false, "", "", ".0.x", ".1.x"},
        {"report.txt", 3, 3, false, "", false, "", "03/01/15 12:34:56",
         "report03_01_15 12_34_56.txt", ""},
        {"report.txt", 3, 3, true, "_F", true, "_R", "", "report_F_R.txt", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.first);
        clear_folder(to());
        // The source holds the expected name as its content, so reading the target back shows that
        // the right file landed there.
        const std::string path = make_source(r.source, r.first);
        va_num_AddText_Figure = r.figure;
        va_num_AddText_Type = static_cast<add_text_type>(r.type);
        va_bln_Use_Front = r.use_front;
        va_str_AddText_Front = r.front;
        va_bln_Use_Rear = r.use_rear;
        va_str_AddText_Rear = r.rear;
        va_str_DateTimeStrings = r.date_time;
        EXPECT_TRUE(Copy_OneFile(path));
        EXPECT_EQ(read_file(target(r.first)), r.first);
        // A date-time name does not change between calls, so the second copy finds it taken and
        // fails.
        EXPECT_EQ(Copy_OneFile(path), *r.second != '\0');
        // The listing is sorted by name, so the two names are joined in sorted order before they
        // are compared.
        const std::string expected =
            *r.second == '\0'
                ? std::string(r.first)
                : (std::string(r.first) < r.second ? std::string(r.first) + " " + r.second
                                                   : std::string(r.second) + " " + r.first);
        EXPECT_EQ(folder_listing(to()), expected);
        EXPECT_TRUE(error_lines().empty());
    }
}

TEST_F(CopyOneFile, TriesFigureTimesCountPlusOneNamesAtMost) {
    struct row {
        int figure;
        int type;
        // A reference member, which is fine here because it is bound to the namespace constants
        // that outlive the rows.
        const std::string& symbols;
        int taken;            // names taken beforehand, in odometer order
        const char* expected; // the copy's inserted text, "" when it is not copied
    };
    // The limit is figure * count + 1 names. Two digits allow 2 * 10 + 1 = 21, so 20 taken names
    // still leave "20" and 21 leave none. Three capitals allow 3 * 26 + 1 = 79, so with 78 taken
    // the copy gets ADA. With one position the symbols run out first: ten digits, ten names.
    const std::vector<row> rows{
        {1, 0, digit_symbols, 9, "9"},   {1, 0, digit_symbols, 10, ""},
        {1, 1, capital_symbols, 26, ""}, {2, 0, digit_symbols, 20, "20"},
        {2, 0, digit_symbols, 21, ""},   {3, 1, capital_symbols, 78, "ADA"},
        {3, 1, capital_symbols, 79, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.figure) + " " + std::to_string(r.taken));
        clear_folder(to());
        for (int n = 0; n < r.taken; ++n) {
            write_file(target("f" + odometer_text(n, r.figure, r.symbols) + ".txt"), "taken");
        }
        const std::string before = folder_listing(to());
        va_num_AddText_Figure = r.figure;
        va_num_AddText_Type = static_cast<add_text_type>(r.type);
        EXPECT_EQ(Copy_OneFile(make_source("f.txt", "new")), *r.expected != '\0');
        if (*r.expected != '\0') {
            EXPECT_EQ(read_file(target(std::string("f") + r.expected + ".txt")), "new");
        } else {
            // Later names are free, but the search stops at its limit.
            EXPECT_EQ(folder_listing(to()), before);
        }
        // Whether the copy was made or not, the files that held the names must keep their content.
        for (int n = 0; n < r.taken; ++n) {
            EXPECT_EQ(read_file(target("f" + odometer_text(n, r.figure, r.symbols) + ".txt")),
                      "taken");
        }
        EXPECT_TRUE(error_lines().empty());
    }
}

// Makes something of the given kind at the path, so the name is taken.
void make_entry(const std::string& kind, const std::string& path, const std::string& outside) {
    // A kind that matches no branch makes nothing; the test would then find .0.x free and fail.
    if (kind == "file") {
        write_file(path, "taken");
    } else if (kind == "read-only file") {
        write_file(path, "taken");
        ::chmod(path.c_str(), 0444);
    } else if (kind == "folder") {
        fs::create_directory(path);
    } else if (kind == "dangling symlink") {
        // Nothing exists at the path the link points to. A test that follows links would call the
        // name free, and creating a file through it would write outside the target folder.
        fs::create_symlink(outside, path);
    } else if (kind == "symlink to a folder") {
        fs::create_symlink(fs::temp_directory_path(), path);
    } else if (kind == "fifo") {
        ::mkfifo(path.c_str(), 0600);
    }
}

TEST_F(CopyOneFile, AnythingOfTheNameMakesItTaken) {
    const std::string outside = work_ / "outside.txt";
    for (const std::string kind :
         {"file", "read-only file", "folder", "dangling symlink", "symlink to a folder", "fifo"}) {
        SCOPED_TRACE(kind);
        clear_folder(to());
        make_entry(kind, target(".0.x"), outside);
        // One digit makes .0.x the first name tried, which is the one taken above.
        va_num_AddText_Figure = 1;
        // "..x" gives hidden names: .0.x, .1.x, ...
        EXPECT_TRUE(Copy_OneFile(make_source("..x", "new")));
        EXPECT_EQ(read_file(target(".1.x")), "new");
        EXPECT_FALSE(entry_exists(outside)) << "written through the symlink";
        EXPECT_EQ(folder_listing(to()), ".0.x .1.x");
    }
}

TEST_F(CopyOneFile, ADateTimeNameIsTriedOnce) {
    va_num_AddText_Type = add_text_type::date_time;
    va_str_DateTimeStrings = "150301";
    write_file(target("r150301.txt"), "taken");
    // There is no counter to move on, so one taken name ends the search. Finding no free name adds
    // no line here; only a run over a list writes one for it.
    EXPECT_FALSE(Copy_OneFile(make_source("r.txt")));
    EXPECT_EQ(folder_listing(to()), "r150301.txt");
    EXPECT_EQ(read_file(target("r150301.txt")), "taken");
    EXPECT_TRUE(error_lines().empty());
}

// Binding a Unix socket creates an entry at its path, and the entry stays after the descriptor is
// closed, which is all the test needs.
void make_socket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and at most one byte less than the array holds is copied, so the
    // path always ends in a zero byte.
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
}

// Each row breaks one condition that is checked before a name is searched. Such a refusal returns
// false, writes no error line and leaves the target folder empty.
TEST_F(CopyOneFile, UnmetChecksFailWithoutALine) {
    struct row {
        const char* what;
        std::string source;
        std::string path_from;
        std::string path_to;
    };
    const std::string file = make_source("x.txt");
    ::mkfifo(source("fifo").c_str(), 0600);
    make_socket(source("socket"));
    const std::vector<row> rows{
        {"empty source", "", "", to()},
        {"empty target folder", file, "", ""},
        {"missing source", source("none.txt"), "", to()},
        {"source is a folder", from(), "", to()},
        {"source is a fifo", source("fifo"), "", to()},
        {"source is a socket", source("socket"), "", to()},
        {"source is a device", "/dev/null", "", to()},
        {"missing source folder", file, work_ / "gone", to()},
        {"missing target folder", file, "", work_ / "gone"},
        {"target folder is a file", file, "", file},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        va_str_Path_From = r.path_from;
        va_str_Path_To = r.path_to;
        EXPECT_FALSE(Copy_OneFile(r.source));
        EXPECT_EQ(folder_listing(to()), "");
        EXPECT_TRUE(error_lines().empty());
    }
    va_str_Path_From = from();
    va_str_Path_To = to();
    // With both folders set properly the same file is copied, so the rows above failed because of
    // what they set and not because of the file.
    EXPECT_TRUE(Copy_OneFile(file));
}

// Nothing is in the work folder but the two folders, and the target holds only `listing`.
void expect_nothing_written(const temp_folder& work, const std::string& listing) {
    // The work folder is checked as well as the target, because a name with ../ in it would put
    // its file there.
    EXPECT_EQ(folder_listing(work.str()), "from to");
    EXPECT_EQ(folder_listing(work / "to"), listing);
}

// Here the checks on source and folders pass and the composed name is what fails, so unlike an
// unmet check each row leaves the FileCopy line.
TEST_F(CopyOneFile, NamesThatAreNoPlainNameFailWithTheFileCopyLine) {
    struct row {
        const char* what;
        bool use_front;
        std::string front;
        bool use_rear;
        std::string rear;
        int figure;
    };
    // The text with the NUL is built with its length of 7. Without the length it would end after
    // the a, and the slashes behind the zero byte would never be tested.
    const std::vector<row> rows{
        {"slash in the front text", true, "/", false, "", 1},
        {"climbing rear text", false, "", true, "/../../escaped", 1},
        {"name too long", true, std::string(300, 'a'), false, "", 1},
        {"NUL in the front text", true, std::string("a\0/../b", 7), false, "", 1},
        {"a figure no name can hold", false, "", false, "", 2147483647},
    };
    fs::create_directory(target("x")); // "x" + "/" + "0.txt" would be a real path
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row expects exactly one line, so the line of the row before has to go first.
        va_var_ErrorList.reset_to_one_empty();
        va_bln_Use_Front = r.use_front;
        va_str_AddText_Front = r.front;
        va_bln_Use_Rear = r.use_rear;
        va_str_AddText_Rear = r.rear;
        va_num_AddText_Figure = r.figure;
        EXPECT_FALSE(Copy_OneFile(make_source("x.txt")));
        EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
        expect_nothing_written(work_, "x");
        EXPECT_EQ(folder_listing(target("x")), "");
    }
}

TEST_F(CopyOneFile, AHugeFigureDoesNotStopADateTimeName) {
    // The same figure makes a digit name fail in the test above. A date-time name does not use the
    // counter, so it must not be refused for it.
    va_num_AddText_Figure = 2147483647;
    va_num_AddText_Type = add_text_type::date_time;
    va_str_DateTimeStrings = "now";
    EXPECT_TRUE(Copy_OneFile(make_source("x.txt")));
    EXPECT_EQ(folder_listing(to()), "xnow.txt");
}

TEST_F(CopyOneFile, AnUnreadableSourceLeavesNothingBehind) {
    // Reading a process's memory from address 0 fails with EIO: a regular file that
    // cannot be read, for root too.
    EXPECT_FALSE(Copy_OneFile("/proc/self/mem"));
    EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
    EXPECT_EQ(folder_listing(to()), "");
    // Root can read a file whatever its mode, so this half only means something for an ordinary
    // user.
    if (!running_as_root()) {
        va_var_ErrorList.reset_to_one_empty();
        const std::string locked = make_source("locked.txt");
        ::chmod(locked.c_str(), 0);
        EXPECT_FALSE(Copy_OneFile(locked));
        EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
        EXPECT_EQ(folder_listing(to()), "");
    }
}

TEST_F(CopyOneFile, AReadOnlyTargetFailsWithTheFileCopyLine) {
    const std::string path = make_source("x.txt");
    // Declared outside the branch so that the mount lasts until the end of the test and the folder
    // is still read-only during the copy.
    std::unique_ptr<tmpfs_mount> read_only;
    if (running_as_root()) {
        // Root writes into any folder whatever its mode; a read-only mount stops it.
        read_only = std::make_unique<tmpfs_mount>(to(), MS_RDONLY, "size=64k");
        if (!read_only->mounted()) {
            GTEST_SKIP() << "running as root but cannot mount a tmpfs";
        }
    } else {
        ::chmod(to().c_str(), 0555);
    }
    EXPECT_FALSE(Copy_OneFile(path));
    EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
    EXPECT_EQ(folder_listing(to()), "");
}

// The source of 1 MiB cannot fit into the 256 KiB file system, so the copy fails in the middle of
// writing and must clear away what it wrote.
TEST_F(CopyOneFile, AFullFileSystemLeavesNothingAndSmallFilesStillFit) {
    if (!running_as_root()) {
        GTEST_SKIP() << "mounting a tiny tmpfs needs root";
    }
    tmpfs_mount tiny(to(), 0, "size=256k");
    if (!tiny.mounted()) {
        GTEST_SKIP() << "running as root but cannot mount a tmpfs";
    }
    EXPECT_FALSE(Copy_OneFile(make_source("big.bin", std::string(1 << 20, 'b'))));
    EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
    EXPECT_EQ(folder_listing(to()), "");
    // This also shows that the failed copy gave its space back: a partial file still held
    // somewhere would leave no room.
    EXPECT_TRUE(Copy_OneFile(make_source("small.txt", "fits")));
    EXPECT_EQ(read_file(target("small0.txt")), "fits");
}

TEST_F(CopyOneFile, AnEmptiedTargetFolderNeverMeansTheRoot) {
    // A handler that clears the target folder in the middle of a search: the composed
    // path would start at "/".
    static bool cleared = false;
    // A static is initialised only once per process, so it is set again here in case the test is
    // repeated.
    cleared = false;
    set_yield_hook([] {
        // The flag is tested first, so the hook does not look for the name in the root once the
        // path is empty.
        if (!cleared && entry_exists(va_str_Path_To + "/x-brimtag-engine-test0.txt")) {
            va_str_Path_To.clear();
            cleared = true;
        }
    });
    write_file(target("x-brimtag-engine-test0.txt"), "taken");
    EXPECT_FALSE(Copy_OneFile(make_source("x-brimtag-engine-test.txt")));
    EXPECT_TRUE(cleared);
    EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
    // Both the first and the second counter name are checked, since the search could have gone on
    // to the next one.
    EXPECT_FALSE(entry_exists("/x-brimtag-engine-test0.txt"));
    EXPECT_FALSE(entry_exists("/x-brimtag-engine-test1.txt"));
}

TEST_F(CopyOneFile, KeepsPermissionBitsAndTimes) {
    // This mask takes the write bits from group and others when a file is created. A copy of a
    // 0666 source would end as 0644 if its mode were only given at creation.
    const mode_t old_mask = ::umask(022);
    for (const mode_t mode : {0640, 0444, 0755, 0600, 0666, 0}) {
        SCOPED_TRACE(mode);
        clear_folder(to());
        // An ordinary user cannot open a 0444 file for writing, so the source of the row before is
        // removed instead of overwritten.
        fs::remove(source("m.txt"));
        const std::string path = make_source("m.txt", "content");
        ::chmod(path.c_str(), mode);
        // utimensat takes the access time first and the modification time second. They differ only
        // in their nanoseconds, so a copy that swapped them or dropped the fraction would be
        // noticed.
        const std::array<timespec, 2> times{timespec{981173106, 123456789},
                                            timespec{981173106, 987654321}};
        ::utimensat(AT_FDCWD, path.c_str(), times.data(), 0);
        // Only one case may fail: a source of mode 0 read by a user other than root.
        ASSERT_TRUE(Copy_OneFile(path) || (mode == 0 && !running_as_root()));
        if (mode == 0 && !running_as_root()) {
            continue; // unreadable for its owner
        }
        struct stat copy {};
        ASSERT_EQ(::stat(target("m0.txt").c_str(), &copy), 0);
        // The mask drops the file type but keeps the set-id and sticky bits, so a copy that gained
        // one of those fails too.
        EXPECT_EQ(copy.st_mode & 07777, mode);
        EXPECT_EQ(copy.st_mtim.tv_sec, 981173106);
        EXPECT_EQ(copy.st_mtim.tv_nsec, 987654321);
        EXPECT_TRUE(S_ISREG(copy.st_mode));
    }
    ::umask(old_mask);
}

// The widest permission bits seen on a file open for writing in the target folder.
mode_t widest_open_mode = 0;
int open_copies_seen = 0;
std::string watched_folder;

// Called at each progress report while the copy is being written. It goes through this process's
// own open descriptors, because a file without a name appears in no folder listing.
void watch_open_copies(const copy_progress&) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        const std::string link = fs::read_symlink(entry.path(), error).string();
        // The slash after the folder keeps out a neighbouring folder whose name merely begins the
        // same way.
        if (!error && link.rfind(watched_folder + "/", 0) == 0) {
            struct stat info {};
            // The stat goes through the descriptor's entry to the open file itself, which works
            // even when the file has no name.
            if (::stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
                // The bits are added up over all reports, so one moment with a wider mode is
                // enough to be seen at the end.
                widest_open_mode |= info.st_mode & 07777;
                ++open_copies_seen;
            }
        }
    }
}

TEST_F(CopyOneFile, PermissionsAreNeverWiderThanTheSourcesDuringTheCopy) {
    const std::string path = make_source("big.bin", std::string((9 << 20) + 5, 'p'));
    ::chmod(path.c_str(), 0644);
    widest_open_mode = 0;
    open_copies_seen = 0;
    watched_folder = to();
    const progress_watch watch(&watch_open_copies);
    EXPECT_TRUE(Copy_OneFile(path));
    // If no open copy was ever seen, the mask below would be 0 and the permission check would
    // prove nothing.
    EXPECT_GT(open_copies_seen, 0);
    // The unnamed file being written can be opened only through this process's own
    // descriptors, so it may bear the source's bits; it must never bear more.
    EXPECT_EQ(widest_open_mode & ~mode_t{0644}, 0u) << "the copy allowed more than its source";
    EXPECT_EQ(folder_listing(to()), "big0.bin");
}

std::vector<copy_progress> reports;
int yields = 0;

TEST_F(CopyOneFile, LargeFilesGoInChunksWithYieldsAndReports) {
    std::string content;
    // The running numbers make the content differ from place to place, so a chunk that is missing,
    // repeated or out of order changes the result, which a single repeated character could hide.
    for (int i = 0; content.size() < (std::size_t{20} << 20) + 123; ++i) {
        content += std::to_string(i) + ",";
    }
    const std::string path = make_source("large.bin", content);
    reports.clear();
    yields = 0;
    const progress_watch watch([](const copy_progress& report) { reports.push_back(report); });
    set_yield_hook([] { ++yields; });
    ASSERT_TRUE(Copy_OneFile(path));
    // Compared inside EXPECT_TRUE so that a failure does not print two texts of 20 MiB.
    EXPECT_TRUE(read_file(target("large0.bin")) == content);
    ASSERT_GE(reports.size(), 4u);
    // Progress may stand still between two reports but never go back, and the total stays the same
    // throughout.
    for (std::size_t i = 1; i < reports.size(); ++i) {
        EXPECT_GE(reports[i].bytes_done, reports[i - 1].bytes_done);
        EXPECT_EQ(reports[i].bytes_total, content.size());
    }
    EXPECT_EQ(reports.back().bytes_done, content.size());
    // The path helpers, the symbol table, one counter position, each full chunk's end.
    EXPECT_EQ(yields,
              helper_yields(path) + 10 + 1 + static_cast<int>(content.size() / copy_chunk_size));
}

TEST_F(CopyOneFile, CopiesEmptyAndSymlinkedSources) {
    const std::string empty = make_source("empty.txt", "");
    EXPECT_TRUE(Copy_OneFile(empty));
    EXPECT_TRUE(entry_exists(target("empty0.txt")));
    EXPECT_EQ(fs::file_size(target("empty0.txt")), 0u);

    // A file that shows no size but has content.
    EXPECT_TRUE(Copy_OneFile("/proc/version"));
    EXPECT_EQ(read_file(target("version0")), read_file("/proc/version"));
    // Without this the comparison above would also pass if both reads had given nothing.
    EXPECT_FALSE(read_file(target("version0")).empty());

    const std::string real = make_source("real.txt", "through the link");
    // The name comes from the link and the content from the file behind it; the copy is a regular
    // file and not another link.
    fs::create_symlink(real, source("link.txt"));
    EXPECT_TRUE(Copy_OneFile(source("link.txt")));
    EXPECT_FALSE(fs::is_symlink(target("link0.txt")));
    EXPECT_EQ(read_file(target("link0.txt")), "through the link");
}

TEST_F(CopyOneFile, TargetFolderWithATrailingSlashOrThroughASymlink) {
    va_str_Path_To = to() + "/";
    EXPECT_TRUE(Copy_OneFile(make_source("a.txt")));
    EXPECT_EQ(folder_listing(to()), "a0.txt");

    fs::create_symlink(to(), work_ / "to-link");
    va_str_Path_To = work_ / "to-link";
    EXPECT_TRUE(Copy_OneFile(make_source("a.txt")));
    // The link leads to the same folder, where a0.txt is already taken, so the second copy gets
    // the next name.
    EXPECT_EQ(folder_listing(to()), "a0.txt a1.txt");
}

TEST_F(CopyOneFile, YieldsWhereTheSearchLetsWindowEventsRun) {
    struct row {
        int figure;
        int type;
        int taken; // names taken beforehand
        int expected;
    };
    // Symbol table (10 or 26), each counter position of each attempt, each carry step,
    // and the end of each attempt that found its name taken.
    const std::vector<row> rows{
        {3, 0, 0, 10 + 3}, {3, 0, 1, 10 + 3 + 3 + 1 + 3}, {1, 1, 0, 26 + 1}, {2, 3, 0, 10}};
    // The second row adds up to 20: 10 for the table, 3 for the text 000, 3 for moving on to 001,
    // 1 for the end of the attempt that failed and 3 for the text 001. The date-time row has the
    // table's 10 only, as no counter position is read.
    for (const row& r : rows) {
        SCOPED_TRACE(r.expected);
        clear_folder(to());
        va_num_AddText_Figure = r.figure;
        va_num_AddText_Type = static_cast<add_text_type>(r.type);
        if (r.taken > 0) {
            write_file(target("y000.txt"), "taken");
        }
        const std::string path = make_source("y.txt");
        // Measured before the count is cleared and the hook is set, so the yields of the
        // measurement itself are not counted.
        const int helpers = helper_yields(path);
        yields = 0;
        set_yield_hook([] { ++yields; });
        EXPECT_TRUE(Copy_OneFile(path));
        set_yield_hook(nullptr);
        EXPECT_EQ(yields, helpers + r.expected);
    }
}

TEST_F(CopyOneFile, ReadsTheOptionsAfreshAtEveryAttempt) {
    // A handler running during the search switches the front text on: the attempt after
    // it composes with the new text.
    write_file(target("r0.txt"), "taken");
    const std::string path = make_source("r.txt", "new");
    // The first yield after the symbol table, while the first attempt runs.
    static int first_attempt_yield = 0;
    first_attempt_yield = helper_yields(path) + 10 + 1;
    yields = 0;
    set_yield_hook([] {
        if (++yields == first_attempt_yield) {
            va_bln_Use_Front = true;
            va_str_AddText_Front = "_x";
        }
    });
    EXPECT_TRUE(Copy_OneFile(path));
    // The first attempt still used the old options, or it would have taken the free r_x0.txt. The
    // second one reads the new text but goes on with counter 1 instead of starting over.
    EXPECT_EQ(folder_listing(to()), "r0.txt r_x1.txt");
}

TEST_F(CopyOneFile, ReadsTheTargetFolderAfreshAtEveryAttempt) {
    // Static, because the hook is a lambda without captures and can reach only statics and
    // globals.
    static std::string other;
    other = work_ / "other";
    fs::create_directory(other);
    write_file(target("r0.txt"), "taken");
    const std::string path = make_source("r.txt", "new");
    static int first_attempt_yield = 0;
    first_attempt_yield = helper_yields(path) + 10 + 1;
    yields = 0;
    set_yield_hook([] {
        if (++yields == first_attempt_yield) {
            va_str_Path_To = other;
        }
    });
    EXPECT_TRUE(Copy_OneFile(path));
    EXPECT_EQ(folder_listing(to()), "r0.txt");
    // In the new folder r0.txt is free too, yet the copy becomes r1.txt: changing the folder does
    // not set the counter back.
    EXPECT_EQ(folder_listing(other), "r1.txt");
}

// The race: the chosen name appears between the entry test and the moment the copy takes
// it. The copy never replaces what appeared and goes on with the next name.
int racer_writes = 0;
// When false, only the first name offered is raced and the next one is left to the copy; when
// true, each name is created before the copy can take it.
bool race_every_name = false;

// Runs as a name watch, so it gets the folder and the name the copy has settled on and can create
// that file first.
void racer_creates_the_name(const std::string& folder, const std::string& name) {
    if (racer_writes == 0 || race_every_name) {
        write_file(folder + "/" + name, "racer " + name);
        ++racer_writes;
    }
}

TEST_F(CopyOneFile, ANameTakenAtTheLastMomentIsNeverReplaced) {
    racer_writes = 0;
    race_every_name = false;
    const name_watch watch(&racer_creates_the_name);
    EXPECT_TRUE(Copy_OneFile(make_source("r.txt", "mine")));
    EXPECT_EQ(racer_writes, 1);
    EXPECT_EQ(read_file(target("r0.txt")), "racer r0.txt");
    EXPECT_EQ(read_file(target("r1.txt")), "mine");
    EXPECT_EQ(folder_listing(to()), "r0.txt r1.txt");
    EXPECT_TRUE(error_lines().empty());
}

TEST_F(CopyOneFile, RacedNamesCountTowardsTheLimit) {
    racer_writes = 0;
    race_every_name = true;
    const name_watch watch(&racer_creates_the_name);
    va_num_AddText_Figure = 1;
    EXPECT_FALSE(Copy_OneFile(make_source("r.txt", "mine")));
    // One digit offers ten names and each is lost to the racer once. The search then ends instead
    // of trying any of them again.
    EXPECT_EQ(racer_writes, 10);
    EXPECT_EQ(folder_listing(to()), "r0.txt r1.txt r2.txt r3.txt r4.txt r5.txt r6.txt r7.txt "
                                    "r8.txt r9.txt");
    EXPECT_TRUE(error_lines().empty());
}

TEST_F(CopyOneFile, ARacedDateTimeNameIsNotCopied) {
    racer_writes = 0;
    race_every_name = false;
    const name_watch watch(&racer_creates_the_name);
    va_num_AddText_Type = add_text_type::date_time;
    va_str_DateTimeStrings = "T";
    // The date-time kind has no next name to go on with, so losing the race means failing, and the
    // racer's file stays as it is.
    EXPECT_FALSE(Copy_OneFile(make_source("r.txt", "mine")));
    EXPECT_EQ(folder_listing(to()), "rT.txt");
    EXPECT_EQ(read_file(target("rT.txt")), "racer rT.txt");
}

void other_process_creates_the_name(const std::string& folder, const std::string& name) {
    // The increment comes after the comparison: the first call sees 0 and creates the file, later
    // calls return at once.
    if (racer_writes++ > 0) {
        return;
    }
    const std::string path = folder + "/" + name;
    // The word sh fills $0 and the path becomes $1, so the shell receives it as an argument and
    // never reads it as part of the command.
    const char* argv[] = {"/bin/sh", "-c", "printf other > \"$1\"", "sh", path.c_str(), nullptr};
    pid_t child = 0;
    // The child is waited for inside the callback, so the file is complete before the copy goes on
    // and tries to take the name.
    if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) ==
        0) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}

TEST_F(CopyOneFile, ANameCreatedByAnotherProcessIsNeverReplaced) {
    racer_writes = 0;
    const name_watch watch(&other_process_creates_the_name);
    EXPECT_TRUE(Copy_OneFile(make_source("r.txt", "mine")));
    EXPECT_EQ(read_file(target("r0.txt")), "other");
    EXPECT_EQ(read_file(target("r1.txt")), "mine");
    EXPECT_EQ(folder_listing(to()), "r0.txt r1.txt");
}

TEST_F(CopyOneFile, AFifoSwappedInAfterTheFileTestIsRefusedWithoutHanging) {
    static std::string swapped;
    swapped = make_source("s.txt");
    set_yield_hook([] {
        // The first yield swaps the file for a fifo, and the test for a fifo keeps later yields
        // from doing it again.
        if (!fs::is_fifo(swapped)) {
            fs::remove(swapped);
            ::mkfifo(swapped.c_str(), 0600);
        }
    });
    // An ordinary open of a fifo for reading waits until a writer comes, and here none ever does.
    // The copy must refuse it and return, or this test would never end.
    EXPECT_FALSE(Copy_OneFile(swapped));
    EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
    EXPECT_EQ(folder_listing(to()), "");
}

using PreviewTargetName = EngineTest;

TEST_F(PreviewTargetName, ShowsTheNameACopyWouldTakeAndCreatesNothing) {
    const std::string path = make_source("p.txt");
    write_file(target("p00.txt"), "taken");
    // Two positions make p00.txt the first name tried, which is taken, so p01.txt is the one
    // expected.
    va_num_AddText_Figure = 2;
    yields = 0;
    set_yield_hook([] { ++yields; });
    EXPECT_EQ(preview_target_name(path), "p01.txt");
    EXPECT_EQ(folder_listing(to()), "p00.txt");
    EXPECT_EQ(yields, 0) << "the preview runs no other handler";
    set_yield_hook(nullptr);
    // The copy takes the very name the preview showed, and the preview after it moves on to
    // p02.txt.
    EXPECT_TRUE(Copy_OneFile(path));
    EXPECT_EQ(folder_listing(to()), "p00.txt p01.txt");
    EXPECT_EQ(preview_target_name(path), "p02.txt");
}

TEST_F(PreviewTargetName, NothingWhenTheCopyWouldFail) {
    const std::string path = make_source("p.txt");
    va_num_AddText_Figure = 1;
    // Takes all ten names that one digit allows, so that the first preview below finds none.
    for (int n = 0; n < 10; ++n) {
        write_file(target("p" + std::to_string(n) + ".txt"), "taken");
    }
    EXPECT_EQ(preview_target_name(path), std::nullopt);
    EXPECT_EQ(preview_target_name(source("none.txt")), std::nullopt);
    va_bln_Use_Front = true;
    va_str_AddText_Front = "/";
    EXPECT_EQ(preview_target_name(path), std::nullopt);
    // A copy with a slash in its front text would leave the FileCopy line; the preview gives no
    // name and writes nothing.
    EXPECT_TRUE(error_lines().empty());
}

} // namespace
} // namespace brimtag::testing
