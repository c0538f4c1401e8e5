// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file.h"

#include "state/text_table.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace brimtag {
namespace {

// A combo box that records what is done to it, and can refuse one kind of call.
class recording_box : public history_box {
public:
    bool hide() override {
        visible = false;
        return record("hide");
    }
    bool show() override {
        visible = true;
        return record("show");
    }
    bool clear_items() override {
        items.clear();
        return record("clear");
    }
    // The item is kept even when the call is then refused, so items can hold one that the caller
    // was told had failed.
    bool add_item(const std::string& item) override {
        // The flag stays set once raised, so a test can check after the update that no item was
        // added to a visible box.
        if (visible) {
            added_while_visible = true;
        }
        items.push_back(item);
        return record("add " + item);
    }
    bool set_text(const std::string& new_text) override {
        // Counts a change only when the text differs, so setting the same text twice gives one
        // event.
        if (new_text != text) {
            ++change_events;
        }
        text = new_text;
        return record("text " + new_text);
    }

    std::string refuse; // the first word of the calls that fail
    std::vector<std::string> calls;
    std::vector<std::string> items;
    std::string text;
    bool visible = true;
    bool added_while_visible = false;
    int change_events = 0;

private:
    bool record(const std::string& call) {
        // Noted before the verdict, so refused calls show up in the list too.
        calls.push_back(call);
        // Matches the start of the call, so "add b" refuses that item while "add a" passes. The
        // empty check is needed because an empty text is a prefix of any call.
        return refuse.empty() || call.rfind(refuse, 0) != 0;
    }
};

// Fills from element 0 and leaves the rest empty; the texts must fit into upper + 1 elements.
text_table list_of(int upper, std::initializer_list<std::string> texts) {
    text_table list(0, upper);
    int i = 0;
    for (const std::string& text : texts) {
        list[i++] = text;
    }
    return list;
}

TEST(UpdateHistory, NewTextGoesFirstAndTheBoxIsRefilledWhileHidden) {
    text_table list = list_of(40, {"*.txt", "", "*.jpg"});
    recording_box box;
    Update_History(list, box, "*.png", "*.*");
    EXPECT_EQ(list[0], "*.png");
    EXPECT_EQ(list[1], "*.txt");
    EXPECT_EQ(list[2], "");
    EXPECT_EQ(list[3], "*.jpg");
    // The empty element keeps its place in the list but is not added to the box. The text is set
    // last, after the box is shown again.
    EXPECT_EQ(box.calls, (std::vector<std::string>{"hide", "clear", "add *.png", "add *.txt",
                                                   "add *.jpg", "show", "text *.png"}));
    EXPECT_FALSE(box.added_while_visible);
    EXPECT_TRUE(box.visible);
}

TEST(UpdateHistory, ComparisonIsCaseSensitiveAndAKnownTextStaysInPlace) {
    text_table list = list_of(40, {"*.jpg", "*.txt"});
    recording_box box;
    Update_History(list, box, "*.TXT", "*.*");
    EXPECT_EQ(list[0], "*.TXT");
    EXPECT_EQ(list[1], "*.jpg");
    EXPECT_EQ(list[2], "*.txt");

    // The same box is used again, so three items instead of six also show that it is cleared
    // before each refill.
    Update_History(list, box, "*.txt", "*.*");
    EXPECT_EQ(list[0], "*.TXT");
    EXPECT_EQ(list[1], "*.jpg");
    EXPECT_EQ(list[2], "*.txt");
    EXPECT_EQ(list[3], "");
    EXPECT_EQ(box.items, (std::vector<std::string>{"*.TXT", "*.jpg", "*.txt"}));
    EXPECT_EQ(box.text, "*.txt");
}

TEST(UpdateHistory, FullListDropsItsLastElement) {
    text_table list(0, 32);
    for (int i = 0; i <= 32; ++i) {
        list[i] = "t" + std::to_string(i);
    }
    recording_box box;
    // The 33 elements are all taken, so t0 to t31 move up by one and t32 falls out.
    Update_History(list, box, "new", "[");
    EXPECT_EQ(list.upper(), 32);
    EXPECT_EQ(list[0], "new");
    EXPECT_EQ(list[1], "t0");
    EXPECT_EQ(list[32], "t31");
    EXPECT_EQ(box.items.size(), 33u);
}

TEST(UpdateHistory, EmptyTextLeavesTheListAndShowsTheDefault) {
    text_table list = list_of(32, {"", "b"});
    recording_box box;
    box.text = "old";
    // The default is only shown in the box; it does not enter the list, whose leading empty
    // element stays too.
    Update_History(list, box, "", "_yymmdd_hhnnss_");
    EXPECT_EQ(list[0], "");
    EXPECT_EQ(list[1], "b");
    EXPECT_EQ(box.items, (std::vector<std::string>{"b"}));
    EXPECT_EQ(box.text, "_yymmdd_hhnnss_");
    EXPECT_EQ(box.change_events, 1);

    // The same text again raises no change.
    Update_History(list, box, "", "_yymmdd_hhnnss_");
    EXPECT_EQ(box.change_events, 1);
}

TEST(UpdateHistory, RefusedItemEndsTheRefillWithTheBoxShown) {
    text_table list = list_of(32, {"a", "b"});
    recording_box box;
    box.refuse = "add b";
    Update_History(list, box, "c", "[");
    EXPECT_EQ(list[0], "c"); // recorded before the refill failed
    // After the refusal the box is still shown, but its text is no longer set.
    EXPECT_EQ(box.calls,
              (std::vector<std::string>{"hide", "clear", "add c", "add a", "add b", "show"}));
    EXPECT_TRUE(box.visible);
}

TEST(UpdateHistory, ListNeverBuiltIsAFailureNotACrash) {
    // A default-built table has no elements, unlike one sized from 0. The update gives up before
    // hiding or clearing the box, and only the closing show is seen.
    text_table missing;
    recording_box box;
    Update_History(missing, box, "x", "[");
    EXPECT_EQ(box.calls, (std::vector<std::string>{"show"}));
}

} // namespace
} // namespace brimtag
