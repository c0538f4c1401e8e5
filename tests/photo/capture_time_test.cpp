// SPDX-License-Identifier: GPL-3.0-or-later
// When a photo was taken, read from photos the metadata library wrote: the order of the
// three date fields, dates a camera writes when its clock was never set, and files that
// are no photo, are cut short or are no file at all.

#include "photo/capture_time.h"
#include "photo/exif_date_time.h"
#include "tests/support/photo_files.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace brimtag {
namespace {

using testing::exif_dates;
using testing::photo_kind;
using moment = std::optional<local_date_time>;

// The date and time may be joined by colons and a space or by hyphens and a T, but not by a
// mixture, so 2024:05-01 gives nothing. The day is checked against its month and year: 29 February
// passes in 2024 and fails in 2023. The check after the table passes the length 20, 19 characters
// and the NUL; without it the string would end at the NUL and only repeat the first row.
TEST(ExifDateTime, ReadsTheCamerasTextOrNothing) {
    const struct {
        const char* text;
        moment expected;
    } rows[] = {
        {"2024:05:01 10:20:30", local_date_time{2024, 5, 1, 10, 20, 30}},
        {"2024-05-01T10:20:30", local_date_time{2024, 5, 1, 10, 20, 30}},
        {"2024:02:29 23:59:59", local_date_time{2024, 2, 29, 23, 59, 59}},
        {"2024:05:01 10:20:30 ", local_date_time{2024, 5, 1, 10, 20, 30}},
        {"0000:00:00 00:00:00", std::nullopt}, // the camera's clock was never set
        {"    :  :     :  :  ", std::nullopt},
        {"2023:02:29 10:00:00", std::nullopt},
        {"2024:04:31 10:00:00", std::nullopt},
        {"2024:05:01 24:00:00", std::nullopt},
        {"2024:05-01 10:20:30", std::nullopt},
        {"2024:05:01 10:20", std::nullopt},
        {"2024:05:01 10:20:3x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(read_exif_date_time(row.text), row.expected);
    }
    // The NUL that ends an EXIF text on the disk.
    EXPECT_EQ(read_exif_date_time(std::string("2024:05:01 10:20:30\0", 20)),
              (local_date_time{2024, 5, 1, 10, 20, 30}));
}

class CaptureTime : public ::testing::Test {
protected:
    // The name has no extension, so the kind of photo can only be told from its bytes.
    moment read_bytes(const std::string& bytes) const {
        const std::string path = folder_ / "photo";
        testing::write_file(path, bytes);
        return read_capture_time(path);
    }

    testing::temp_folder folder_;
};

TEST_F(CaptureTime, TakesTheFirstRealDateOfTheThreeFields) {
    // The three dates differ in every part but the year, so an answer taken from the wrong field,
    // or mixed from two, cannot match.
    const std::string may = "2024:05:01 10:20:30";
    const std::string june = "2024:06:02 11:21:31";
    const std::string july = "2024:07:03 12:22:32";
    const local_date_time in_may{2024, 5, 1, 10, 20, 30};
    const local_date_time in_june{2024, 6, 2, 11, 21, 31};
    const local_date_time in_july{2024, 7, 3, 12, 22, 32};
    // Each row gives its dates in order of preference, and an empty or omitted one stands for a
    // field without a date. With zeros first and June second, the zeros count as no date and June
    // is the answer.
    const struct {
        const char* what;
        photo_kind kind;
        exif_dates dates;
        moment expected;
    } rows[] = {
        {"JPEG, all three", photo_kind::jpeg, {may, june, july}, in_may},
        {"TIFF, no original", photo_kind::tiff, {"", june, july}, in_june},
        {"CR2, only the file's change", photo_kind::cr2, {"", "", july}, in_july},
        {"ORF, the original", photo_kind::orf, {may}, in_may},
        {"an unset clock passed over", photo_kind::jpeg, {"0000:00:00 00:00:00", june}, in_june},
        {"a blank date passed over", photo_kind::tiff, {"    :  :     :  :  ", "", july}, in_july},
        {"JPEG without EXIF", photo_kind::jpeg, {}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(read_bytes(testing::photo_bytes(row.kind, row.dates)), row.expected);
    }
}

// The same date in a whole JPEG or TIFF is read in the test above, so here the missing bytes alone
// make the answer empty. The last row holds a readable date outside any photo, which must not be
// picked up.
TEST_F(CaptureTime, NothingFromWhatIsNoWholePhoto) {
    const std::string jpeg = testing::photo_bytes(photo_kind::jpeg, {"2024:05:01 10:20:30"});
    const std::string tiff = testing::photo_bytes(photo_kind::tiff, {"2024:05:01 10:20:30"});
    const struct {
        const char* what;
        std::string bytes;
    } rows[] = {
        {"JPEG cut inside its EXIF", jpeg.substr(0, 40)},
        {"TIFF cut before its directory", tiff.substr(0, 12)},
        {"TIFF header alone", tiff.substr(0, 8)},
        {"an empty file", ""},
        {"a text", "2024:05:01 10:20:30\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(read_bytes(row.bytes), std::nullopt);
    }
}

TEST_F(CaptureTime, NothingFromWhatIsNoFileWithoutWaiting) {
    const std::string fifo = folder_ / "fifo";
    // Without the FIFO the path would just be missing, and the next check would pass without
    // testing anything.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A plain open for reading blocks until a writer comes, so a reader that waits would hang this
    // test instead of failing it.
    EXPECT_EQ(read_capture_time(fifo), std::nullopt); // no writer: opening must not wait
    EXPECT_EQ(read_capture_time(folder_.str()), std::nullopt);
    EXPECT_EQ(read_capture_time(folder_ / "missing.jpg"), std::nullopt);
}

} // namespace
} // namespace brimtag
