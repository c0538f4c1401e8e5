// SPDX-License-Identifier: GPL-3.0-or-later
// The controls the window has beyond its designed tree, placed where they move nothing:
// the progress line in the copy-mode frame, whose lower part is free (its second option
// is hidden), the name preview in the front and rear frame, below the rear box, and the
// status line below the client area.

#include "ui/frm_main/frm_main.h"

#include "state/mod_brimtag.h"
#include "text/display_text.h"

#include "ui/kit/shared_line.h"

#include <QLabel>
#include <QStatusBar>

namespace brimtag {

void frm_Main::compose_progress_and_preview() {
    // The frame's lower part, below the (hidden) Move option: the file under way on two
    // lines if need be, the bar, the speed and the time left, and Cancel. Each text has
    // the frame's whole width, so "File 58608 of 100000" is never cut at any window size.
    QWidget* mode = pic_fra_Select(0).widget();
    lbl_Progress = std::make_unique<label>(mode, "lbl_Progress", "");
    lbl_Progress->set_place(105, 420, 1170, 480);
    lbl_Progress->set_Transparent(true);
    lbl_Progress->set_WordWrap(true);
    lbl_Progress->set_Visible(false);
    prg_Progress = std::make_unique<progress_bar>(mode, "prg_Progress");
    prg_Progress->set_place(105, 945, 1170, 225);
    prg_Progress->set_Visible(false);
    lbl_Pace = std::make_unique<label>(mode, "lbl_Pace", "");
    lbl_Pace->set_place(105, 1215, 1170, 720);
    lbl_Pace->set_WordWrap(true);
    lbl_Pace->set_Transparent(true);
    lbl_Pace->set_Visible(false);
    cmd_Cancel = std::make_unique<command_button>(mode, "cmd_Cancel", "Cancel");
    cmd_Cancel->set_place(105, 1965, 1170, 300);
    cmd_Cancel->set_ToolTipText("Stop the copy run now: the file under way is not copied");
    cmd_Cancel->set_Visible(false);
    for (control* text : std::initializer_list<control*>{lbl_Progress.get(), lbl_Pace.get()}) {
        text->widget()->setFont(japanese_gothic_font(9));
    }

    QWidget* texts = pic_fra_Select(2).widget();
    lbl_NamePreview = std::make_unique<label>(texts, "lbl_NamePreview", "Next name :");
    lbl_NamePreview->set_place(105, 1470, 1590, 225);
    lbl_NamePreview->set_Transparent(true);
    lbl_NamePreview->widget()->setFont(japanese_gothic_font(9));
    txt_NamePreview = std::make_unique<elided_label>(texts, "txt_NamePreview", true);
    txt_NamePreview->set_place(105, 1785, 1590, 270);
    txt_NamePreview->widget()->setFont(japanese_gothic_font(9));
}

// The notice takes the room it needs; the folder copies go to gives way first, down to
// the start and the end of its path (the target side's lists show it whole).
void frm_Main::compose_status_line() {
    QStatusBar* bar = form_->status_bar();
    auto* line = new shared_line(bar);
    line->setObjectName(QStringLiteral("status_line"));
    lbl_Status = std::make_unique<elided_label>(line, "lbl_Status", false);
    lbl_Target = std::make_unique<elided_label>(line, "lbl_Target", false);
    if (auto* target = qobject_cast<QLabel*>(lbl_Target->widget())) {
        target->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    line->share(*lbl_Status, *lbl_Target);
    bar->addWidget(line, 1);
    for (elided_label* line : {lbl_Status.get(), lbl_Target.get()}) {
        // Read by the keyboard through the tooltip and the accessible name only: Tab passes.
        line->widget()->setFocusPolicy(Qt::NoFocus);
    }
}

// The notices name folders: shown escaped, like every path the window shows.
void frm_Main::show_notice(const std::string& text) {
    lbl_Status->set_Text(escaped_for_display(text));
}

void frm_Main::show_notice(const parted_text& text) {
    parted_text shown = text;
    for (text_part& part : shown) {
        part.text = escaped_for_display(part.text);
    }
    lbl_Status->set_Text(shown);
}

void frm_Main::refresh_target_line() {
    lbl_Target->set_Text(
        parted_text{{"Copies go to ", text_part::gives_way::never},
                    {escaped_for_display(va_str_Path_To), text_part::gives_way::in_middle}});
    lbl_Target->widget()->setAccessibleName(QString::fromStdString(lbl_Target->Text()));
}

} // namespace brimtag
