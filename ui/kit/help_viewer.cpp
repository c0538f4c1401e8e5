// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/help_viewer.h"

#include "text/file_helpers.h"
#include "ui/kit/drag_data.h"

#include <QDesktopServices>
#include <QUrl>
#include <filesystem>
#include <sys/stat.h>

namespace brimtag {

namespace {

bool recording = false;
std::vector<std::string>& recorded() {
    static std::vector<std::string> urls;
    return urls;
}

bool is_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string document_name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name + ".html";
}

} // namespace

std::string help_document_path(const std::string& help_file) {
    const std::string name = document_name_of(help_file);
    const std::string beside = join_path(folder_of(help_file), name);
    const std::string installed =
        std::filesystem::path(join_path(folder_of(help_file), "../share/brimtag/" + name))
            .lexically_normal()
            .string();
    const std::string built_for = join_path(BRIMTAG_INSTALL_DATA_FOLDER, name);
    for (const std::string* candidate : {&beside, &installed, &built_for}) {
        if (is_file(*candidate)) {
            return *candidate;
        }
    }
    return beside;
}

std::string help_document_url(const std::string& help_file) {
    return file_url_of(help_document_path(help_file));
}

bool show_help_contents(const std::string& help_file) {
    const std::string url = help_document_url(help_file);
    if (recording) {
        recorded().push_back(url);
        return true;
    }
    return QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url)));
}

void record_help_instead_of_opening(bool on) {
    recording = on;
}

std::vector<std::string> take_recorded_help_urls() {
    std::vector<std::string> urls;
    urls.swap(recorded());
    return urls;
}

} // namespace brimtag
