// SPDX-License-Identifier: GPL-3.0-or-later
// The control tree of the window: kinds, nesting, design places, captions, fonts and
// colours, as the window is designed. Nothing here raises a handler: the events are
// connected afterwards (event_wiring.cpp), so the design values are not start-up
// assignments.

#include "ui/frm_main/frm_main.h"

#include "ui/pictures.h"
#include "ui/start_folder.h"

#include <QApplication>
#include <QKeySequence>
#include <stdexcept>

namespace brimtag {

namespace {

constexpr int design_font_points = 9;

void use_japanese_font(control& c) {
    c.widget()->setFont(japanese_gothic_font(design_font_points));
}

std::unique_ptr<picture_box> make_panel(QWidget* container, const std::string& name, int left,
                                        int top, int width, int height) {
    auto box = std::make_unique<picture_box>(container, name);
    box->set_place(left, top, width, height);
    box->set_BackColor(system_colour::window_background);
    return box;
}

template <class Control, class... Args>
std::unique_ptr<Control> make_control(QWidget* container, const std::string& name, int left,
                                      int top, int width, int height, Args&&... args) {
    auto made = std::make_unique<Control>(container, name, std::forward<Args>(args)...);
    made->set_place(left, top, width, height);
    return made;
}

std::unique_ptr<label> make_label(QWidget* container, const std::string& name, int left, int top,
                                  int width, int height, const std::string& caption) {
    auto made = make_control<label>(container, name, left, top, width, height, caption);
    made->set_Alignment(alignment::right);
    made->set_Transparent(true);
    use_japanese_font(*made);
    return made;
}

std::unique_ptr<combo_box> make_combo(QWidget* container, const std::string& name, int left,
                                      int top, int width, int height, bool sorted,
                                      const std::string& text) {
    auto made = make_control<combo_box>(container, name, left, top, width, height, sorted);
    made->set_Text(text);
    return made;
}

} // namespace

frm_Main::frm_Main() : form_(std::make_unique<form_window>("frm_Main")) {
    compose_controls();
    connect_events();
    Form_Load();
    show_stamp_source_choice();
    // The names take the captions the caption file gave.
    describe_for_screen_readers();
    follow_shown_folders();
}

frm_Main::~frm_Main() {
    // Focus leaving a box runs its handler: let that happen while every control is whole.
    if (QWidget* focus = QApplication::focusWidget();
        focus != nullptr && form_->widget()->isAncestorOf(focus)) {
        focus->clearFocus();
    }
    form_->on_resize = nullptr;
    form_->on_unload = nullptr;
    // The members go in reverse order of their declaration: the controls before the
    // containers that hold them, the window last (frm_main.h).
}

void frm_Main::Show() {
    form_->widget()->show();
    file_From->release_listing();
    file_To->release_listing();
}

picture_box& frm_Main::pic_fra_Sub(int index) {
    if (index == 0) {
        return *pic_fra_Sub_0_;
    }
    if (index >= 11 && index <= 14) {
        return *pic_fra_Sub_From_.at(static_cast<std::size_t>(index - 11));
    }
    if (index >= 21 && index <= 24) {
        return *pic_fra_Sub_To_.at(static_cast<std::size_t>(index - 21));
    }
    throw std::out_of_range("pic_fra_Sub has no member " + std::to_string(index));
}

void frm_Main::compose_controls() {
    form_->set_Caption("Form1");
    form_->widget()->setWindowIcon(window_icon());
    // The panels and bars are designed in the window-background colour; start-up gives
    // most of them the window's own colour.
    form_->widget()->setAutoFillBackground(true);
    compose_menus();
    compose_status_line();
    pic_fra_Main = make_panel(form_->client(), "pic_fra_Main", 0, 0, 11880, 8310);
    compose_top_panel();
    compose_progress_and_preview();
    compose_stamp_source_choice();
    compose_source_column();
    compose_target_column();
    // Start-up gives the file lists their folders, patterns and flags, with every event
    // in its place, but their files are read once the window shows (Show): a saved folder
    // of 100,000 files does not keep the window from coming up.
    file_From->hold_listing();
    file_To->hold_listing();
    set_tab_order();
    open_start_folders();
}

std::vector<control*> frm_Main::tab_order() {
    return {&opt_CopyMove(0),
            &opt_CopyMove(1),
            cmd_Cancel.get(),
            cmb_Figure.get(),
            &opt_AddStrings(0),
            &opt_AddStrings(1),
            &opt_AddStrings(2),
            &opt_AddStrings(3),
            &opt_StampSource(0),
            &opt_StampSource(1),
            &opt_StampSource(2),
            cmb_DateFormat.get(),
            txt_DateTimeStrings.get(),
            chk_Use_Front.get(),
            cmb_Front.get(),
            chk_Use_Rear.get(),
            cmb_Rear.get(),
            txt_NamePreview.get(),
            txt_ViewError.get(),
            drv_From.get(),
            dir_From.get(),
            cmb_FilePattern_From.get(),
            chk_From_Normal.get(),
            chk_From_ReadOnly.get(),
            chk_From_Archive.get(),
            chk_From_System.get(),
            chk_From_Hidden.get(),
            file_From.get(),
            cmd_Copy.get(),
            drv_To.get(),
            dir_To.get(),
            cmb_FilePattern_To.get(),
            file_To.get()};
}

// Tab goes through the window in reading order: the options band from left to right, then
// the source column from top to bottom, the copy button, and the target column.
void frm_Main::set_tab_order() {
    const std::vector<control*> order = tab_order();
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
    }
}

// Like any browser, the lists start on a folder of their own before start-up opens the
// saved ones: the user's home folder. A side whose saved folder cannot be opened keeps
// showing it, so the user can still browse from there.
void frm_Main::open_start_folders() {
    const std::string start = first_start_folder();
    drv_From->set_Drive(start);
    dir_From->set_Path(start);
    file_From->set_Path(start);
    drv_To->set_Drive(start);
    dir_To->set_Path(start);
    file_To->set_Path(start);
}

void frm_Main::compose_top_panel() {
    QWidget* main = pic_fra_Main->widget();
    pic_fra_Sub_0_ = make_panel(main, "pic_fra_Sub(0)", 105, 105, 11565, 2535);
    QWidget* top = pic_fra_Sub_0_->widget();

    // The copy-mode frame.
    pic_fra_Select_[0] = make_panel(top, "pic_fra_Select(0)", 105, 105, 1380, 2325);
    QWidget* mode = pic_fra_Select_[0]->widget();
    opt_CopyMove_[0] = make_control<option_button>(mode, "opt_CopyMove(0)", 105, 105, 1170, 225,
                                                   std::string("Copy"));
    opt_CopyMove_[1] = make_control<option_button>(mode, "opt_CopyMove(1)", 105, 420, 1170, 225,
                                                   std::string("Move"));
    opt_CopyMove_[1]->set_Visible(false);

    // The counter and stamp frame.
    pic_fra_Select_[1] = make_panel(top, "pic_fra_Select(1)", 1575, 105, 2745, 2325);
    QWidget* counter = pic_fra_Select_[1]->widget();
    Label1_[0] = make_label(counter, "Label1(0)", 105, 105, 855, 225, "Figure :");
    cmb_Figure = make_combo(counter, "cmb_Figure", 1050, 105, 960, 300, false, "1");
    const char* kinds[] = {"Number", "A", "a", "DateTime"};
    for (int i = 0; i < 4; ++i) {
        const int width = i == 3 ? 1800 : 960;
        opt_AddStrings_.at(static_cast<std::size_t>(i)) =
            make_control<option_button>(counter, "opt_AddStrings(" + std::to_string(i) + ")", 105,
                                        420 + 315 * i, width, 225, std::string(kinds[i]));
    }
    cmb_DateFormat = make_combo(counter, "cmb_DateFormat", 105, 1575, 2535, 300, false, "");
    txt_DateTimeStrings = make_control<text_box>(counter, "txt_DateTimeStrings", 105, 1890, 2535,
                                                 270, false, scroll_bars::none);
    txt_DateTimeStrings->set_Locked(true);
    timer_DateTime_String = std::make_unique<timer>("timer_DateTime_String");

    // The front and rear frame.
    pic_fra_Select_[2] = make_panel(top, "pic_fra_Select(2)", 4410, 105, 1800, 2325);
    QWidget* texts = pic_fra_Select_[2]->widget();
    Label1_[1] = make_label(texts, "Label1(1)", 105, 105, 1170, 225, "Front Text :");
    chk_Use_Front =
        make_control<check_box>(texts, "chk_Use_Front", 1365, 105, 330, 225, std::string());
    cmb_Front = make_combo(texts, "cmb_Front", 420, 315, 1275, 300, true, "[");
    Label1_[2] = make_label(texts, "Label1(2)", 105, 735, 1170, 225, "Rear Text :");
    chk_Use_Rear =
        make_control<check_box>(texts, "chk_Use_Rear", 1365, 735, 330, 225, std::string());
    cmb_Rear = make_combo(texts, "cmb_Rear", 315, 945, 1380, 300, true, "]");

    // The error-view frame.
    pic_fra_Select_[3] = make_panel(top, "pic_fra_Select(3)", 6300, 105, 2325, 2325);
    txt_ViewError = make_control<text_box>(pic_fra_Select_[3]->widget(), "txt_ViewError", 105, 105,
                                           2010, 1065, true, scroll_bars::both);
    txt_ViewError->set_Locked(true);

    for (auto& frame : pic_fra_Select_) {
        use_japanese_font(*frame);
    }
    for (auto& option : opt_CopyMove_) {
        use_japanese_font(*option);
    }
    for (auto& option : opt_AddStrings_) {
        use_japanese_font(*option);
    }
    // The boxes of the panel are a single line of 300 twips (270 for the preview): the
    // desktop's default face is taller than that and loses its underscores (the
    // default date format is all underscores between its fields), the panel's own face
    // fits.
    for (control* box : std::initializer_list<control*>{cmb_Figure.get(), cmb_DateFormat.get(),
                                                        txt_DateTimeStrings.get(), cmb_Front.get(),
                                                        cmb_Rear.get()}) {
        use_japanese_font(*box);
    }
}

void frm_Main::compose_source_column() {
    QWidget* main = pic_fra_Main->widget();
    pic_fra_Sub_From_[0] = make_panel(main, "pic_fra_Sub(11)", 105, 2730, 5265, 540);
    drv_From =
        make_control<drive_list>(pic_fra_Sub_From_[0]->widget(), "drv_From", 105, 105, 4425, 300);

    pic_fra_Sub_From_[1] = make_panel(main, "pic_fra_Sub(12)", 105, 3255, 5265, 2325);
    dir_From =
        make_control<folder_list>(pic_fra_Sub_From_[1]->widget(), "dir_From", 105, 105, 4530, 1770);

    pic_Separater_[0] = make_panel(main, "pic_Separater(0)", 105, 5670, 11565, 120);
    pic_Separater_[0]->set_BackColor(system_colour::button_shadow);

    pic_fra_Sub_From_[2] = make_panel(main, "pic_fra_Sub(13)", 105, 5880, 5265, 855);
    QWidget* patterns = pic_fra_Sub_From_[2]->widget();
    cmb_FilePattern_From =
        make_combo(patterns, "cmb_FilePattern_From", 0, 0, 4425, 300, true, "*.*");
    chk_From_Normal = make_control<check_box>(patterns, "chk_From_Normal", 105, 315, 1590, 180,
                                              std::string("Normal"));
    chk_From_ReadOnly = make_control<check_box>(patterns, "chk_From_ReadOnly", 1785, 315, 1590, 180,
                                                std::string("ReadOnly"));
    chk_From_Archive = make_control<check_box>(patterns, "chk_From_Archive", 3465, 315, 1590, 180,
                                               std::string("Archive"));
    chk_From_System = make_control<check_box>(patterns, "chk_From_System", 105, 525, 1590, 180,
                                              std::string("System"));
    chk_From_Hidden = make_control<check_box>(patterns, "chk_From_Hidden", 1785, 525, 1590, 180,
                                              std::string("Hidden"));

    pic_fra_Sub_From_[3] = make_panel(main, "pic_fra_Sub(14)", 105, 6720, 5265, 1485);
    file_From =
        make_control<file_list>(pic_fra_Sub_From_[3]->widget(), "file_From", 105, 105, 4425, 1170);

    // The vertical bar comes after the horizontal one, so it lies above it where they
    // cross; the copy button rides on it.
    pic_Separater_[1] = make_panel(main, "pic_Separater(1)", 5460, 2730, 855, 5475);
    for (auto& bar : pic_Separater_) {
        bar->set_Grip(true);
    }
    cmd_Copy = make_control<command_button>(pic_Separater_[1]->widget(), "cmd_Copy", 105, 2730, 645,
                                            645, std::string());
    cmd_Copy->set_Picture(copy_button_picture());
    // The button shows only a picture: say in words what it does.
    cmd_Copy->set_ToolTipText("Copy the selected files into the target folder (Ctrl+Enter)");
}

void frm_Main::compose_target_column() {
    QWidget* main = pic_fra_Main->widget();
    pic_fra_Sub_To_[0] = make_panel(main, "pic_fra_Sub(21)", 6405, 2730, 5265, 540);
    drv_To = make_control<drive_list>(pic_fra_Sub_To_[0]->widget(), "drv_To", 735, 105, 4215, 300);

    pic_fra_Sub_To_[1] = make_panel(main, "pic_fra_Sub(22)", 6405, 3255, 5265, 2325);
    dir_To =
        make_control<folder_list>(pic_fra_Sub_To_[1]->widget(), "dir_To", 735, 105, 4320, 1770);

    pic_fra_Sub_To_[2] = make_panel(main, "pic_fra_Sub(23)", 6405, 5880, 5265, 855);
    cmb_FilePattern_To = make_combo(pic_fra_Sub_To_[2]->widget(), "cmb_FilePattern_To", 0, 0, 4425,
                                    300, true, "*.*");

    pic_fra_Sub_To_[3] = make_panel(main, "pic_fra_Sub(24)", 6405, 6720, 5265, 1485);
    file_To =
        make_control<file_list>(pic_fra_Sub_To_[3]->widget(), "file_To", 630, 105, 4425, 1170);
}

void frm_Main::compose_menus() {
    QMenuBar* bar = form_->menu_bar();
    // The underlined letters open the menus with Alt and choose their items.
    mnu_File = std::make_unique<menu_item>(bar, "mnu_File", "&File");
    mnu_File_Copy = std::make_unique<menu_item>(*mnu_File, "mnu_File_Copy", "&Copy");
    mnu_File_Preview =
        std::make_unique<menu_item>(*mnu_File, "mnu_File_Preview", "&Preview copy...");
    mnu_File_Undo = std::make_unique<menu_item>(*mnu_File, "mnu_File_Undo", "&Undo last copy");
    // Checked: each copy is read back from the disk before it receives its name.
    mnu_File_Verify = std::make_unique<menu_item>(*mnu_File, "mnu_File_Verify", "&Verify copies");
    mnu_File_Verify->action()->setCheckable(true);
    mnu_Space_00 = std::make_unique<menu_item>(*mnu_File, "mnu_Space_00", "-");
    mnu_File_Exit = std::make_unique<menu_item>(*mnu_File, "mnu_File_Exit", "E&xit");
    mnu_Help = std::make_unique<menu_item>(bar, "mnu_Help", "&Help");
    mnu_Help_Help = std::make_unique<menu_item>(*mnu_Help, "mnu_Help_Help", "&Help");
    mnu_Help_Version = std::make_unique<menu_item>(*mnu_Help, "mnu_Help_Version", "&Version");
    // Ctrl+Enter copies from any control of the window, as the copy button does.
    mnu_File_Copy->set_Shortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    form_->widget()->addAction(mnu_File_Copy->action());
    // F1 opens the help and Ctrl+Q closes the window, as on the rest of the desktop.
    mnu_Help_Help->set_Shortcuts({QKeySequence(Qt::Key_F1)});
    form_->widget()->addAction(mnu_Help_Help->action());
    mnu_File_Exit->set_Shortcuts({QKeySequence(Qt::CTRL | Qt::Key_Q)});
    form_->widget()->addAction(mnu_File_Exit->action());
    // Ctrl+Shift+Enter previews the run the copy command would make.
    mnu_File_Preview->set_Shortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Return),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Enter)});
    form_->widget()->addAction(mnu_File_Preview->action());
}

} // namespace brimtag
