#include "app/show_batch_result.h"

#include "platform/desktop_session.h"
#include "platform/program_location.h"
#include "ui/kit/message_box.h"

#include <QApplication>

#include <memory>

namespace brimtag {
namespace {

void show_result_box(const batch_result& result) {
    // Qt is given only the program's name: the user's arguments are file names and
    // options of ours, never options of the window system ("-style", "-platform").
    static int argc = 1;
    static char name[] = "brimtag";
    static char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    if (QApplication::instance() == nullptr) {
        application = std::make_unique<QApplication>(argc, argv);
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
    if (has_desktop_session()) {
        show_result_box(result);
    } else {
        print_batch_result(result);
    }
}

} // namespace brimtag
