// SPDX-License-Identifier: GPL-3.0-or-later
// A text in parts fitted into a room: the paths give up their middle first, then the
// remarks are cut at their end, and only then do the paths shrink to "…"; what never gives
// way stays whole.

#include "ui/kit/fitted_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace brimtag {
namespace {

using way = text_part::gives_way;

const parted_text notice{{"Could not open ", way::never},
                         {"/media/stick/holiday_photos_of_the_summer/raw", way::in_middle},
                         {"; it shows /home/me.", way::never}};

const parted_text summary_with_remark{
    {"Copied 1 of 1 file.", way::never},
    {" The file system of ", way::at_end},
    {"/media/stick/holiday_photos_of_the_summer", way::in_middle},
    {" lets each copy be written only under its own name: a power cut during a copy leaves "
     "that copy partial.",
     way::at_end}};

struct fit_case {
    const char* name;
    parted_text text;
    // The room: the width of this text in the same font.
    std::string room_of;
    std::string expected;
};

class fitted_text_test : public ::testing::TestWithParam<fit_case> {};

TEST_P(fitted_text_test, the_parts_give_way_in_turn) {
    const QFontMetrics metrics(QApplication::font());
    const fit_case& c = GetParam();
    const int room = metrics.horizontalAdvance(QString::fromStdString(c.room_of));
    const QString shown = fitted_text(c.text, metrics, room);
    if (!c.expected.empty()) {
        EXPECT_EQ(shown.toStdString(), c.expected);
    }
    EXPECT_LE(metrics.horizontalAdvance(shown), std::max(room, least_width(c.text, metrics)))
        << shown.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    texts, fitted_text_test,
    ::testing::Values(fit_case{"a_text_that_fits_is_shown_whole", notice, whole_text(notice) + "  ",
                               whole_text(notice)},
                      // The remark goes before the path in the summary's remark shrinks to nothing,
                      // and leaves "…" to say there is more.
                      fit_case{"the_remark_goes_first", summary_with_remark,
                               "Copied 1 of 1 file. …", "Copied 1 of 1 file. …"},
                      // Too narrow even for the path's least: it shrinks on to "…", the rest stays.
                      fit_case{"the_path_shrinks_to_its_last_resort", notice,
                               "Could not open …; it shows /home/me.",
                               "Could not open …; it shows /home/me."},
                      // What never gives way is shown whole, even wider than the room.
                      fit_case{"the_counts_never_give_way",
                               {{"Copied 10 of 10 files.", way::never}},
                               "Copied",
                               "Copied 10 of 10 files."}),
    [](const auto& info) { return std::string(info.param.name); });

// Between whole and least, the path keeps its start and its end.
TEST(fitted_text, a_path_gives_up_its_middle_before_anything_else) {
    const QFontMetrics metrics(QApplication::font());
    const std::string whole = whole_text(notice);
    const int room = metrics.horizontalAdvance(QString::fromStdString(whole)) - 60;
    const std::string shown = fitted_text(notice, metrics, room).toStdString();
    EXPECT_EQ(shown.rfind("Could not open /media/", 0), 0u) << shown;
    const std::string end = "/raw; it shows /home/me.";
    ASSERT_GE(shown.size(), end.size());
    EXPECT_EQ(shown.substr(shown.size() - end.size()), end) << shown;
    EXPECT_NE(shown.find("…"), std::string::npos) << shown;
}

TEST(fitted_text, the_paths_of_a_text_are_its_parts_that_give_way_in_the_middle) {
    const parted_text parts =
        text_with_paths("Could not open /a/b; it shows /.", {"/a/b", "/"}, way::at_end);
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(parts[0].text, "Could not open ");
    EXPECT_EQ(parts[1].text, "/a/b");
    EXPECT_EQ(parts[1].way, way::in_middle);
    EXPECT_EQ(parts[2].text, "; it shows ");
    EXPECT_EQ(parts[2].way, way::at_end);
    EXPECT_EQ(parts[3].text, "/");
    EXPECT_EQ(parts[4].text, ".");
    EXPECT_EQ(whole_text(parts), "Could not open /a/b; it shows /.");
}

} // namespace
} // namespace brimtag
