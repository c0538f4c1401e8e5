// SPDX-License-Identifier: GPL-3.0-or-later
// A durable batch of the real program: it ends with a clock that stands still, since the
// threads of a run hand work over by signals alone, and a folder whose new names cannot be
// put on stable storage is told on standard error while the copies stay.

#include "journal/journal_store.h"
#include "tests/e2e/batch_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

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

// The library that makes a program's clocks stand still, monotonic clock included; empty
// when it is not installed.
std::string frozen_clock_library() {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                             "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
                             "/usr/lib/faketime/libfaketime.so.1"}) {
        if (::access(path, R_OK) == 0) {
            return path;
        }
    }
    return {};
}

TEST_F(DurableBatch, EndsWhileTheClockStandsStill) {
    const std::string library = frozen_clock_library();
    if (library.empty()) {
        GTEST_SKIP() << "libfaketime is not installed (scripts/setup.sh test installs it)";
    }
    texts many{"-p{dst}"};
    for (int i = 0; i < 300; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        testing::write_file(src(name), std::string(100 + i, 'x'));
        many.push_back("{src}/" + name);
    }
    struct row {
        const char* what;
        texts arguments;
        std::size_t copies;
    };
    for (const row& r :
         {row{"one file", {"{src}/a.txt", "-p{dst}"}, 1}, row{"many files", many, 300}}) {
        SCOPED_TRACE(r.what);
        std::filesystem::remove_all(dst());
        std::filesystem::create_directories(dst());
        texts arguments{"LD_PRELOAD=" + library, "FAKETIME=2020-01-01 00:00:00",
                        sanitizer_options(), "BRIMTAG_COPY_WORKERS=2"};
        // The time limit only bounds a failure: the program stood still for good before.
        texts bounded{"-s", "KILL", "120", "/usr/bin/env"};
        const process_result result = [&] {
            texts all = bounded;
            all.insert(all.end(), arguments.begin(), arguments.end());
            all.push_back(testing::brimtag_executable());
            for (const std::string& argument : r.arguments) {
                all.push_back(filled(argument));
            }
            return testing::run_process("/usr/bin/timeout", all);
        }();
        EXPECT_EQ(result.exit_status, 0) << "signal " << result.signal << "\n"
                                         << result.standard_error;
        EXPECT_EQ(result.standard_output, "BrimTag done...\n");
        const auto copies = std::distance(std::filesystem::directory_iterator(dst()),
                                          std::filesystem::directory_iterator());
        EXPECT_EQ(static_cast<std::size_t>(copies), r.copies);
    }
}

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
