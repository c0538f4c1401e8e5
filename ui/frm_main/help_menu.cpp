// SPDX-License-Identifier: GPL-3.0-or-later
// Help -> Help and Help -> Version. (File -> Copy is with the copy command, File -> Exit
// with the closing.)

#include "ui/frm_main/frm_main.h"

#include "platform/program_location.h"
#include "ui/about_text.h"
#include "ui/handler_guard.h"
#include "ui/help_file.h"
#include "ui/kit/help_viewer.h"
#include "ui/kit/message_box.h"
#include "ui/version_record.h"

#include <QPointer>
#include <exception>

namespace brimtag {

namespace {

// The description of a failure of the help viewer, in a box of its own.
void show_help_failure(const std::string& description, QWidget* parent) {
    message_box_request request;
    request.text = description;
    request.icon = message_icon::none;
    show_message_box(request, parent);
}

} // namespace

void frm_Main::mnu_Help_Help_Click() {
    run_guarded([this] {
        if (HelpFile.empty()) {
            message_box_request request;
            request.text = no_help_text;
            request.title = form_->Caption();
            request.icon = message_icon::information;
            show_message_box(request, form_->widget());
            return true;
        }
        std::string failure;
        try {
            // Said with the document's path: the one a user can open by other means; at
            // once when the desktop has no opener at all, or when the opener answers that
            // it found no program (the window may be gone by then).
            const std::string no_program =
                "No program was found to show the help document " + help_document_path(HelpFile);
            const QPointer<QWidget> window = form_->widget();
            const auto no_viewer = [no_program, window] {
                try {
                    if (!window.isNull()) {
                        show_help_failure(no_program, window);
                    }
                } catch (const std::exception&) {
                    // The box could not be shown; nothing else is left to do.
                }
            };
            if (!show_help_contents(HelpFile, no_viewer)) {
                failure = no_program;
            }
        } catch (const std::exception& error) {
            failure = error.what();
        }
        if (!failure.empty()) {
            show_help_failure(failure, form_->widget());
        }
        return true;
    });
}

void frm_Main::mnu_Help_Version_Click() {
    run_guarded([this] {
        message_box_request request;
        request.text = about_text(program_version());
        request.title = executable_base_name();
        request.icon = message_icon::information;
        request.help_button = true;
        request.help_file = HelpFile;
        request.help_context = 0;
        show_message_box(request, form_->widget());
        return true;
    });
}

} // namespace brimtag
