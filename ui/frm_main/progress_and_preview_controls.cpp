// The controls the window has beyond its designed tree, placed where they move nothing:
// the progress line in the copy-mode frame, whose lower part is free (its second option
// is hidden), and the name preview in the front and rear frame, below the rear box.

#include "ui/frm_main/frm_main.h"

namespace brimtag {

void frm_Main::compose_progress_and_preview() {
    QWidget* mode = pic_fra_Select(0).widget();
    lbl_Progress = std::make_unique<label>(mode, "lbl_Progress", "");
    lbl_Progress->set_place(105, 1365, 1170, 225);
    lbl_Progress->set_Transparent(true);
    lbl_Progress->set_Visible(false);
    prg_Progress = std::make_unique<progress_bar>(mode, "prg_Progress");
    prg_Progress->set_place(105, 1680, 1170, 225);
    prg_Progress->set_Visible(false);

    QWidget* texts = pic_fra_Select(2).widget();
    lbl_NamePreview = std::make_unique<label>(texts, "lbl_NamePreview", "Next name :");
    lbl_NamePreview->set_place(105, 1470, 1590, 225);
    lbl_NamePreview->set_Transparent(true);
    lbl_NamePreview->widget()->setFont(japanese_gothic_font(9));
    txt_NamePreview = std::make_unique<text_box>(texts, "txt_NamePreview", false);
    txt_NamePreview->set_place(105, 1785, 1590, 270);
    txt_NamePreview->set_Locked(true);
    txt_NamePreview->widget()->setFont(japanese_gothic_font(9));
}

} // namespace brimtag
