// SPDX-License-Identifier: GPL-3.0-or-later
// brimtag --dry-run through the real program: one line per file, the status the run
// would have, nothing created; then the run itself makes exactly the names it showed.

#include "tests/e2e/batch_fixture.h"

#include <filesystem>

namespace brimtag {
namespace {

using texts = std::vector<std::string>;
using testing::folder_listing;
using testing::write_file;

class DryRun : public testing::batch_test {
protected:
    void SetUp() override {
        batch_test::SetUp();
        write_file(src("x\n'y.txt' -> 'z.txt"), "hostile");
    }
};

TEST_F(DryRun, ShowsEveryNameCreatesNothingAndEndsAsTheRunWould) {
    struct row {
        const char* what;
        texts arguments; // "--dry-run" is put in front of them, and in the middle
        std::string output;
        int status;
        std::string copies; // the target folder after the run itself
    };
    const std::vector<row> rows{
        {"two files and a repeated one",
         {"-f2", "-af_", "-p{dst}", "{src}/a.txt", "{src}/b.txt", "{src}/a.txt"},
         "'{src}/a.txt' -> '{dst}/a_00.txt'\n"
         "'{src}/b.txt' -> '{dst}/b_00.txt'\n"
         "'{src}/a.txt' -> '{dst}/a_01.txt'\n"
         "dry run: 3 would be copied, 0 would not; nothing was created\n",
         0,
         "a_00.txt a_01.txt b_00.txt"},
        {"a name already taken and no free name left",
         {"-t3x", "-p{dst}", "{src}/a.txt", "{src}/a.txt"},
         "'{src}/a.txt' -> '{dst}/ax.txt'\n"
         "'{src}/a.txt': not copied: the name 'ax.txt' is taken\n"
         "dry run: 1 would be copied, 1 would not; nothing was created\n",
         1,
         "ax.txt"},
        {"a front text with a slash",
         {"-afx/y", "-p{dst}", "{src}/a.txt"},
         "'{src}/a.txt': not copied: the front text holds '/'\n"
         "dry run: 0 would be copied, 1 would not; nothing was created\n",
         1,
         ""},
        {"a name that would start a line of its own",
         {"-p{dst}", "{src}/x\n'y.txt' -> 'z.txt"},
         "'{src}/x\\n\\'y.txt\\' -> \\'z.txt' -> '{dst}/x\\n\\'y.txt\\' -> \\'z0.txt'\n"
         "dry run: 1 would be copied, 0 would not; nothing was created\n",
         0,
         "x\n'y.txt' -> 'z0.txt"},
        {"no file",
         {"-p{dst}"},
         "dry run: 0 would be copied, 0 would not; nothing was created\n",
         0,
         ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        for (std::size_t at : {std::size_t{0}, r.arguments.size() / 2}) {
            texts arguments = r.arguments;
            arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(at), "--dry-run");
            const testing::process_result dry = run(arguments);
            EXPECT_EQ(dry.standard_output, filled(r.output));
            EXPECT_EQ(dry.exit_status, r.status);
            EXPECT_EQ(folder_listing(dst()), "");
        }
        // The run makes what the dry run showed, and ends with the same status.
        const testing::process_result real = run(r.arguments);
        EXPECT_EQ(real.exit_status, r.status) << real.standard_output;
        EXPECT_EQ(folder_listing(dst()), r.copies);
        std::filesystem::remove_all(dst());
        std::filesystem::create_directories(dst());
    }
}

TEST_F(DryRun, IsAnOptionOnlyWhenSpelledExactlySo) {
    // A folder named after the option stays a target folder, as any "-<folder>" does.
    std::filesystem::create_directories(work_ / "cwd/-dry-run-folder");
    std::filesystem::current_path(work_ / "cwd");
    const testing::process_result folder = run({"--dry-run-folder", "{src}/a.txt"});
    EXPECT_EQ(folder.exit_status, 0);
    EXPECT_EQ(folder_listing(work_ / "cwd/-dry-run-folder"), "a0.txt");
    for (const char* near : {"--dry-run ", "--DRY-RUN", "-dry-run"}) {
        SCOPED_TRACE(near);
        const testing::process_result result = run({near, "-p{dst}", "{src}/b.txt"});
        EXPECT_EQ(result.standard_output, "BrimTag done...\n");
    }
    EXPECT_EQ(folder_listing(dst()), "b0.txt b1.txt b2.txt");
}

} // namespace
} // namespace brimtag
