// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frm_main/undo_confirmation.h"

#include "text/display_text.h"

#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <ctime>

namespace brimtag {
namespace {

std::string files_text(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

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
    if (const std::size_t others = journal.folders.size() - 1; others > 0) {
        text +=
            " and " + std::to_string(others) + (others == 1 ? " other folder" : " other folders");
    }
    return text;
}

} // namespace

std::string undo_question_text(const undo_candidate& candidate) {
    const std::size_t made = candidate.journal.file_count();
    const std::size_t gone = candidate.removable;
    const std::string when = local_time_text(candidate.ended);
    std::string text = "The last copy" + (when.empty() ? "" : " (" + when + ")") + " made " +
                       files_text(made) + " in " + folders_text(candidate.journal) + ".";
    if (gone == made) {
        return text + (made == 1 ? " Remove it?" : " Remove them?");
    }
    const std::size_t stay = made - gone;
    if (gone == 0) {
        text += " None of them is unchanged since, so nothing would be removed; the copy would"
                " be taken off the undo list.";
    } else {
        text += " Remove the " + std::to_string(gone) + " of them that " +
                (gone == 1 ? "is" : "are") + " unchanged since?";
    }
    return text + " " + std::to_string(stay) + (stay == 1 ? " stays" : " stay") +
           ": changed since the copy or no longer there.";
}

bool confirm_undo(const undo_candidate& candidate, QWidget* parent) {
    QMessageBox box(parent);
    box.setObjectName("box_UndoConfirm");
    box.setWindowTitle("Undo last copy");
    box.setIcon(QMessageBox::Question);
    box.setText(QString::fromStdString(undo_question_text(candidate)));
    QPushButton* undo = box.addButton("Undo", QMessageBox::DestructiveRole);
    undo->setObjectName("cmd_Undo_Confirm");
    QPushButton* cancel = box.addButton("Cancel", QMessageBox::RejectRole);
    cancel->setObjectName("cmd_Undo_Cancel");
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == undo;
}

} // namespace brimtag
