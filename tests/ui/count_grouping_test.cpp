// SPDX-License-Identifier: GPL-3.0-or-later
// The counts the window shows are grouped as the user's locale groups digits; the batch's
// texts keep plain digits.

#include "engine/run_preview.h"
#include "journal/undo_run.h"
#include "ui/count_text.h"
#include "ui/frm_main/copy_progress_line.h"
#include "ui/frm_main/run_preview_dialog.h"

#include <QLocale>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace brimtag::testing {
namespace {

// The entries exist only in memory and nothing is written to disk: index 0 gives source "/s/0.txt"
// and name "0[0].txt". A count of 0 gives an empty preview.
run_preview named_files(int count) {
    run_preview preview;
    for (int index = 0; index < count; ++index) {
        previewed_file file;
        file.source = "/s/" + std::to_string(index) + ".txt";
        file.name = std::to_string(index) + "[0].txt";
        preview.files.push_back(file);
    }
    return preview;
}

// Only the removed count is set; the expected "0 kept" relies on the report's other counts
// starting at zero.
undo_report removed(std::size_t count) {
    undo_report report;
    report.removed = count;
    return report;
}

struct grouped_case {
    // Becomes the test's name suffix, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    // A callable, not a finished string: the cases are built before the test body sets a locale,
    // so the text has to be made anew under each one.
    std::function<std::string()> text;
    std::string german;  // de_DE groups by "."
    std::string english; // en_US by ","
};

class count_grouping_test : public ::testing::TestWithParam<grouped_case> {
protected:
    // The default locale is process-wide; without this, en_US would stay set for later tests in
    // the same program.
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    // A default-constructed QLocale takes the default in force at that moment, and the fixture is
    // built before the test body changes it.
    QLocale saved_;
};

TEST_P(count_grouping_test, counts_follow_the_locale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(GetParam().text(), GetParam().german);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(GetParam().text(), GetParam().english);
}

// Counts need four digits or more for a separator to show. In the cancelled run, 10007 - 4000
// copied - 1 under way leaves 6006 not started.
INSTANTIATE_TEST_SUITE_P(
    texts, count_grouping_test,
    ::testing::Values(
        grouped_case{"run_summary",
                     [] { return run_summary(10007, 10000, 7, "Permission denied"); },
                     "Copied 10.000 of 10.007 files; 7 not copied: Permission denied.",
                     "Copied 10,000 of 10,007 files; 7 not copied: Permission denied."},
        grouped_case{"cancelled_run", [] { return cancelled_run_summary(10007, 4000, 0, true); },
                     "Cancelled: copied 4.000 of 10.007; the file under way was not copied, "
                     "6.006 not started.",
                     "Cancelled: copied 4,000 of 10,007; the file under way was not copied, "
                     "6,006 not started."},
        grouped_case{"preview_sum", [] { return preview_sum_text(named_files(1500), "/t"); },
                     "1.500 files would be copied into /t. Nothing has been created yet.",
                     "1,500 files would be copied into /t. Nothing has been created yet."},
        grouped_case{"undo_counts", [] { return undo_counts_text(removed(1234), count_text); },
                     "1.234 removed, 0 kept", "1,234 removed, 0 kept"},
        // What the batch writes, whatever the locale.
        grouped_case{"undo_counts_of_the_batch", [] { return undo_counts_text(removed(1234)); },
                     "1234 removed, 0 kept", "1234 removed, 0 kept"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimtag::testing
