#include "batch/batch_result.h"

#include "state/mod_brimtag.h"
#include "platform/program_location.h"
#include "text/str_helpers.h"
#include "ui/kit/message_box.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace brimtag {
namespace {

bool names_something(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

void write_to_standard_output(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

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

batch_result collect_batch_result() {
    batch_result result;
    std::string lines;
    if (va_var_ErrorList.exists()) {
        for (int i = va_var_ErrorList.lower(); i <= va_var_ErrorList.upper(); ++i) {
            if (!va_var_ErrorList[i].empty()) {
                lines += va_var_ErrorList[i];
                lines += "\r\n";
            }
        }
    }
    result.has_errors = !lines.empty();
    result.text = result.has_errors ? "Error\r\n" + lines : std::string("BrimTag done...");
    return result;
}

std::string terminal_text(const std::string& text) {
    std::string out = Str_Replace(text, "\r\n", "\n");
    if (out.empty() || out.back() != '\n') {
        out += '\n';
    }
    return out;
}

bool has_desktop_session() {
    return names_something("DISPLAY") || names_something("WAYLAND_DISPLAY");
}

void show_batch_result(const batch_result& result) {
    if (has_desktop_session()) {
        show_result_box(result);
    } else {
        write_to_standard_output(terminal_text(result.text));
    }
}

} // namespace brimtag
