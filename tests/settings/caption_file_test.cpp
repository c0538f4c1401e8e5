// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/caption_file.h"

#include "tests/settings/settings_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace brimtag {
namespace {

using testing::write_file;

// The window's captioned controls as the caption file sees them.
class recording_captions : public caption_controls {
public:
    // Logs the call before deciding the answer, so a refused key still appears in calls and
    // captions. The answer is false just for the key equal to refuse.
    bool set_caption(const std::string& key, const std::string& caption) override {
        calls.push_back(key + "=" + caption);
        captions[key] = caption;
        return key != refuse;
    }
    std::string refuse;
    std::vector<std::string> calls;
    // Keeps the last caption of a key, while calls keeps duplicates and their order.
    std::map<std::string, std::string> captions;
};

struct caption_case {
    const char* name;
    const char* lines; // the section's lines
    std::vector<std::string> calls;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case prints its name instead
// of raw bytes.
void PrintTo(const caption_case& c, std::ostream* out) {
    *out << c.name;
}

class CaptionLines : public testing::settings_fixture,
                     public ::testing::WithParamInterface<caption_case> {};

TEST_P(CaptionLines, SetTheCaptionsOfTheirKeys) {
    // The decoy section in front has a Copy of its own, so a load that ignored section headers
    // would add Copy=Wrong to the calls.
    write_file(label_path, std::string("[other]\nCopy=Wrong\n[brimtag]\n") + GetParam().lines);
    recording_captions controls;
    Load_Labels(controls);
    EXPECT_EQ(controls.calls, GetParam().calls);
}

// A caption runs from the first equals sign to the second or to the line's end. Copy=A=B therefore
// gives A, and Copy==B gives an empty caption because the field between the signs exists but is
// empty. Copy= has no such field and falls back to the key, which is how Number= and Number==
// differ.
INSTANTIATE_TEST_SUITE_P(
    CaptionSection, CaptionLines,
    ::testing::Values(
        caption_case{"Value", "Copy=Duplicate\n", {"Copy=Duplicate"}},
        caption_case{"EmptyValueGivesTheKey", "Copy=\n", {"Copy=Copy"}},
        caption_case{"ValueUpToTheNextEquals", "Copy=A=B\n", {"Copy=A"}},
        caption_case{"EmptyField", "Copy==B\n", {"Copy="}},
        caption_case{"NoEqualsSetsNothing", "Copy\n", {}},
        caption_case{
            "KeysAreCaseSensitive", "copy=Duplicate\nA=Upper\na=lower\n", {"A=Upper", "a=lower"}},
        caption_case{"BlanksAroundTheEqualsKeepTheKeyApart", "Copy = Duplicate\n", {}},
        caption_case{
            "LaterLinesWin", "Figure=Digits\nFigure=Width\n", {"Figure=Digits", "Figure=Width"}},
        caption_case{"NumberTwice", "Number=\nNumber==\n", {"Number=Number", "Number="}},
        caption_case{"OtherKeysAndCommentsIgnored",
                     "; Copy=Comment\nUnknown=x\nHidden=Versteckt\n",
                     {"Hidden=Versteckt"}},
        caption_case{"AllFourteenKeys",
                     "Copy=1\nMove=2\nFigure=3\nNumber=4\nA=5\na=6\nDateTime=7\nFront_Text=8\n"
                     "Rear_Text=9\nNormal=10\nReadOnly=11\nArchive=12\nSystem=13\nHidden=14\r\n",
                     {"Copy=1", "Move=2", "Figure=3", "Number=4", "A=5", "a=6", "DateTime=7",
                      "Front_Text=8", "Rear_Text=9", "Normal=10", "ReadOnly=11", "Archive=12",
                      "System=13", "Hidden=14"}}),
    [](const ::testing::TestParamInfo<caption_case>& info) {
        // GoogleTest accepts just letters, digits and underscores here and wants the names unique
        // within the suite.
        return std::string(info.param.name);
    });

class CaptionFile : public testing::settings_fixture {};

TEST_F(CaptionFile, MissingFileOrSectionChangesNothing) {
    recording_captions controls;
    Load_Labels(controls);
    // The section name merely starts with brimtag, so a match on the prefix alone would set Copy.
    write_file(label_path, "[brimtag2]\nCopy=Other copy\n");
    Load_Labels(controls);
    EXPECT_TRUE(controls.calls.empty());
}

TEST_F(CaptionFile, SectionFollowsTheExecutablesName) {
    write_file(label_path, "[brimtag]\nCopy=One\n[brimtag2]\nCopy=Two\n");
    override_program_location(program, "brimtag2");
    recording_captions controls;
    Load_Labels(controls);
    EXPECT_EQ(controls.captions["Copy"], "Two");
}

TEST_F(CaptionFile, RefusedCaptionEndsTheLoading) {
    write_file(label_path, "[brimtag]\nCopy=1\nFigure=2\nHidden=3\n");
    recording_captions controls;
    controls.refuse = "Figure";
    Load_Labels(controls);
    // Figure is logged and then refused, which ends the load before Hidden is reached.
    EXPECT_EQ(controls.calls, (std::vector<std::string>{"Copy=1", "Figure=2"}));
}

TEST_F(CaptionFile, LinesBeyondTheSectionBufferAreNotSeen) {
    std::string lines;
    for (int i = 0; i < 100; ++i) {
        // Ten lines of 24 bytes and ninety of 25 make 2490 bytes, enough to push Hidden past the
        // section buffer.
        lines += "Unused" + std::to_string(i) + "=" + std::string(15, 'x') + "\n";
    }
    ASSERT_GT(lines.size(), 2047u);
    write_file(label_path, "[brimtag]\nCopy=Seen\n" + lines + "Hidden=Unseen\n");
    recording_captions controls;
    Load_Labels(controls);
    EXPECT_EQ(controls.calls, (std::vector<std::string>{"Copy=Seen"}));
}

} // namespace
} // namespace brimtag
