// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/frm_main/run_preview_dialog.h"

#include "engine/failure_reason.h"
#include "text/display_text.h"
#include "text/file_helpers.h"
#include "ui/count_text.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QColor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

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
    return count_text(static_cast<long long>(count)) + (count == 1 ? " file" : " files");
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

// The hidden row header of the table: a row measured to its contents is as tall as its
// cells need, not as its own (unseen) number would make it.
class rows_of_their_cells final : public QHeaderView {
public:
    explicit rows_of_their_cells(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

protected:
    QSize sectionSizeFromContents(int) const override { return {0, 0}; }
};

// Runs an act after each resize of the object it filters.
class on_resize final : public QObject {
public:
    on_resize(QObject* parent, std::function<void()> act) : QObject(parent), act_(std::move(act)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            act_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> act_;
};

// The height of a row of one line in the table's font, as a list's row is.
int one_line_height(const QTableView& table) {
    if (table.model()->rowCount() == 0) {
        return table.verticalHeader()->defaultSectionSize();
    }
    QStyleOptionViewItem one_line;
    one_line.initFrom(&table);
    one_line.font = table.font();
    one_line.fontMetrics = QFontMetrics(one_line.font);
    return table.itemDelegate()->sizeHint(one_line, table.model()->index(0, 1)).height();
}

// Every row is one line; the rows of the files that would not be copied take the lines
// their reasons need at the column's width. Only those rows are measured: ten thousand
// names cost nothing.
void fit_reason_rows(QTableView& table, const run_preview& preview) {
    for (std::size_t row = 0; row < preview.files.size(); ++row) {
        if (!preview.files[row].name) {
            table.resizeRowToContents(static_cast<int>(row));
        }
    }
}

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
        sum += ", " + count_text(static_cast<long long>(left)) + " would not";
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
    // A row is one line of the list's own height, as in the window's file lists; a reason
    // too long for its column goes on over further lines rather than ending in "…".
    table->setWordWrap(true);
    table->setShowGrid(false);
    // A long file name keeps its start and its extension.
    table->setTextElideMode(Qt::ElideMiddle);
    table->setAlternatingRowColors(true);
    table->setVerticalHeader(new rows_of_their_cells(table));
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(one_line_height(*table));
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(0, 280);
    table->setAccessibleName("Names the copy would give");
    // The reasons are measured anew at each width of their column: when the user moves the
    // column's edge, and when the table is given its width (the last column fills it).
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionResized, table,
                     [table, &preview] { fit_reason_rows(*table, preview); });
    table->viewport()->installEventFilter(
        new on_resize(table, [table, &preview] { fit_reason_rows(*table, preview); }));
    layout->addWidget(table);

    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* copy = buttons->addButton("&Copy", QDialogButtonBox::AcceptRole);
    copy->setObjectName("cmd_RunPreview_Copy");
    copy->setEnabled(!preview.files.empty());
    QPushButton* close = buttons->addButton("C&lose", QDialogButtonBox::RejectRole);
    close->setObjectName("cmd_RunPreview_Close");
    close->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    dialog.resize(760, 480);
    return dialog.exec() == QDialog::Accepted ? preview_answer::copy : preview_answer::close;
}

} // namespace brimtag
