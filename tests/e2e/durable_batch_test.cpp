// SPDX-License-Identifier: GPL-3.0-or-later
// A durable batch of the real program: a folder whose new names cannot be put on stable
// storage is told on standard error, and the copies stay.

#include "journal/journal_store.h"
#include "tests/e2e/batch_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace brimtag {
namespace {

using texts = std::vector<std::string>;
using testing::folder_listing;
using testing::process_result;

class DurableBatch : public testing::batch_test {
protected:
    // The program run through env, with these variables besides the test's own.
    process_result run_with(const texts& variables, const texts& arguments) const {
        texts all = variables;
        all.push_back(testing::brimtag_executable());
        for (const std::string& argument : arguments) {
            all.push_back(filled(argument));
        }
        return testing::run_process("/usr/bin/env", all);
    }

    static std::string sanitizer_options() {
        // The shim comes before the sanitizer's runtime in the list of libraries.
        const char* given = std::getenv("ASAN_OPTIONS");
        return std::string("ASAN_OPTIONS=verify_asan_link_order=0:") + (given ? given : "");
    }
};

TEST_F(DurableBatch, AFolderThatCannotBeSyncedIsToldAndTheCopiesStay) {
    const process_result result =
        run_with({"LD_PRELOAD=" BRIMTAG_FAILING_FOLDER_SYNC, sanitizer_options()},
                 {"{src}/a.txt", "{src}/b.txt", "-p{dst}"});
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_output, "BrimTag done...\n");
    EXPECT_EQ(folder_listing(dst()), "a0.txt b0.txt");
    const std::string tail = "': Input/output error; after a power cut its newest names may be "
                             "missing\n";
    // Once for the target folder, once for the folder of the run's journal.
    for (const std::string& folder : {dst(), journal_folder_path()}) {
        EXPECT_NE(result.standard_error.find("brimtag: cannot sync the folder '" + folder + tail),
                  std::string::npos)
            << folder << "\n"
            << result.standard_error;
    }
}

} // namespace
} // namespace brimtag
