// SPDX-License-Identifier: GPL-3.0-or-later
// -t4 and -t5 through the real program: each file's own modification time, or when the
// photo was taken, in the date format; the dry run says which files carry no capture
// date, and the run makes the names the dry run showed.

#include "tests/e2e/batch_fixture.h"
#include "tests/support/photo_files.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace brimtag {
namespace {

using testing::exif_dates;
using testing::folder_listing;
using testing::photo_kind;
using texts = std::vector<std::string>;

// The zone the run's local times are in: nine hours ahead of UTC, no summer time. The
// modification times move with it; what a camera wrote does not.
constexpr const char* zone = "JST-9";

// Seconds since the epoch of that moment in UTC.
std::time_t utc(int year, int month, int day, int hour, int minute, int second) {
    // A tm counts years from 1900 and months from 0, so 2023 and 1 are stored as 123 and 0. The
    // empty braces zero the remaining fields, tm_isdst among them.
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm reads the parts as UTC whatever TZ says. mktime would read them in the zone that
    // SetUp puts in place, and the moment would come out nine hours early.
    return ::timegm(&parts);
}

// Sets the access time and the modification time alike, with zero nanoseconds. A failed ASSERT_EQ
// leaves only this helper, so the caller goes on after marking the test as failed.
void set_modification_time(const std::string& path, std::time_t moment) {
    const struct timespec times[2] = {{moment, 0}, {moment, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

class PhotoStamps : public testing::batch_test {
protected:
    void SetUp() override {
        // Has to come first: a.txt, stamped at the end of this function, is not written here and
        // must already exist by then.
        batch_test::SetUp();
        ::setenv("TZ", zone, 1);
        const std::string may = "2024:05:01 10:20:30";
        // The dates in the braces are told apart by their values, so the expected names show which
        // one was used. Here the first and second differ by one second, and the -t5 row expects
        // 102030, the first. The tif leaves the first empty and is expected under its second date,
        // the cr2 has only the third.
        testing::write_photo(src("taken.jpg"), photo_kind::jpeg, {may, "2024:05:01 10:20:31"});
        testing::write_photo(src("scan.tif"), photo_kind::tiff, {"", "2024:06:02 11:21:31"});
        testing::write_photo(src("raw.cr2"), photo_kind::cr2, {"", "", "2024:07:03 12:22:32"});
        testing::write_photo(src("plain.jpg"), photo_kind::jpeg, {});
        // Only the first third of a dated photo's bytes is written, so the date cannot be read
        // back in full. The -t5 row expects this file to be treated like plain.jpg, which carries
        // no date at all.
        const std::string whole = testing::photo_bytes(photo_kind::jpeg, {may});
        testing::write_file(src("cut.jpg"), whole.substr(0, whole.size() / 3));
        // The same photo under the same name from a second card: the same second.
        testing::write_photo(work_ / "card2/taken.jpg", photo_kind::jpeg, {may});
        // 2023-01-02 03:04:05 in the zone above.
        for (const char* name : {"taken.jpg", "scan.tif", "raw.cr2", "plain.jpg", "cut.jpg"}) {
            // Nine hours ahead of 18:04:05 on 1 January is 03:04:05 on 2 January, hence
            // 230102_030405 in the expected names. The stamping follows the writing, since a later
            // write would set the modification time to the present again.
            set_modification_time(src(name), utc(2023, 1, 1, 18, 4, 5));
        }
        // In the run's zone this is 08:59:59 on 1 January 2023, so the name holds 230101_085959.
        // Year, month and day all differ from UTC, so a name made from UTC would show at once.
        set_modification_time(src("a.txt"), utc(2022, 12, 31, 23, 59, 59));
    }
    // The environment belongs to the whole process, so without this the zone would carry over into
    // tests that run later in it.
    void TearDown() override { ::unsetenv("TZ"); }
};

// Each row is run twice with the same arguments, first dry and then for real, so the names shown
// can be compared with the names made.
TEST_F(PhotoStamps, EachFileGetsItsOwnMoment) {
    const texts sources{"{src}/taken.jpg", "{src}/scan.tif", "{src}/raw.cr2",
                        "{src}/plain.jpg", "{src}/cut.jpg",  "{src}/a.txt"};
    // Follows the closing quote of the target name in the dry run's line. The -t4 row never
    // expects it, although the same files are used, because no capture date is asked for there.
    const std::string missing = " (no capture date; its modification time is used)";
    const struct {
        const char* what;
        texts options;
        texts files;
        std::string output;
        // Output lists the files in the order of the arguments, while this holds the folder's
        // names in sorted order, which is why a.txt comes last in one and first in the other.
        std::string copies;
    } rows[] = {
        {"modification times, in the run's zone",
         {"-t4_yymmdd_hhnnss"},
         sources,
         "'{src}/taken.jpg' -> '{dst}/taken_230102_030405.jpg'\n"
         "'{src}/scan.tif' -> '{dst}/scan_230102_030405.tif'\n"
         "'{src}/raw.cr2' -> '{dst}/raw_230102_030405.cr2'\n"
         "'{src}/plain.jpg' -> '{dst}/plain_230102_030405.jpg'\n"
         "'{src}/cut.jpg' -> '{dst}/cut_230102_030405.jpg'\n"
         "'{src}/a.txt' -> '{dst}/a_230101_085959.txt'\n"
         "dry run: 6 would be copied, 0 would not; nothing was created\n",
         "a_230101_085959.txt cut_230102_030405.jpg plain_230102_030405.jpg "
         "raw_230102_030405.cr2 scan_230102_030405.tif taken_230102_030405.jpg"},
        {"capture times as the camera wrote them, else the modification time",
         {"-t5_yymmdd_hhnnss"},
         sources,
         "'{src}/taken.jpg' -> '{dst}/taken_240501_102030.jpg'\n"
         "'{src}/scan.tif' -> '{dst}/scan_240602_112131.tif'\n"
         "'{src}/raw.cr2' -> '{dst}/raw_240703_122232.cr2'\n"
         "'{src}/plain.jpg' -> '{dst}/plain_230102_030405.jpg'" +
             missing +
             "\n"
             "'{src}/cut.jpg' -> '{dst}/cut_230102_030405.jpg'" +
             missing +
             "\n"
             "'{src}/a.txt' -> '{dst}/a_230101_085959.txt'" +
             missing +
             "\n"
             "dry run: 6 would be copied, 0 would not; nothing was created\n",
         "a_230101_085959.txt cut_230102_030405.jpg plain_230102_030405.jpg "
         "raw_240703_122232.cr2 scan_240602_112131.tif taken_240501_102030.jpg"},
        {"the format's tokens and front and rear texts",
         {"-t5yyyy-mm-dd", "-af ", "-ar_x"},
         {"{src}/taken.jpg"},
         "'{src}/taken.jpg' -> '{dst}/taken 2024-05-01_x.jpg'\n"
         "dry run: 1 would be copied, 0 would not; nothing was created\n",
         "taken 2024-05-01_x.jpg"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        texts arguments = row.options;
        arguments.push_back("-p{dst}");
        arguments.insert(arguments.end(), row.files.begin(), row.files.end());
        // Copied once the arguments are complete, so the dry run and the real run differ by this
        // one option and nothing else.
        texts dry = arguments;
        dry.insert(dry.begin(), "--dry-run");
        const testing::process_result shown = run(dry);
        EXPECT_EQ(shown.standard_output, filled(row.output));
        // Falling back to the modification time is no failure: the second row does so for three of
        // its six files and still has to end with 0.
        EXPECT_EQ(shown.exit_status, 0);
        EXPECT_EQ(folder_listing(dst()), "");
        const testing::process_result made = run(arguments);
        EXPECT_EQ(made.exit_status, 0) << made.standard_output << made.standard_error;
        EXPECT_EQ(folder_listing(dst()), row.copies);
        // The first two rows both make the plain, cut and a.txt names with the same stamps. Left
        // in place, the first row's copies would hold names that the second row needs.
        std::filesystem::remove_all(dst());
        std::filesystem::create_directories(dst());
    }
}

// With a date format there is no counter to tell equal names apart, so the second file is refused
// and the first copy stays.
TEST_F(PhotoStamps, TwoPhotosOfOneNameTakenInTheSameSecondMeetOneName) {
    const texts arguments{"-t5_yymmdd_hhnnss", "-p{dst}", "{src}/taken.jpg",
                          filled("{src}/../card2/taken.jpg")};
    texts dry = arguments;
    dry.insert(dry.begin(), "--dry-run");
    const testing::process_result shown = run(dry);
    EXPECT_EQ(shown.standard_output,
              filled("'{src}/taken.jpg' -> '{dst}/taken_240501_102030.jpg'\n"
                     "'{src}/../card2/taken.jpg': not copied: the name "
                     "'taken_240501_102030.jpg' is taken\n"
                     "dry run: 1 would be copied, 1 would not; nothing was created\n"));
    // One refused file is enough for status 1, in the dry run as in the run after it, even though
    // the other file is copied.
    EXPECT_EQ(shown.exit_status, 1);
    const testing::process_result made = run(arguments);
    EXPECT_EQ(made.exit_status, 1);
    EXPECT_EQ(folder_listing(dst()), "taken_240501_102030.jpg");
    // The first photo was written with a second date that the one from card2 lacks. Comparing
    // contents therefore shows which of the two got the name, and that the refused one did not
    // overwrite it.
    EXPECT_EQ(testing::read_file(dst("taken_240501_102030.jpg")),
              testing::read_file(src("taken.jpg")));
}

} // namespace
} // namespace brimtag
