// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says for each control: a name that tells what the control is (the
// window shows values, not names, in most of its boxes: "1", "[", "*.*", "/"), the labels
// as the names' source, and a description where the name is not enough. The captions on
// screen are not touched; a name that shows a caption takes it as the caption file left
// it, so the two never disagree.

#include "ui/frm_main/frm_main.h"

#include <initializer_list>
#include <utility>

namespace brimtag {
namespace {

// A label's caption without its closing " :".
std::string caption_named(const control& shown) {
    std::string text = shown.Caption();
    while (!text.empty() && (text.back() == ':' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

void say(control& c, const std::string& name, const std::string& description = {}) {
    c.set_accessible_name(name);
    if (!description.empty()) {
        c.set_accessible_description(description);
    }
}

} // namespace

void frm_Main::describe_for_screen_readers() {
    // The options band.
    say(pic_fra_Sub(0), "Naming options");
    say(pic_fra_Select(0), "Copy mode");
    say(pic_fra_Select(1), "Inserted text");
    say(pic_fra_Select(2), "Front and rear texts");
    say(pic_fra_Select(3), "Error view");
    say(opt_CopyMove(0), opt_CopyMove(0).Caption() + " mode");
    say(opt_CopyMove(1), opt_CopyMove(1).Caption() + " mode");
    const std::pair<int, const char*> kinds[] = {{0, "counter of digits"},
                                                 {1, "counter of capital letters"},
                                                 {2, "counter of small letters"},
                                                 {3, "date-time stamp"}};
    for (const auto& [index, kind] : kinds) {
        say(opt_AddStrings(index), opt_AddStrings(index).Caption() + ": " + kind);
    }
    for (int index = 0; index < 3; ++index) {
        say(opt_StampSource(index), opt_StampSource(index).Caption() + " stamp",
            "Where the date-time stamp comes from");
    }
    say(*cmb_Figure, caption_named(Label1(0)), "Number of positions of the counter");
    Label1(0).set_buddy(*cmb_Figure);
    say(*cmb_DateFormat, "Date format", "The form of the date-time stamp");
    say(*txt_DateTimeStrings, "Date-time stamp preview");
    const std::string front = caption_named(Label1(1));
    const std::string rear = caption_named(Label1(2));
    say(*chk_Use_Front, "Use " + front, "Put the front text before the inserted text");
    say(*cmb_Front, front);
    Label1(1).set_buddy(*cmb_Front);
    say(*chk_Use_Rear, "Use " + rear, "Put the rear text after the inserted text");
    say(*cmb_Rear, rear);
    Label1(2).set_buddy(*cmb_Rear);
    say(*txt_NamePreview, caption_named(*lbl_NamePreview),
        "The name a copy of the first selected file would receive");
    lbl_NamePreview->set_buddy(*txt_NamePreview);
    say(*txt_ViewError, "Error lines");
    say(*prg_Progress, "Copy progress");
    say(*cmd_Cancel, cmd_Cancel->Caption(), "Stop the copy run");

    // The two sides.
    say(pic_fra_Sub(11), "Source drive row");
    say(pic_fra_Sub(12), "Source folder pane");
    say(pic_fra_Sub(13), "Source pattern pane");
    say(pic_fra_Sub(14), "Source file pane");
    say(pic_fra_Sub(21), "Target drive row");
    say(pic_fra_Sub(22), "Target folder pane");
    say(pic_fra_Sub(23), "Target pattern pane");
    say(pic_fra_Sub(24), "Target file pane");
    say(pic_Separater(0), "Splitter between the folder panes and the pattern panes");
    say(pic_Separater(1), "Splitter between the source side and the target side");
    say(*drv_From, "Source drive");
    say(*dir_From, "Source folders");
    say(*cmb_FilePattern_From, "Source file pattern");
    for (control* filter : std::initializer_list<control*>{
             chk_From_Normal.get(), chk_From_ReadOnly.get(), chk_From_Archive.get(),
             chk_From_System.get(), chk_From_Hidden.get()}) {
        say(*filter, filter->Caption() + " files",
            "List the " + filter->Caption() + " files of the source folder");
    }
    say(*file_From, "Source files", "The selected files are the ones copied");
    say(*cmd_Copy, "Copy", "Copy the selected files into the target folder");
    say(*drv_To, "Target drive");
    say(*dir_To, "Target folders");
    say(*cmb_FilePattern_To, "Target file pattern");
    say(*file_To, "Target files");
    say(*lbl_Status, "Status");
}

} // namespace brimtag
