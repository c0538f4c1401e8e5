// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <string>
#include <vector>

namespace brimtag {

// A plain list model over names kept as raw bytes; each row shows its name decoded from
// UTF-8 (bytes that are not UTF-8 show as the replacement character) and an optional icon
// and indent. Rows can be appended in batches while a view shows them.
class name_list_model : public QAbstractListModel {
public:
    struct row {
        std::string raw;
        QString shown;
        QIcon icon;
        // What a screen reader says for the row when the shown text is not that (a name
        // indented to show its depth), and the row's depth in a tree, 1 at the top (0: the
        // rows are no tree).
        QString spoken;
        int level = 0;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void reset_rows(std::vector<row> rows);
    void append_rows(std::vector<row> rows);
    const row& at(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    int count() const { return static_cast<int>(rows_.size()); }

private:
    std::vector<row> rows_;
};

// A file name as a person can read it: UTF-8 decoded, each byte that is not part of a
// valid sequence, and each control character, in the program's one escaped form
// (text/display_text.h: "caf\xe9.txt"), so two names never look the same.
QString readable_name(const std::string& raw);

} // namespace brimtag
