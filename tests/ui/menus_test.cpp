// SPDX-License-Identifier: GPL-3.0-or-later
// The menus: their order and captions, Help with and without a help file, the about box
// and its Help button, and where the help viewer finds the help document.

#include "tests/ui/window_fixture.h"

#include "ui/about_text.h"
#include "ui/help_file.h"
#include "ui/kit/drag_data.h"
#include "ui/kit/help_viewer.h"
#include "ui/kit/message_box.h"

#include <QMenu>
#include <cstdlib>
#include <sys/stat.h>

namespace brimtag::testing {
namespace {

// Triggers the window's menu actions and then reads back what came of them: the message boxes
// shown and the help URLs opened. Both records live outside the fixture, so it clears them before
// each test. A test queues the answers to its boxes before it triggers the action that shows them.
// Help URLs are recorded instead of opened, except in the test that turns this off to run a script
// in place of the desktop's opener. The last two tests need no window and call the text and path
// functions directly.
class menus_test : public window_test {
protected:
    void SetUp() override {
        window_test::SetUp();
        record_help_instead_of_opening(true);
        // The results are dropped on purpose: boxes or URLs left from an earlier test would be
        // counted in this one.
        take_recorded_help_urls();
        take_shown_message_boxes();
        show_window();
    }
    void TearDown() override {
        // Answers still queued must not close a box in a later test.
        stop_answering_message_boxes();
        record_help_instead_of_opening(false);
        window_test::TearDown();
    }
};

TEST_F(menus_test, the_menu_bar_holds_file_and_help_in_order) {
    std::vector<std::string> file_items;
    for (QAction* action : form().mnu_File->menu()->actions()) {
        // A separator is written as "-", so its place before Exit is checked too. The ampersands
        // are Qt's mnemonic marks and part of the compared text.
        file_items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    }
    EXPECT_EQ(file_items, (std::vector<std::string>{"&Copy", "&Preview copy...", "&Undo last copy",
                                                    "&Verify copies", "-", "E&xit"}));
    std::vector<std::string> help_items;
    for (QAction* action : form().mnu_Help->menu()->actions()) {
        help_items.push_back(action->text().toStdString());
    }
    EXPECT_EQ(help_items, (std::vector<std::string>{"&Help", "&Version"}));
}

TEST_F(menus_test, help_without_a_help_file_says_so_in_the_window_s_name) {
    // HelpFile is shared state that is already filled once the window is up, so it is emptied
    // here, just before the action reads it.
    HelpFile.clear();
    answer_message_boxes_in_advance({message_button::ok});
    form().mnu_Help_Help->action()->trigger();
    const std::vector<shown_message_box> shown = take_shown_message_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, no_help_text);
    EXPECT_EQ(shown[0].title, "BrimTag");
    EXPECT_EQ(shown[0].icon, message_icon::information);
    EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(take_recorded_help_urls().empty());
}

TEST_F(menus_test, help_opens_the_document_beside_the_program_even_when_it_is_missing) {
    // The setting names a .hlp file, yet the URL expected below is that of the .html file with the
    // same base name.
    ASSERT_EQ(HelpFile, program_ / "brimtag.hlp");
    form().mnu_Help_Help->action()->trigger();
    // Nothing is there yet: the viewer is handed the path all the same.
    write_file(program_ / "brimtag.html", "<p>help</p>");
    form().mnu_Help_Help->action()->trigger();
    const std::string url = file_url_of(program_ / "brimtag.html");
    // One URL from each trigger, the first before the document existed and the second after.
    EXPECT_EQ(take_recorded_help_urls(), (std::vector<std::string>{url, url}));
    EXPECT_TRUE(take_shown_message_boxes().empty());
}

TEST_F(menus_test, the_about_box_reads_the_version_record_and_its_help_leaves_it_open) {
    // Two answers for a single box: Help is pressed first, and OK then closes it.
    answer_message_boxes_in_advance({message_button::help, message_button::ok});
    form().mnu_Help_Version->action()->trigger();
    const std::vector<shown_message_box> shown = take_shown_message_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(
        shown[0].requested_text,
        "BrimTag\r\n"
        "  Ver.0.9.0\r\n"
        "  The BrimTag developers\r\n"
        "\r\n"
        "  Copies files under new names, never replacing anything.\r\n"
        "  Copyright (C) 2026 the BrimTag developers\r\n"
        "  License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\r\n"
        "  This is free software: you are free to change and redistribute it.\r\n"
        "  There is NO WARRANTY, to the extent permitted by law.\r\n");
    EXPECT_EQ(shown[0].title, "brimtag");
    EXPECT_EQ(shown[0].icon, message_icon::information);
    EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK", "Help"}));
    using press = shown_message_box::press;
    // The flag tells whether the box stayed open after the press: true for Help, false for OK.
    EXPECT_EQ(shown[0].presses,
              (std::vector<press>{{message_button::help, true}, {message_button::ok, false}}));
    EXPECT_EQ(take_recorded_help_urls(),
              std::vector<std::string>{file_url_of(program_ / "brimtag.html")});
}

// The Help menu and the Help button of a box say it alike.
TEST_F(menus_test, help_says_so_when_the_desktop_finds_no_program_for_the_document) {
    // Stand-ins for xdg-open: each notes the URL it was handed and answers with the exit
    // status of xdg-open that found no program (3), showed the document (0), or met a
    // program that failed (4).
    record_help_instead_of_opening(false);
    temp_folder bin;
    // Copied into a string, since setenv may invalidate the pointer getenv returned, and the old
    // value is needed again at the end.
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (bin.str() + ":" + path).c_str(), 1);
    write_file(program_ / "brimtag.html", "<p>help</p>");
    const std::string no_program =
        "No program was found to show the help document " + (program_ / "brimtag.html");
    // The boxes expected besides the about box: only exit status 3 brings one, while 4 stays as
    // silent as 0.
    const struct {
        int exit_status;
        std::vector<std::string> boxes;
    } cases[] = {{3, {no_program}}, {0, {}}, {4, {}}};
    for (const bool from_box : {false, true}) {
        for (const auto& one : cases) {
            SCOPED_TRACE(from_box ? "the about box's Help" : "Help -> Help");
            // $0 is the path the script was run by, so the URL it is handed lands in xdg-open.url
            // beside it.
            write_file(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"$0.url\"\nexit " +
                                             std::to_string(one.exit_status) + "\n");
            ::chmod((bin / "xdg-open").c_str(), 0755);
            std::vector<std::string> boxes;
            if (from_box) {
                // Help, then OK closes the box before the opener has answered.
                answer_message_boxes_in_advance({message_button::help, message_button::ok});
                form().mnu_Help_Version->action()->trigger();
                boxes.emplace_back("about");
            } else {
                answer_message_boxes_in_advance({message_button::ok});
                form().mnu_Help_Help->action()->trigger();
            }
            // The opener runs as a separate process, so its exit status, and any box that follows
            // from it, is only certain after this wait.
            wait_for_help_openers();
            std::vector<std::string> shown_boxes;
            for (const shown_message_box& shown : take_shown_message_boxes()) {
                shown_boxes.push_back(shown.text);
            }
            // The long version text is replaced by a short word, so the same list comparison
            // serves both ways of asking for help.
            if (from_box && !shown_boxes.empty()) {
                shown_boxes.front() = "about";
            }
            boxes.insert(boxes.end(), one.boxes.begin(), one.boxes.end());
            EXPECT_EQ(shown_boxes, boxes) << "exit status " << one.exit_status;
            // The newline comes from the script's printf. The file is removed after each pass, so
            // a URL left by an earlier pass cannot satisfy this check.
            EXPECT_EQ(read_file(bin / "xdg-open.url"),
                      file_url_of(program_ / "brimtag.html") + "\n");
            ::unlink((bin / "xdg-open.url").c_str());
        }
    }
    ::setenv("PATH", path.c_str(), 1);
}

TEST(about_text_test, an_empty_field_still_gives_its_line) {
    // Each empty string still gives its two-blank indent and line end. The bare line end between
    // them belongs to no field, and the numbers 1, 20 and 3 are joined unpadded as 1.20.3.
    const version_record record{"P", 1, 20, 3, "", "", "C"};
    EXPECT_EQ(about_text(record), "P\r\n  Ver.1.20.3\r\n  \r\n\r\n  \r\n  C\r\n");
}

TEST(help_viewer_test, the_document_is_found_beside_the_program_then_under_its_prefix) {
    temp_folder prefix;
    const std::string help_file = prefix / "bin/brimtag.hlp";
    const std::string installed = prefix / "share/brimtag/brimtag.html";
    write_file(prefix / "bin/brimtag", "");
    write_file(installed, "installed");
    // No document lies in bin yet, so the search goes up from there to share/brimtag under the
    // same prefix. The .hlp file itself is never created; only its path matters.
    EXPECT_EQ(help_document_url(help_file), file_url_of(installed));
    // With both documents present, the one beside the program wins.
    write_file(prefix / "bin/brimtag.html", "beside");
    EXPECT_EQ(help_document_url(help_file), file_url_of(prefix / "bin/brimtag.html"));
}

} // namespace
} // namespace brimtag::testing
