// SPDX-License-Identifier: GPL-3.0-or-later
// File -> Undo last copy: the last run not undone yet (journal/undo_run.h) is taken back
// after a question with the count and the folder; the undo is then reported as a run is:
// its counts in the status line, and in the error view a line for every file kept and why;
// the target list shows what is left. It waits while a copy runs: that run's journal is still being
// written.

#include "ui/frm_main/frm_main.h"

#include "journal/journal_store.h"
#include "journal/undo_run.h"
#include "ui/copy_run_state.h"
#include "ui/count_text.h"
#include "ui/frm_main/undo_confirmation.h"
#include "ui/handler_guard.h"
#include "ui/kit/message_box.h"
#include "ui/run_reasons.h"

#include <QPlainTextEdit>

namespace brimtag {
namespace {

void tell(const std::string& text, message_icon icon, QWidget* parent) {
    message_box_request request;
    request.text = text;
    request.title = "Undo last copy";
    request.icon = icon;
    show_message_box(request, parent);
}

} // namespace

void frm_Main::mnu_File_Undo_Click() {
    run_guarded([this] {
        QWidget* parent = form_->widget();
        if (copy_run_in_progress()) {
            tell("A copy is running: undo once it has ended.", message_icon::information, parent);
            return true;
        }
        undo_candidate candidate = find_undo_candidate(journal_folder_path());
        if (candidate.state == undo_candidate::status::nothing_to_undo) {
            tell(nothing_to_undo_text, message_icon::information, parent);
            return true;
        }
        if (candidate.state == undo_candidate::status::refused) {
            tell(candidate.problem, message_icon::warning, parent);
            return true;
        }
        if (!confirm_undo(candidate, parent)) {
            return true;
        }
        const undo_report report = undo_run(candidate);
        show_notice("Undo: " + undo_counts_text(report, count_text) + ".");
        std::string lines;
        for (const std::string& line : undo_report_lines(report)) {
            lines += line + "\r\n";
        }
        if (!txt_ViewError->set_Text(lines) || !txt_ViewError->set_Visible(true)) {
            return false;
        }
        // The view is narrow: each line is at hand whole, the status line telling the one
        // the text cursor is on (its path shortened in the middle, its reason kept).
        show_lines_whole(*static_cast<QPlainTextEdit*>(txt_ViewError->widget()),
                         [this, summary = lbl_Status->Parts()](const std::string& line) {
                             if (line.empty()) {
                                 lbl_Status->set_Text(summary);
                             } else {
                                 lbl_Status->set_Text(line);
                             }
                         });
        return file_To->Refresh();
    });
}

} // namespace brimtag
