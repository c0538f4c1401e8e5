// SPDX-License-Identifier: GPL-3.0-or-later
// Where the stamp comes from, in the window: the choice kept in the settings file under a
// key of its own, and the names Next name and the whole-run preview show for each file's
// own moment.

#include "tests/support/photo_files.h"
#include "tests/ui/window_fixture.h"

#include "engine/run_preview.h"
#include "state/mod_brimtag.h"
#include "ui/frm_main/run_preview_dialog.h"

#include <QApplication>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace brimtag::testing {
namespace {

// Sets the access and modification times alike, in whole seconds. It has to run after the file is
// written, because a later write would move the modification time again. A failed assertion here
// leaves only this helper; the caller goes on.
void set_modification_time(const std::string& path, std::time_t moment) {
    const struct timespec times[2] = {{moment, 0}, {moment, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Both files share one modification time and only the photo has a capture date, in another year,
// so a name shows by its digits which source gave its stamp.
class stamp_source_test : public window_test {
protected:
    // The zone is fixed at UTC because stamps are compared as text: 1672628645 must read 03:04:05
    // on any machine.
    void SetUp() override {
        window_test::SetUp();
        ::setenv("TZ", "UTC0", 1);
        write_photo(source_ / "a.jpg", photo_kind::jpeg, {"2024:05:01 10:20:30"});
        write_file(source_ / "b.txt", "no photo");
        // 2023-01-02 03:04:05 UTC
        set_modification_time(source_ / "a.jpg", 1672628645);
        set_modification_time(source_ / "b.txt", 1672628645);
    }
    // The window is taken down while the fixed zone still holds.
    void TearDown() override {
        window_test::TearDown();
        ::unsetenv("TZ");
    }

    // The index of the first option that is set, or -1 when none is, which no expected value
    // equals.
    int chosen() {
        for (int index = 0; index < 3; ++index) {
            if (form().opt_StampSource(index).Value()) {
                return index;
            }
        }
        return -1;
    }

    // Pending events are handled first, so that an update still queued by the last change reaches
    // the text before it is read.
    std::string next_name() {
        QApplication::processEvents();
        return form().txt_NamePreview->Text();
    }
};

struct saved_choice {
    const char* name;
    // Appended as it stands to the settings text, so it brings its own line end.
    const char* saved; // the line in [BrimTag]; none when empty
    int restored;
};

class stamp_source_saved_test : public stamp_source_test,
                                public ::testing::WithParamInterface<saved_choice> {};

// One pass reads the saved choice at start-up, then picks another, unloads the form and looks for
// the new number in the file.
TEST_P(stamp_source_saved_test, the_choice_is_saved_and_restored_under_its_own_key) {
    const saved_choice& row = GetParam();
    write_settings(std::string("[BrimTag]\nAddText_Figure=4\n") + row.saved);
    start_window();
    EXPECT_EQ(chosen(), row.restored);
    // The stored value must agree with the option shown; its number is also the option's index and
    // the number saved.
    EXPECT_EQ(static_cast<int>(date_time_source), row.restored);
    EXPECT_EQ(va_num_AddText_Figure, 4) << "the other keys keep their meaning";
    // Offered with the date format, when the date-time kind is chosen.
    EXPECT_FALSE(form().pic_fra_StampSource->widget()->isEnabled());
    ASSERT_TRUE(form().opt_AddStrings(3).set_Value(true));
    EXPECT_TRUE(form().pic_fra_StampSource->widget()->isEnabled());
    // Always differs from the restored choice, wrapping from 2 to 0, so finding it in the file
    // proves that a new value was written and not the old line kept.
    const int next = (row.restored + 1) % 3;
    ASSERT_TRUE(form().opt_StampSource(next).set_Value(true));
    int cancel = 0;
    form().Form_Unload(cancel);
    const std::string settings = read_file(program_ / "brimtag.ini");
    // The line end in the searched text makes the number match whole.
    EXPECT_NE(settings.find("StampSource=" + std::to_string(next) + "\n"), std::string::npos)
        << settings;
}

INSTANTIATE_TEST_SUITE_P(files, stamp_source_saved_test,
                         ::testing::Values(saved_choice{"without_the_key", "", 0},
                                           saved_choice{"file_changed", "StampSource=1\n", 1},
                                           saved_choice{"photo_taken", "StampSource=2\n", 2},
                                           saved_choice{"unknown_value", "StampSource=7\n", 0}),
                         [](const ::testing::TestParamInfo<saved_choice>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(stamp_source_test, next_name_and_the_run_preview_show_each_files_own_stamp) {
    write_saved_folders();
    show_window();
    ASSERT_TRUE(form().chk_Use_Front->set_Value(0));
    ASSERT_TRUE(form().chk_Use_Rear->set_Value(0));
    // With front and rear text off, the name is the stem plus this format: 2024:05:01 10:20:30
    // gives a_240501_102030.jpg, nn being the minutes.
    ASSERT_TRUE(form().cmb_DateFormat->set_Text("_yymmdd_hhnnss"));
    ASSERT_TRUE(form().opt_AddStrings(3).set_Value(true));
    const std::string photo = source_ / "a.jpg";
    const std::string text = source_ / "b.txt";
    const std::string missing = " (no capture date; its modification time is used)";
    const struct {
        int choice;
        std::string photo_name;
        std::string text_name;
    } rows[] = {
        {0, "a_030115_090507.jpg", "b_030115_090507.txt"}, // the pinned clock
        {1, "a_230102_030405.jpg", "b_230102_030405.txt"},
        {2, "a_240501_102030.jpg", "b_230102_030405.txt" + missing},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.choice);
        ASSERT_TRUE(form().opt_StampSource(row.choice).set_Value(true));
        ASSERT_TRUE(form().file_From->set_Selected(0, true)); // a.jpg
        EXPECT_EQ(next_name(), row.photo_name);
        // Each file is deselected before the next is selected, so the next name is always that of
        // a single selected file.
        ASSERT_TRUE(form().file_From->set_Selected(0, false));
        ASSERT_TRUE(form().file_From->set_Selected(1, true));
        EXPECT_EQ(next_name(), row.text_name);
        ASSERT_TRUE(form().file_From->set_Selected(1, false));
        // The paths are passed directly, as nothing is selected by now; the photo comes twice to
        // make its second name collide.
        const run_preview whole = preview_run({photo, text, photo});
        ASSERT_EQ(whole.files.size(), 3u);
        EXPECT_EQ(preview_name_text(whole.files[0]), row.photo_name);
        EXPECT_EQ(preview_name_text(whole.files[1]), row.text_name);
        // The same file again meets the same stamp: a date-time name is tried once.
        EXPECT_EQ(preview_name_text(whole.files[2]),
                  "not copied: the name '" + row.photo_name + "' is taken");
    }
    EXPECT_EQ(folder_listing(target_.str()), "");
}

} // namespace
} // namespace brimtag::testing
