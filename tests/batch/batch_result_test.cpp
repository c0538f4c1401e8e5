// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/batch_result.h"

#include "state/mod_brimtag.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace brimtag {
namespace {

// Checks the text that a batch run ends with. The error lines live in program-wide state, so the
// fixture resets it before each test and again afterwards; otherwise lines appended by one test
// would turn the next one's "done" into an error.
class BatchResult : public ::testing::Test {
protected:
    void SetUp() override {
        testing::isolate_environment(home_);
        reset_program_state();
        Init_Tables();
    }
    void TearDown() override { reset_program_state(); }
    testing::temp_folder home_;
};

TEST_F(BatchResult, WithoutLinesIsDone) {
    const batch_result result = collect_batch_result();
    EXPECT_FALSE(result.has_errors);
    EXPECT_EQ(result.text, "BrimTag done...");
    EXPECT_EQ(terminal_text(result.text), "BrimTag done...\n");
}

TEST_F(BatchResult, ListsEveryNonEmptyLineWithCarriageReturnAndLineFeed) {
    // The empty entry leaves no blank line behind: four appended entries give three lines under
    // the "Error" heading.
    for (const char* line : {"can't Copy [/a]", "", "ERROR can't FileCopy", "can't Copy [/b]"}) {
        va_var_ErrorList.append(line);
    }
    const batch_result result = collect_batch_result();
    EXPECT_TRUE(result.has_errors);
    EXPECT_EQ(result.text,
              "Error\r\ncan't Copy [/a]\r\nERROR can't FileCopy\r\ncan't Copy [/b]\r\n");
    // For the terminal each CR LF pair becomes a bare line feed. The "done" text, which has no
    // line end of its own, gains one instead.
    EXPECT_EQ(terminal_text(result.text),
              "Error\ncan't Copy [/a]\nERROR can't FileCopy\ncan't Copy [/b]\n");
}

} // namespace
} // namespace brimtag
