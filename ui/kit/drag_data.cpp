// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/drag_data.h"

#include <QByteArray>
#include <QList>

namespace brimtag {

// Carries file lists in and out of drags as text/uri-list while keeping paths as raw bytes. On the
// way out, lazy_file_list_mime offers the format as soon as the shared drag_data is declared, and
// runs the supplier only when a receiver retrieves it; the paths then become escaped file URLs. On
// the way in, read_drop turns each local URL back into a path through local_path_of.
std::string drag_data::Files(int number) const {
    if (number < 1 || number > Count()) {
        return {};
    }
    return files_[static_cast<std::size_t>(number - 1)];
}

std::string file_url_of(const std::string& path) {
    // Raw bytes go out percent-escaped, so a name that is not UTF-8 survives the trip.
    const QByteArray escaped =
        QByteArray(path.data(), static_cast<qsizetype>(path.size())).toPercentEncoding("/");
    return "file://" + escaped.toStdString();
}

std::optional<std::string> local_path_of(const QUrl& url) {
    if (!url.isLocalFile()) {
        return std::nullopt;
    }
    // The fully encoded path is plain ASCII, so Latin-1 loses nothing, and "%FF" decodes to the
    // single byte FF without passing through UTF-8.
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    const QByteArray raw = QByteArray::fromPercentEncoding(encoded);
    if (raw.isEmpty()) {
        return std::nullopt;
    }
    return raw.toStdString();
}

dropped_data read_drop(const QMimeData* mime) {
    dropped_data dropped;
    if (mime == nullptr || !mime->hasFormat(QString::fromLatin1(uri_list_format))) {
        return dropped;
    }
    // Set before the URLs are looked at: a drop holding only web links still reports a file list,
    // with no files.
    dropped.has_file_list = true;
    for (const QUrl& url : mime->urls()) {
        if (auto path = local_path_of(url)) {
            dropped.files.push_back(*path);
        }
    }
    return dropped;
}

lazy_file_list_mime::lazy_file_list_mime(std::shared_ptr<drag_data> data,
                                         std::function<void(drag_data&)> supplier)
    : data_(std::move(data)), supplier_(std::move(supplier)) {}

QStringList lazy_file_list_mime::formats() const {
    if (!data_->has_file_list()) {
        return {};
    }
    return {QString::fromLatin1(uri_list_format)};
}

bool lazy_file_list_mime::hasFormat(const QString& mime_type) const {
    return data_->has_file_list() && mime_type == QLatin1String(uri_list_format);
}

QVariant lazy_file_list_mime::retrieveData(const QString& mime_type, QMetaType type) const {
    if (!hasFormat(mime_type)) {
        return QMimeData::retrieveData(mime_type, type);
    }
    ++retrievals_;
    // Runs on each retrieval and nothing here empties the entries first, so a supplier that only
    // adds makes the list grow each time.
    if (supplier_) {
        supplier_(*data_);
    }
    QList<QVariant> urls;
    QByteArray text;
    for (const std::string& path : data_->files()) {
        const std::string url = file_url_of(path);
        urls.append(QUrl::fromEncoded(QByteArray::fromStdString(url)));
        text += QByteArray::fromStdString(url) + "\r\n";
    }
    // QMimeData::urls() asks for a variant list; other requests get the text, one URL per
    // CRLF-ended line.
    if (type.id() == QMetaType::QVariantList) {
        return urls;
    }
    return text;
}

} // namespace brimtag
