// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frm_main/run_preview_dialog.h"

#include "engine/failure_reason.h"
#include "text/display_text.h"
#include "text/file_helpers.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace brimtag {
namespace {

QString shown(const std::string& text) {
    return QString::fromStdString(escaped_for_display(text));
}

// A reason is already in the form it is shown in (engine/failure_reason.h).
QString shown_reason(const std::string& reason) {
    return QString::fromStdString(reason);
}

// The name of a source without its folder. Not File_NameOnly: that one yields, and a row
// is drawn inside a paint event, where no other handler may run.
std::string name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Said after a name whose stamp is a file's change time for want of a capture date.
std::string stamp_note(const previewed_file& file) {
    return file.capture_date_missing ? std::string(" (") + capture_date_missing_text + ")" : "";
}

std::string files_text(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

// The rows of the preview, built only for the rows on screen, so ten thousand files show
// as fast as ten.
class preview_model final : public QAbstractTableModel {
public:
    explicit preview_model(const run_preview& preview, QObject* parent)
        : QAbstractTableModel(parent), preview_(preview) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(preview_.files.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
            return {};
        }
        return section == 0 ? QString("File") : QString("Name it would receive");
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount({})) {
            return {};
        }
        const previewed_file& file = preview_.files[static_cast<std::size_t>(index.row())];
        const bool source = index.column() == 0;
        switch (role) {
        case Qt::DisplayRole:
            if (source) {
                return shown(name_of(file.source));
            }
            return shown_reason(preview_name_text(file));
        case Qt::ToolTipRole:
            if (source) {
                return shown(file.source);
            }
            return shown_reason((file.name ? escaped_for_display(join_path(file.folder, *file.name))
                                           : failure_reason(file.why)) +
                                stamp_note(file));
        case Qt::ForegroundRole:
            if (!file.name && !source) {
                return QBrush(QColor(Qt::darkRed));
            }
            return {};
        default:
            return {};
        }
    }

private:
    const run_preview& preview_;
};

} // namespace

std::string preview_name_text(const previewed_file& file) {
    return (file.name ? escaped_for_display(*file.name)
                      : "not copied: " + failure_reason(file.why)) +
           stamp_note(file);
}

std::string preview_sum_text(const run_preview& preview, const std::string& target_folder) {
    std::size_t copied = 0;
    for (const previewed_file& file : preview.files) {
        copied += file.name ? 1 : 0;
    }
    const std::size_t left = preview.files.size() - copied;
    std::string sum = files_text(copied) + " would be copied into " + target_folder;
    if (left > 0) {
        sum += ", " + std::to_string(left) + " would not";
    }
    sum += preview.ends_early ? ", and the run would stop at the last file shown." : ".";
    return sum + " Nothing has been created yet.";
}

preview_answer show_run_preview(const run_preview& preview, const std::string& target_folder,
                                QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("dlg_RunPreview");
    dialog.setWindowTitle("Preview copy");
    auto* layout = new QVBoxLayout(&dialog);

    auto* sum = new QLabel(shown(preview_sum_text(preview, target_folder)), &dialog);
    sum->setObjectName("lbl_RunPreview_Sum");
    sum->setWordWrap(true);
    layout->addWidget(sum);

    auto* table = new QTableView(&dialog);
    table->setObjectName("tbl_RunPreview");
    table->setModel(new preview_model(preview, table));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, 280);
    table->setAccessibleName("Names the copy would give");
    layout->addWidget(table);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* copy = buttons->addButton("Copy", QDialogButtonBox::AcceptRole);
    copy->setObjectName("cmd_RunPreview_Copy");
    copy->setEnabled(!preview.files.empty());
    QPushButton* close = buttons->addButton("Close", QDialogButtonBox::RejectRole);
    close->setObjectName("cmd_RunPreview_Close");
    close->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    dialog.resize(760, 480);
    return dialog.exec() == QDialog::Accepted ? preview_answer::copy : preview_answer::close;
}

} // namespace brimtag
