// SPDX-License-Identifier: GPL-3.0-or-later
// Help -> Help and Help -> Version. (File -> Copy is with the copy command, File -> Exit
// with the closing.)

#include "ui/frm_main/frm_main.h"

#include "platform/program_location.h"
#include "ui/about_text.h"
#include "ui/handler_guard.h"
#include "ui/help_file.h"
#include "ui/kit/message_box.h"
#include "ui/version_record.h"

namespace brimtag {

void frm_Main::mnu_Help_Help_Click() {
    run_guarded([this] {
        // Without a help file set, the user gets a notice under the window's own caption, and the
        // early return keeps the empty path from reaching open_help_telling_failure.
        if (HelpFile.empty()) {
            message_box_request request;
            request.text = no_help_text;
            request.title = form_->Caption();
            request.icon = message_icon::information;
            show_message_box(request, form_->widget());
            return true;
        }
        open_help_telling_failure(HelpFile, form_->widget());
        return true;
    });
}

// The request is built afresh on each click, with its text made from program_version(), so the
// handler keeps nothing between clicks.
void frm_Main::mnu_Help_Version_Click() {
    run_guarded([this] {
        message_box_request request;
        request.text = about_text(program_version());
        // The title comes from executable_base_name(), not from the form's caption as in the Help
        // notice.
        request.title = executable_base_name();
        request.icon = message_icon::information;
        request.help_button = true;
        // The box's help button is given the same HelpFile that Help -> Help opens.
        request.help_file = HelpFile;
        request.help_context = 0;
        show_message_box(request, form_->widget());
        return true;
    });
}

} // namespace brimtag
