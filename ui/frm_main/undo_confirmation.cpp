// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frm_main/undo_confirmation.h"

#include "text/display_text.h"
#include "ui/count_text.h"
#include "ui/kit/whole_paths.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <ctime>
#include <vector>

namespace brimtag {
namespace {

// Words the question asked before an undo and shows it in a modal box. Small helpers turn counts,
// the end time and the folder list into phrases; undo_question_text joins them and picks its
// sentences by how many of the copies can still be removed. confirm_undo shows that text with the
// folder paths and returns the answer. Nothing is removed here: the caller acts on the returned
// bool.
std::string files_text(std::size_t count) {
    return count_text(static_cast<long long>(count)).append(count == 1 ? " file" : " files");
}

// Returns an empty string when the time is 0, cannot be converted or cannot be formatted; the
// question then leaves out the parentheses as well. localtime_r fills the caller's own buffer
// instead of a shared static one.
std::string local_time_text(std::time_t when) {
    std::tm local{};
    std::array<char, 32> text{};
    if (when == 0 || ::localtime_r(&when, &local) == nullptr ||
        std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M", &local) == 0) {
        return {};
    }
    return text.data();
}

std::string folders_text(const run_journal& journal) {
    if (journal.folders.empty()) {
        return "no folder";
    }
    std::string text = quoted_for_display(journal.folders.front().path);
    // The empty list has returned above, so size() - 1 cannot wrap. Three folders give the first
    // path followed by " and 2 other folders".
    if (const std::size_t others = journal.folders.size() - 1; others > 0) {
        text += " and " + count_text(static_cast<long long>(others)) +
                (others == 1 ? " other folder" : " other folders");
    }
    return text;
}

} // namespace

std::string undo_question_text(const undo_candidate& candidate) {
    const std::size_t made = candidate.made();
    const std::size_t gone = candidate.removable;
    const std::string when = local_time_text(candidate.ended);
    std::string text = "The last copy" + (when.empty() ? "" : " (" + when + ")") + " made " +
                       files_text(made) + " in " + folders_text(candidate.journal) + ".";
    // When every copy can go, the question ends here, without the sentences on kept or missing
    // files.
    if (gone == made) {
        return text + (made == 1 ? " Remove it?" : " Remove them?");
    }
    if (gone == 0) {
        text += " None of them is unchanged since it was made, so nothing would be removed; the"
                " copy would be taken off the undo list.";
    } else if (gone == 1) {
        text += " Remove the 1 copy that is unchanged since it was made?";
    } else {
        // Appended piece by piece: " " + text makes GCC 12 warn of an overlapping copy.
        text.append(" Remove the ").append(count_text(static_cast<long long>(gone)));
        text.append(" copies that are unchanged since they were made?");
    }
    // Adds one sentence per non-zero count, number first: two changed files add " 2 are kept:
    // changed since the copy."
    const auto count = [&text](std::size_t n, const char* one, const char* more) {
        if (n > 0) {
            text.append(" ")
                .append(count_text(static_cast<long long>(n)))
                .append(n == 1 ? one : more);
        }
    };
    count(candidate.changed, " is kept: changed since the copy.",
          " are kept: changed since the copy.");
    count(candidate.gone, " is no longer there.", " are no longer there.");
    count(candidate.unanswered, " could not be looked at and is kept.",
          " could not be looked at and are kept.");
    return text;
}

bool confirm_undo(const undo_candidate& candidate, QWidget* parent) {
    QMessageBox box(parent);
    box.setObjectName("box_UndoConfirm");
    box.setWindowTitle("Undo last copy");
    box.setIcon(QMessageBox::Question);
    std::vector<QString> paths;
    for (const journal_folder& folder : candidate.journal.folders) {
        // Quoted by the same function as in folders_text, so the first path matches its spelling
        // in the question.
        paths.push_back(QString::fromStdString(quoted_for_display(folder.path)));
    }
    set_text_keeping_paths_whole(box, QString::fromStdString(undo_question_text(candidate)), paths);
    // With nothing removable, agreeing still returns true, so the caption names the only effect
    // left, as the question does.
    QPushButton* undo = box.addButton(candidate.removable > 0 ? "&Remove" : "&Take off the list",
                                      QMessageBox::DestructiveRole);
    undo->setObjectName("cmd_Undo_Confirm");
    QPushButton* cancel = box.addButton("&Cancel", QMessageBox::RejectRole);
    cancel->setObjectName("cmd_Undo_Cancel");
    box.setDefaultButton(cancel);
    // Closing the window counts as the escape button too, so it also ends in false.
    box.setEscapeButton(cancel);
    box.exec();
    // The box owns both buttons, so the pointers are compared before it goes out of scope.
    return box.clickedButton() == undo;
}

} // namespace brimtag
