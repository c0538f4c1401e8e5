// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/name_list_model.h"

#include "text/display_text.h"

namespace brimtag {

// Feeds a list view from a vector of rows, answering each item role from a row's fields. Rows come
// in as a whole replacement or as a batch at the end, and both routes tell attached views before
// and after the vector changes, so that the views' own row counts stay in step with it.
QString readable_name(const std::string& raw) {
    return QString::fromStdString(escaped_for_display(raw));
}

int name_list_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant name_list_model::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) {
        return {};
    }
    const row& shown = at(index.row());
    if (role == Qt::DisplayRole) {
        return shown.shown;
    }
    // A null icon falls through to the empty QVariant, so the view has no decoration to draw.
    if (role == Qt::DecorationRole && !shown.icon.isNull()) {
        return shown.icon;
    }
    if (role == Qt::AccessibleTextRole && !shown.spoken.isEmpty()) {
        return shown.spoken;
    }
    if (role == Qt::AccessibleDescriptionRole && shown.level > 0) {
        return QStringLiteral("Level %1").arg(shown.level);
    }
    return {};
}

void name_list_model::reset_rows(std::vector<row> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void name_list_model::append_rows(std::vector<row> rows) {
    if (rows.empty()) {
        return;
    }
    const int first = count();
    // The last row is inclusive: 3 rows added to 10 are announced as 10 to 12. An empty batch
    // would give an end before its start.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    for (row& added : rows) {
        rows_.push_back(std::move(added));
    }
    endInsertRows();
}

} // namespace brimtag
