// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/help_viewer.h"

#include "text/file_helpers.h"
#include "ui/kit/drag_data.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <filesystem>
#include <sys/stat.h>

namespace brimtag {

namespace {

// Turns the path of a help file into the HTML document to show and asks the desktop to open it.
// show_help_contents() builds the URL, then either stores it, while recording is on, or starts
// xdg-open and falls back on Qt's opener if that cannot start. xdg-open runs on after the call, so
// its exit status arrives later through the process's finished signal, and the processes still
// alive are kept in one list that wait_for_help_openers() works through.
bool recording = false;
std::vector<std::string>& recorded() {
    static std::vector<std::string> urls;
    return urls;
}

// stat() follows symbolic links, so a link to a regular file counts; a folder or a path that
// cannot be read does not.
bool is_file(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "/a.hlp" gives "/", not an empty string, and a bare "a.hlp" gives ".".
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
    // Only the last extension goes: "a.b.hlp" becomes "a.b.html". A dot at the very start is part
    // of the name, so ".hlp" becomes ".hlp.html".
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name + ".html";
}

// xdg-open's exit status when it finds no program for the document.
constexpr int no_program_found = 3;

std::vector<QPointer<QProcess>>& openers() {
    static std::vector<QPointer<QProcess>> running;
    return running;
}

// Qt's own opener takes the start of xdg-open for the document shown; xdg-open's exit
// status says whether it found a program. False when it is not installed or cannot start.
bool open_with_xdg_open(const std::string& url, const std::function<void()>& no_viewer) {
    const QString xdg_open = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdg_open.isEmpty()) {
        return false;
    }
    // Owned by the application: a viewer xdg-open waits for may outlive this call.
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, process,
                     [process, no_viewer](int code, QProcess::ExitStatus status) {
                         // The code means something only after a normal exit; after a crash it is
                         // not xdg-open's answer.
                         if (status == QProcess::NormalExit && code == no_program_found &&
                             no_viewer) {
                             no_viewer();
                         }
                         // Deleted later because this runs inside the process's own signal.
                         process->deleteLater();
                     });
    process->start(xdg_open, {QString::fromStdString(url)});
    // Waits without a time limit. A failed start raises no finished signal, so no_viewer is not
    // called and false tells the caller instead.
    if (!process->waitForStarted(-1)) {
        delete process;
        return false;
    }
    // A QPointer turns null once its process is deleted; dropping those here keeps the list from
    // growing with each opening.
    std::erase_if(openers(), [](const QPointer<QProcess>& each) { return each.isNull(); });
    openers().emplace_back(process);
    return true;
}

} // namespace

std::string help_document_path(const std::string& help_file) {
    const std::string name = document_name_of(help_file);
    const std::string beside = join_path(folder_of(help_file), name);
    // Folds the ".." by text alone: "/opt/x/bin/../share/brimtag/a.html" becomes
    // "/opt/x/share/brimtag/a.html".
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

bool show_help_contents(const std::string& help_file, const std::function<void()>& no_viewer) {
    const std::string url = help_document_url(help_file);
    if (recording) {
        recorded().push_back(url);
        return true;
    }
    // Qt's opener is tried only when xdg-open is absent or did not start, not when it later
    // reports that it found no program. fromEncoded() keeps the URL's percent escapes from being
    // encoded a second time.
    return open_with_xdg_open(url, no_viewer) ||
           QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url)));
}

void record_help_instead_of_opening(bool on) {
    recording = on;
}

std::vector<std::string> take_recorded_help_urls() {
    std::vector<std::string> urls;
    urls.swap(recorded());
    return urls;
}

void wait_for_help_openers() {
    // Goes over a copy: finished handlers run inside waitForFinished(), and one that opens help
    // again would change the list during the loop.
    for (const QPointer<QProcess>& process : std::vector<QPointer<QProcess>>(openers())) {
        if (!process.isNull() && process->state() != QProcess::NotRunning) {
            process->waitForFinished(-1);
        }
    }
    // Carries out the handlers' deleteLater() calls now, without needing a turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace brimtag
