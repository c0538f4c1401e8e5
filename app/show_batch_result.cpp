// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/show_batch_result.h"

#include "platform/desktop_session.h"
#include "platform/exit_status.h"
#include "platform/program_location.h"
#include "platform/standard_output.h"
#include "ui/kit/message_box.h"
#include "ui/kit/window_system.h"

#include <QApplication>

#include <memory>
#include <optional>
#include <string>

namespace brimtag {
namespace {

void show_result_box(const batch_result& result, const std::string& platform) {
    std::unique_ptr<QApplication> application;
    if (QApplication::instance() == nullptr) {
        // Should the display refuse us after all, the result still reaches the user.
        application = open_application(platform, [&result] {
            print_batch_result(result);
            return finish_standard_output(result.has_errors ? exit_errors : exit_done);
        });
    }
    message_box_request request;
    request.text = result.text;
    request.title = executable_base_name();
    request.icon = result.has_errors ? message_icon::warning : message_icon::information;
    request.help_button = true;
    // Only the window sets the help file; here it stays empty, so Help says that no help
    // can be shown and the result stays on the screen.
    request.help_file.clear();
    request.help_context = 0;
    show_message_box(request);
}

} // namespace

void show_batch_result(const batch_result& result) {
    // A display that cannot be reached never costs the result: it goes to standard
    // output then, as without a desktop session; so it does on a platform that shows
    // nothing, unless the caller already runs an application there (the tests, which
    // answer the box themselves).
    if (has_desktop_session()) {
        if (const std::optional<std::string> platform = qt_platform_to_open()) {
            if (QApplication::instance() != nullptr || !shows_nothing(*platform)) {
                show_result_box(result, *platform);
                return;
            }
        }
    }
    print_batch_result(result);
}

} // namespace brimtag
