// SPDX-License-Identifier: GPL-3.0-or-later
// Where the date-time stamp comes from: the start of the run (the preview box's stamp, the
// same for every file), or each file's own time: when it was last changed, or when the
// photo was taken. Three option buttons of their own group, in the counter and stamp
// frame to the right of "Number", "A" and "a", where the frame is empty: none of the
// frame's controls moves or changes its size. They are enabled with the date format, when
// the date-time kind is chosen; the choice is saved with the settings. With them, the saved
// state of File -> Verify copies.

#include "ui/frm_main/frm_main.h"

#include "state/mod_brimtag.h"
#include "ui/handler_guard.h"

namespace brimtag {

void frm_Main::compose_stamp_source_choice() {
    QWidget* counter = pic_fra_Select(1).widget();
    // Beside the three counter kinds, above "DateTime" (which runs to 1905 twips).
    pic_fra_StampSource = std::make_unique<picture_box>(counter, "pic_fra_StampSource");
    pic_fra_StampSource->set_place(1170, 420, 1470, 855);
    pic_fra_StampSource->set_BorderStyle(0);
    QWidget* choice = pic_fra_StampSource->widget();
    const char* captions[] = {"Run start", "File changed", "Photo taken"};
    const char* tips[] = {
        "Every file gets the stamp shown below: when the run starts",
        "Each file gets its own stamp: when it was last changed",
        "Each photo gets its own stamp: when it was taken (EXIF); a file without a capture "
        "date gets its change time"};
    for (int i = 0; i < 3; ++i) {
        auto& option = opt_StampSource_.at(static_cast<std::size_t>(i));
        option = std::make_unique<option_button>(
            choice, "opt_StampSource(" + std::to_string(i) + ")", captions[i]);
        option->set_place(0, 315 * i, 1470, 225);
        option->set_ToolTipText(tips[i]);
        option->widget()->setFont(japanese_gothic_font(9));
    }
    pic_fra_StampSource->set_Enabled(false);
}

// After start-up: the saved choice, and the frame's colour, as the other options have.
void frm_Main::show_stamp_source_choice() {
    run_guarded([this] {
        const auto index = static_cast<int>(date_time_source);
        const int chosen = index >= 0 && index < 3 ? index : 0;
        bool done = pic_fra_StampSource->set_BackColor(pic_fra_Select(1).BackColor());
        for (int i = 0; i < 3; ++i) {
            done = done && opt_StampSource(i).set_BackColor(pic_fra_Select(1).BackColor());
        }
        mnu_File_Verify->action()->setChecked(verify_copies);
        return done && opt_StampSource(chosen).set_Value(true);
    });
}

void frm_Main::mnu_File_Verify_Click() {
    run_guarded([this] {
        verify_copies = mnu_File_Verify->action()->isChecked();
        return true;
    });
}

void frm_Main::opt_StampSource_Click(int Index) {
    run_guarded([Index] {
        date_time_source = static_cast<stamp_source>(Index);
        return true;
    });
}

} // namespace brimtag
