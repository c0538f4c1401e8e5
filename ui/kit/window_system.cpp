// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/window_system.h"

#include "platform/desktop_session.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace brimtag {
namespace {

// Chooses the Qt platforms that can be opened here and makes the application on them, turning a
// fatal Qt message into an exit status. Candidate names come from the environment or the display
// probe, pass through one filter that shares a single probe result, and leave as a ";" list. While
// the application is constructed, a message handler is in place; being a plain function, it finds
// the refusal callback and the previous handler in function-local statics, which are set
// beforehand.
bool wayland_plugin_installed() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
    return !platforms.entryList({"libqwayland*.so"}, QDir::Files).isEmpty();
}

// The displays, probed once and only when a platform that needs one is considered: a
// platform that needs none (offscreen) never waits on a display.
class displays_once {
public:
    const display_answers& get() {
        if (!probed_) {
            answers_ = reachable_displays();
            probed_ = true;
        }
        return answers_;
    }

private:
    bool probed_ = false;
    display_answers answers_;
};

// Whether Qt's platform of that name (options after ":" aside) can be opened here.
bool can_open(const std::string& entry, displays_once& displays) {
    // Without a ":" find gives npos and substr keeps the whole entry; "wayland:x" becomes
    // "wayland".
    const std::string name = entry.substr(0, entry.find(':'));
    if (name == "xcb") {
        return displays.get().x11;
    }
    // A prefix match, so "wayland-egl" depends on the same display and plugin as "wayland".
    if (name.rfind("wayland", 0) == 0) {
        return displays.get().wayland && wayland_plugin_installed();
    }
    return !name.empty();
}

std::string joined(const QStringList& names) {
    return names.join(';').toStdString();
}

std::function<int()>& refusal() {
    static std::function<int()> handler;
    return handler;
}

QtMessageHandler& handler_before() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Qt's fatal message while the application is made: its platform could not be opened
// after all. Qt would abort after this call, so the process ends here.
void on_qt_message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    if (type != QtFatalMsg) {
        if (handler_before() != nullptr) {
            handler_before()(type, context, text);
        } else {
            std::fprintf(stderr, "%s\n", bytes.constData());
        }
        return;
    }
    // Earlier output goes out before anything the refusal callback prints.
    std::fflush(stdout);
    const int status = refusal() ? refusal()() : EXIT_FAILURE;
    // _exit skips the flushing of stdio buffers, so what the callback wrote would be lost without
    // this.
    std::fflush(nullptr);
    ::_exit(status);
}

} // namespace

std::optional<std::string> qt_platform_to_open() {
    displays_once displays;
    QStringList usable;
    // An empty variable counts as unset. A set one whose entries all fail gives no platform, with
    // no fallback to the session's displays.
    if (const char* chosen = std::getenv("QT_QPA_PLATFORM"); chosen != nullptr && *chosen) {
        for (const QString& entry : QString::fromLocal8Bit(chosen).split(';', Qt::SkipEmptyParts)) {
            if (can_open(entry.toStdString(), displays)) {
                usable << entry;
            }
        }
    } else {
        const char* session = std::getenv("XDG_SESSION_TYPE");
        const bool wayland_first = session != nullptr && std::string(session) == "wayland";
        if (can_open("wayland", displays)) {
            usable << "wayland";
        }
        if (can_open("xcb", displays)) {
            if (wayland_first) {
                usable << "xcb";
            } else {
                // With both displays answering, a Wayland session gives "wayland;xcb", any other
                // "xcb;wayland".
                usable.prepend("xcb");
            }
        }
    }
    if (usable.isEmpty()) {
        return std::nullopt;
    }
    return joined(usable);
}

bool shows_nothing(const std::string& platform) {
    // Only the first entry counts: "offscreen:x;xcb" is cut to "offscreen:x", then to "offscreen".
    const std::string first = platform.substr(0, platform.find(';'));
    const std::string name = first.substr(0, first.find(':'));
    return name == "offscreen" || name == "minimal";
}

std::unique_ptr<QApplication> open_application(const std::string& platform,
                                               std::function<int()> refused) {
    // QApplication keeps references to argc and argv, so these and the strings behind them are
    // static to outlive this call.
    static int argc = 3;
    static char name[] = "brimtag";
    static char option[] = "-platform";
    static std::string chosen;
    chosen = platform;
    static char* argv[] = {name, option, nullptr, nullptr};
    argv[2] = chosen.data();
    refusal() = std::move(refused);
    handler_before() = qInstallMessageHandler(on_qt_message);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(handler_before());
    refusal() = nullptr;
    return application;
}

} // namespace brimtag
