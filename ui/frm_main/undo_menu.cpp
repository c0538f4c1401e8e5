// SPDX-License-Identifier: GPL-3.0-or-later
// File -> Undo last copy: the last run not undone yet (journal/undo_run.h) is taken back
// after a question with the count and the folder. An undo that removed every file is told
// on the status line alone; one that kept some is reported as a run is: its counts in the
// status line, and in the error view a line for every file kept and why. The target list
// shows what is left. It waits while a copy runs: that run's journal is still being
// written.

#include "ui/frm_main/frm_main.h"

#include "journal/journal_store.h"
#include "journal/undo_run.h"
#include "text/display_text.h"
#include "ui/copy_run_state.h"
#include "ui/count_text.h"
#include "ui/frm_main/undo_confirmation.h"
#include "ui/handler_guard.h"
#include "ui/kit/message_box.h"
#include "ui/run_reasons.h"

#include <QPlainTextEdit>

namespace brimtag {
namespace {

void tell(const std::string& text, message_icon icon, QWidget* parent,
          const std::string& path = {}) {
    message_box_request request;
    request.text = text;
    if (!path.empty()) {
        request.paths = {quoted_for_display(path)};
    }
    request.title = "Undo last copy";
    request.icon = icon;
    show_message_box(request, parent);
}

// "Undo done: 3 removed." and what else the undo has to say of the files it removed.
std::string undo_done_text(const undo_report& report) {
    std::string text = std::string("Undo done: ");
    text.append(count_text(static_cast<long long>(report.removed))).append(" removed");
    if (const std::size_t partial = report.incomplete.size(); partial > 0) {
        text.append(", ").append(count_text(static_cast<long long>(partial)));
        text.append(partial == 1 ? " of them a copy" : " of them copies");
        text.append(" that a stopped run left incomplete");
    }
    text.append(".");
    if (report.compared_as_before) {
        text.append(" ").append(older_journal_text);
    }
    return text;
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
            tell(candidate.problem, message_icon::warning, parent, candidate.journal_path);
            return true;
        }
        if (!confirm_undo(candidate, parent)) {
            return true;
        }
        const undo_report report = undo_run(candidate);
        if (!undo_left_something(report)) {
            // Nothing went wrong: the error view keeps what it showed.
            show_notice(undo_done_text(report));
            return file_To->Refresh();
        }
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
