// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a screen reader meets it: every control Tab stops at has a role and a name
// that says what the control is (not its value), the labels name their boxes, the folder
// list says each folder's level instead of reading out indenting spaces, and long texts
// are read whole.

#include "tests/ui/window_fixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QListView>
#include <algorithm>
#include <filesystem>
#include <set>

namespace brimtag::testing {
namespace {

// Qt's accessibility interfaces are asked what a screen reader would be told about the main
// window's widgets. The fixture prepares a source folder with one subfolder before a test opens
// the window, and the tests then compare roles, names, label relations and folder levels with
// fixed expectations. Most name checks go through one function that turns a widget into a role and
// a name. Captions have to be written before the window starts, as the test of replaced captions
// does.
struct spoken {
    QAccessible::Role role;
    std::string name;
};

// A widget without an interface yields a recognizable placeholder, so the comparison fails with a
// readable name instead of a null dereference.
spoken spoken_for(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (face == nullptr) {
        return {QAccessible::NoRole, "(no interface)"};
    }
    return {face->role(), face->text(QAccessible::Name).toStdString()};
}

class accessible_names_test : public window_test {
protected:
    // The subfolder is created before any test opens the window, because the folder list test
    // expects it as the last row.
    void SetUp() override {
        window_test::SetUp();
        std::filesystem::create_directory(source_ / "sub");
        write_saved_folders("1");
    }
};

// The table is matched with the Tab order by position, so a control added to that order needs a
// row at the same place, and moving one means moving its row.
TEST_F(accessible_names_test, every_control_tab_reaches_has_a_role_and_a_name_of_its_own) {
    show_window();
    frm_Main& w = form();
    const std::vector<std::tuple<control*, QAccessible::Role, std::string>> expected = {
        {&w.opt_CopyMove(0), QAccessible::RadioButton, "Copy mode"},
        {&w.opt_CopyMove(1), QAccessible::RadioButton, "Move mode"},
        {w.cmd_Cancel.get(), QAccessible::Button, "Cancel"},
        {w.cmb_Figure.get(), QAccessible::ComboBox, "Figure"},
        {&w.opt_AddStrings(0), QAccessible::RadioButton, "Number: counter of digits"},
        {&w.opt_AddStrings(1), QAccessible::RadioButton, "A: counter of capital letters"},
        {&w.opt_AddStrings(2), QAccessible::RadioButton, "a: counter of small letters"},
        {&w.opt_AddStrings(3), QAccessible::RadioButton, "DateTime: date-time stamp"},
        {&w.opt_StampSource(0), QAccessible::RadioButton, "Run start stamp"},
        {&w.opt_StampSource(1), QAccessible::RadioButton, "File changed stamp"},
        {&w.opt_StampSource(2), QAccessible::RadioButton, "Photo taken stamp"},
        {w.cmb_DateFormat.get(), QAccessible::ComboBox, "Date format"},
        {w.txt_DateTimeStrings.get(), QAccessible::EditableText, "Date-time stamp preview"},
        {w.chk_Use_Front.get(), QAccessible::CheckBox, "Use Front Text"},
        {w.cmb_Front.get(), QAccessible::ComboBox, "Front Text"},
        {w.chk_Use_Rear.get(), QAccessible::CheckBox, "Use Rear Text"},
        {w.cmb_Rear.get(), QAccessible::ComboBox, "Rear Text"},
        {w.txt_NamePreview.get(), QAccessible::StaticText, "Next name"},
        {w.txt_ViewError.get(), QAccessible::EditableText, "Error lines"},
        {w.drv_From.get(), QAccessible::ComboBox, "Source drive"},
        {w.dir_From.get(), QAccessible::List, "Source folders"},
        {w.cmb_FilePattern_From.get(), QAccessible::ComboBox, "Source file pattern"},
        {w.chk_From_Normal.get(), QAccessible::CheckBox, "Normal files"},
        {w.chk_From_ReadOnly.get(), QAccessible::CheckBox, "ReadOnly files"},
        {w.chk_From_Archive.get(), QAccessible::CheckBox, "Archive files"},
        {w.chk_From_System.get(), QAccessible::CheckBox, "System files"},
        {w.chk_From_Hidden.get(), QAccessible::CheckBox, "Hidden files"},
        {w.file_From.get(), QAccessible::List, "Source files"},
        {w.cmd_Copy.get(), QAccessible::Button, "Copy"},
        {w.drv_To.get(), QAccessible::ComboBox, "Target drive"},
        {w.dir_To.get(), QAccessible::List, "Target folders"},
        {w.cmb_FilePattern_To.get(), QAccessible::ComboBox, "Target file pattern"},
        {w.file_To.get(), QAccessible::List, "Target files"},
    };
    // Every control Tab can reach is in the table.
    const std::vector<control*> order = w.tab_order();
    // This stops the test on a mismatch, because the loop indexes the table by position in the Tab
    // order and would otherwise read past its end.
    ASSERT_EQ(order.size(), expected.size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto& [c, role, name] = expected[i];
        // Controls are compared by address. The test ends at the first misplaced one, since the
        // role and name below would then be checked against another control's row.
        ASSERT_EQ(order[i], c) << "the table is in Tab order; row " << i;
        const spoken heard = spoken_for(c->widget());
        EXPECT_EQ(heard.role, role) << c->name();
        EXPECT_EQ(heard.name, name) << c->name();
        // An editable box's text line says the same name.
        if (QWidget* proxy = c->widget()->focusProxy(); proxy != nullptr) {
            EXPECT_EQ(spoken_for(proxy).name, name) << c->name() << "'s text line";
        }
        // The set refuses a name it already holds, so two controls that sound the same fail here
        // even if the table lists both that way.
        EXPECT_TRUE(names.insert(heard.name).second) << "two controls are both " << heard.name;
    }
    // The value is read as the value, not as the name.
    QAccessibleInterface* figure = QAccessible::queryAccessibleInterface(w.cmb_Figure->widget());
    // The selected figure belongs in the value; the name checked above stays "Figure" whatever is
    // selected.
    EXPECT_EQ(figure->text(QAccessible::Value).toStdString(), "1");
    QAccessibleInterface* drive = QAccessible::queryAccessibleInterface(w.drv_To->widget());
    // No particular drive text is expected, only that there is one to read.
    EXPECT_FALSE(drive->text(QAccessible::Value).isEmpty());
}

// A caption beside a box on screen means nothing to a screen reader unless the two are related, so
// this checks the relation itself and not the wording.
TEST_F(accessible_names_test, the_labels_name_their_boxes) {
    show_window();
    frm_Main& w = form();
    const std::pair<control*, label*> named[] = {
        {w.cmb_Figure.get(), &w.Label1(0)},
        {w.cmb_Front.get(), &w.Label1(1)},
        {w.cmb_Rear.get(), &w.Label1(2)},
        {w.txt_NamePreview.get(), w.lbl_NamePreview.get()},
    };
    for (const auto& [box, caption] : named) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box->widget());
        bool labelled = false;
        // A box may have several relations, so one match among them is enough. The match is on the
        // label's widget, which keeps another label with the same text from passing.
        for (const auto& [other, relation] : face->relations(QAccessible::Label)) {
            labelled = labelled || other->object() == caption->widget();
        }
        EXPECT_TRUE(labelled) << box->name() << " is not labelled by " << caption->name();
    }
}

// The names are built from the captions, not fixed: "Hidden=Concealed" turns into "Concealed
// files", and "A=Caps" changes only the part before the colon. The space and colon that end
// "Before :" are left out of the name, and the check box reuses the trimmed text as "Use Before".
TEST_F(accessible_names_test, replaced_captions_reach_the_names) {
    write_captions("[brimtag]\nA=Caps\nFront_Text=Before :\nHidden=Concealed\n");
    start_window();
    EXPECT_EQ(spoken_for(form().opt_AddStrings(1).widget()).name,
              "Caps: counter of capital letters");
    EXPECT_EQ(spoken_for(form().cmb_Front->widget()).name, "Before");
    EXPECT_EQ(spoken_for(form().chk_Use_Front->widget()).name, "Use Before");
    EXPECT_EQ(spoken_for(form().chk_From_Hidden->widget()).name, "Concealed files");
}

TEST_F(accessible_names_test, folders_are_read_by_name_and_level_without_the_indent) {
    show_window();
    QListView* view = form().dir_From->view();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(list, nullptr);
    // The open folder's chain from "/" down, then its one subfolder a level below it.
    const std::string folder = source_.str();
    // With no slash at the end, each slash in the path stands for one folder below the root. For
    // "/tmp/x" that is 2, and the rows are "/", "tmp", "x" and "sub", hence depth + 2.
    const int depth = static_cast<int>(std::count(folder.begin(), folder.end(), '/'));
    const int rows = view->model()->rowCount();
    ASSERT_EQ(rows, depth + 2);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        // The displayed text does carry the indent, two spaces for each level below the root: row
        // 3 starts with six. Checking it here shows that the spoken name below drops something
        // that is really there.
        EXPECT_TRUE(index.data(Qt::DisplayRole).toString().startsWith(QString(2 * row, ' ')));
        // The list's accessible children are taken in row order, so child and model index describe
        // the same folder.
        QAccessibleInterface* item = list->child(row);
        ASSERT_NE(item, nullptr) << row;
        const QString name = item->text(QAccessible::Name);
        EXPECT_FALSE(name.startsWith(' ')) << row << ": " << name.toStdString();
        // "/" at level 1, each folder of the chain one below, the subfolder below the last.
        EXPECT_EQ(item->text(QAccessible::Description).toStdString(),
                  "Level " + std::to_string(row + 1))
            << name.toStdString();
    }
    // An exact match on the last row also rules out leftover spaces at either end.
    EXPECT_EQ(list->child(rows - 1)->text(QAccessible::Name).toStdString(), "sub");
}

} // namespace
} // namespace brimtag::testing
