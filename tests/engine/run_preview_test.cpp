// SPDX-License-Identifier: GPL-3.0-or-later
// The whole run previewed against the run itself: for every case the preview creates
// nothing, and the run then gives every file the name the preview gave it, or leaves it
// for the same cause.

#include "engine/failure_reason.h"
#include "engine/run_preview.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/copy_watch.h"

#include <filesystem>
#include <functional>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

using RunPreview = EngineTest;

// "name" for a file the preview names, "(cause: reason)" for one it does not.
std::vector<std::string> preview_outcomes(const run_preview& preview) {
    std::vector<std::string> outcomes;
    // The reason text is part of the outcome, so a row's expected list pins the wording of each
    // refusal as well as which file gets no name.
    for (const previewed_file& file : preview.files) {
        outcomes.push_back(file.name ? *file.name : "(" + failure_reason(file.why) + ")");
    }
    return outcomes;
}

TEST_F(RunPreview, NamesEveryFileAsTheRunThenDoes) {
    struct row {
        const char* what;
        // Left empty in rows that need no preparation; an empty std::function must not be called,
        // so the loop tests it first.
        std::function<void(const std::string& to, const std::string& from)> arrange;
        std::vector<std::string> sources; // names in the source folder
        std::vector<std::string> expected;
    };
    const std::vector<row> rows{
        {"taken names",
         [](const std::string& to, const std::string&) {
             // With a0.txt and a1.txt taken, a.txt gets a2.txt, while b.txt counts from its own
             // start and gets b0.txt.
             write_file(to + "/" + "a0.txt", "taken");
             write_file(to + "/" + "a1.txt", "taken");
         },
         {"a.txt", "b.txt"},
         {"a2.txt", "b0.txt"}},
        {"repeated sources", {}, {"a.txt", "a.txt", "a.txt"}, {"a0.txt", "a1.txt", "a2.txt"}},
        {"same name from two folders", {}, {"a.txt", "sub/a.txt"}, {"a0.txt", "a1.txt"}},
        {"digits at their limit",
         [](const std::string& to, const std::string&) {
             // Ten one-digit names exist and nine are taken: the first x.txt gets x9.txt, and the
             // second finds none left because the preview counts the name it has just given.
             for (char digit = '0'; digit <= '8'; ++digit) {
                 write_file(to + "/" + std::string("x") + digit + ".txt", "taken");
             }
         },
         {"x.txt", "x.txt"},
         {"x9.txt", "(every name from 'x0.txt' to 'x9.txt' is taken)"}},
        {"capitals at their limit",
         [](const std::string& to, const std::string&) {
             va_num_AddText_Type = add_text_type::capitals;
             // A to X are taken, so only aY and aZ are left for three sources.
             for (char letter = 'A'; letter <= 'X'; ++letter) {
                 write_file(to + "/" + std::string("a") + letter, "taken");
             }
         },
         {"a", "a", "a"},
         {"aY", "aZ", "(every name from 'aA' to 'aZ' is taken)"}},
        {"small letters over two places",
         [](const std::string& to, const std::string&) {
             va_num_AddText_Type = add_text_type::small_letters;
             va_num_AddText_Figure = 2;
             write_file(to + "/" + "aaz.txt", "taken");
             write_file(to + "/" + "aba.txt", "taken");
             // Together with aaz.txt this takes all 26 names from aaa.txt to aaz.txt. The count
             // must carry into the left place, where aba.txt is taken too, so the first free name
             // is abb.txt.
             for (char letter = 'a'; letter <= 'y'; ++letter) {
                 write_file(to + "/" + std::string("aa") + letter + ".txt", "taken");
             }
         },
         {"a.txt", "a.txt"},
         {"abb.txt", "abc.txt"}},
        {"date-time names",
         [](const std::string&, const std::string&) {
             // A date-time text gives each source a single candidate, with no next one to try: the
             // repeated a.txt fails on the name its first entry got, while b.txt is unaffected.
             va_num_AddText_Type = add_text_type::date_time;
             va_str_DateTimeStrings = "150301";
         },
         {"a.txt", "a.txt", "b.txt"},
         {"a150301.txt", "(the name 'a150301.txt' is taken)", "b150301.txt"}},
        {"front text with a slash",
         [](const std::string&, const std::string&) {
             va_bln_Use_Front = true;
             va_str_AddText_Front = "x/y";
         },
         {"a.txt"},
         {"(the front text holds '/')"}},
        {"a source gone since it was listed",
         [](const std::string&, const std::string& from) { fs::remove(from + "/gone.txt"); },
         {"gone.txt", "a.txt"},
         {"(the file is no longer there)", "a0.txt"}},
        {"no target folder",
         [](const std::string&, const std::string&) { va_str_Path_To = "/nonexistent/out"; },
         {"a.txt"},
         {"(the target folder does not exist)"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Options set by the previous row must go before this row's arrange sets its own.
        reset_program_state();
        Init_Tables();
        fs::remove_all(to());
        fs::remove_all(from());
        fs::create_directories(to());
        // Set before arrange runs, so that a row can point it at another folder.
        va_str_Path_To = to();
        std::vector<std::string> sources;
        for (const std::string& name : r.sources) {
            sources.push_back(make_source(name, name));
        }
        // Runs after the sources are made, as one row deletes a source whose path is already in
        // the list.
        if (r.arrange) {
            r.arrange(to(), from());
        }
        // Taken after arrange, so the files a row puts there are not mistaken for the preview's.
        const std::string before = folder_listing(to());

        const run_preview preview = preview_run(sources);
        EXPECT_EQ(folder_listing(to()), before) << "the preview created something";
        EXPECT_EQ(preview_outcomes(preview), r.expected);

        va_var_FileList.reset_to_one_empty();
        for (const std::string& source : sources) {
            va_var_FileList.append(source);
        }
        // Only the run's own lines may count in the has_errors comparison at the end.
        va_var_ErrorList.reset_to_one_empty();
        // Must exist before the copy starts, to hear every name taken and every failure in order.
        outcome_watch run;
        Copy_FileList();
        std::vector<std::string> named;
        std::vector<std::string> left;
        for (const previewed_file& file : preview.files) {
            (file.name ? named : left).push_back(file.name ? *file.name : file.source);
            if (!file.name) {
                // The nth file left without a name is matched with the run's nth failure. The
                // assertion stops the test when the run had fewer failures, before the index below
                // would pass the end.
                ASSERT_LT(left.size(), run.failures.size() + 1);
                EXPECT_EQ(run.failures[left.size() - 1].source, file.source);
                EXPECT_EQ(run.failures[left.size() - 1].why.cause, file.why.cause);
            }
        }
        EXPECT_EQ(run.taken, named);
        // The loop looks only at files the preview left, so a failure the preview did not foresee
        // shows up here.
        EXPECT_EQ(run.failures.size(), left.size());
        EXPECT_EQ(preview.has_errors, !error_lines().empty());
    }
}

TEST_F(RunPreview, TheNamePreviewOfOneFileStaysThatOfTheFirstFile) {
    write_file(target("a0.txt"), "taken");
    const std::string a = make_source("a.txt");
    EXPECT_EQ(preview_target_name(a), "a1.txt");
    // Unlike entries repeated within one previewed run, a repeated call starts afresh and gives
    // the same name.
    EXPECT_EQ(preview_target_name(a), "a1.txt"); // a preview claims nothing for later
    EXPECT_EQ(preview_target_name(source("missing.txt")), std::nullopt);
}

} // namespace
} // namespace brimtag::testing
