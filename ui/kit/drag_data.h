// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMimeData>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimtag {

// The data of a drag started here: a file list whose entries may be supplied later, only
// when a receiver asks for them. Entries are full paths (raw bytes), numbered from 1.
class drag_data {
public:
    // Declares the drag as a file list (text/uri-list) whose entries come later.
    void SetData_file_list() { declared_ = true; }
    bool has_file_list() const { return declared_; }

    void Clear() { files_.clear(); }
    void Add(const std::string& path) { files_.push_back(path); }
    int Count() const { return static_cast<int>(files_.size()); }
    // Entry 1 is the first; out of range reads empty.
    std::string Files(int number) const;
    const std::vector<std::string>& files() const { return files_; }

private:
    bool declared_ = false;
    std::vector<std::string> files_;
};

// What a drop brought: whether it carried a file list, and its local paths (raw bytes).
struct dropped_data {
    bool has_file_list = false;
    std::vector<std::string> files;
};

inline constexpr const char* uri_list_format = "text/uri-list";

// file:// URL text of a local path, every byte outside the unreserved set and "/" escaped.
std::string file_url_of(const std::string& path);
// The local path of a file:// URL (raw bytes), or nothing for other URLs.
std::optional<std::string> local_path_of(const QUrl& url);

// The drop's file list, read from Qt's drag data.
dropped_data read_drop(const QMimeData* mime);

// Drag data for Qt that asks for its file list only when a receiver retrieves it: each
// retrieval calls the supplier, which fills the drag_data (the OLESetData handler).
class lazy_file_list_mime : public QMimeData {
public:
    lazy_file_list_mime(std::shared_ptr<drag_data> data, std::function<void(drag_data&)> supplier);

    QStringList formats() const override;
    bool hasFormat(const QString& mime_type) const override;
    // How many times a receiver asked for the entries.
    int retrievals() const { return retrievals_; }

protected:
    QVariant retrieveData(const QString& mime_type, QMetaType type) const override;

private:
    std::shared_ptr<drag_data> data_;
    std::function<void(drag_data&)> supplier_;
    mutable int retrievals_ = 0;
};

} // namespace brimtag
