// SPDX-License-Identifier: GPL-3.0-or-later
// A run whose later files are written ahead by workers gives what the same run gives one
// file at a time: the same names holding the same bytes, the same error lines in the same
// order, also when a handler changes the options, the target folder or the file list
// during a yield. Each case is arranged twice in fresh folders, run once by each.

#include "engine/copy_scope.h"
#include "engine/error_lines.h"
#include "engine/overlap_run.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/engine_fixture_mount.h"
#include "tests/support/copy_watch.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

void list_files(const std::vector<std::string>& paths) {
    va_var_FileList.reset_to_one_empty();
    for (const std::string& path : paths) {
        va_var_FileList.append(path);
    }
}

// The handler a case runs once, at the first yield after the target folder holds `after`
// entries: both runs then change things at the same point of the list.
struct yield_action {
    std::string folder;
    std::size_t after = 0;
    std::function<void()> act;
    bool done = false;
};
yield_action* pending_action = nullptr;

void run_pending_action() {
    yield_action* action = pending_action;
    if (action == nullptr || action->done) {
        return;
    }
    std::error_code error;
    std::size_t entries = 0;
    for (auto it = fs::directory_iterator(action->folder, error);
         !error && it != fs::directory_iterator(); ++it) {
        ++entries;
    }
    if (entries >= action->after) {
        action->done = true;
        action->act();
    }
}

class Overlap : public EngineTest {
protected:
    void TearDown() override {
        pending_action = nullptr;
        EngineTest::TearDown();
    }

    std::string other() const { return work_ / "other"; }

    // Every file under the target folders by its path, with its content and bits.
    std::map<std::string, std::string> targets() const {
        std::map<std::string, std::string> seen;
        for (const std::string& folder : {to(), other()}) {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator(folder, error)) {
                const std::string path = entry.path().string();
                struct stat info {};
                ::lstat(path.c_str(), &info);
                seen[path] = std::to_string(info.st_mode) + ":" +
                             (S_ISREG(info.st_mode) ? read_file(path) : std::string());
            }
        }
        return seen;
    }

    struct outcome {
        bool finished = false;
        std::map<std::string, std::string> files;
        std::vector<std::string> lines;
        std::vector<std::string> events; // what the observer heard, in order
    };

    // Arranges the case afresh and runs it with that many workers.
    outcome run_with(int workers, const std::function<void()>& arrange,
                     std::optional<int> descriptors = std::nullopt) {
        for (const std::string& folder : {from(), to(), other()}) {
            fs::create_directories(folder);
            for (const auto& entry : fs::directory_iterator(folder)) {
                fs::remove_all(entry.path());
            }
        }
        reset_program_state();
        Init_Tables();
        va_str_Path_To = to();
        arrange();
        copy_scope_settings settings;
        settings.workers = workers;
        settings.descriptors = descriptors;
        const copy_scope scope(settings);
        outcome_watch watch;
        outcome result;
        result.finished = Copy_FileList();
        for (const std::string& name : watch.taken) {
            result.events.push_back("taken " + name);
        }
        for (const outcome_watch::not_copied& failure : watch.failures) {
            result.events.push_back("not copied " + failure.source + " " +
                                    std::to_string(static_cast<int>(failure.why.cause)) + " " +
                                    failure.why.first_name + " " + failure.why.last_name);
        }
        set_yield_hook(nullptr);
        result.files = targets();
        result.lines = error_lines();
        return result;
    }

    void expect_same_as_one_by_one(const std::function<void()>& arrange) {
        const outcome alone = run_with(0, arrange);
        for (const int workers : {1, 4}) {
            const outcome overlapped = run_with(workers, arrange);
            EXPECT_EQ(overlapped.finished, alone.finished) << workers << " workers";
            EXPECT_EQ(overlapped.files, alone.files) << workers << " workers";
            EXPECT_EQ(overlapped.lines, alone.lines) << workers << " workers";
            EXPECT_EQ(overlapped.events, alone.events) << workers << " workers";
        }
    }

    // Sources of several sizes, a few of them beyond what workers write ahead.
    // Every tenth source is listed twice.
    std::vector<std::string> many_sources(int count) {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            const std::size_t size = i % 50 == 7 ? (std::size_t{3} << 20) + 5 : 100 + i * 37;
            std::string content(size, static_cast<char>('a' + i % 26));
            content.replace(0, std::to_string(i).size(), std::to_string(i));
            paths.push_back(make_source(
                "s" + std::to_string(i % 40) + "_" + std::to_string(i / 40) + ".txt", content));
            if (i % 10 == 3) {
                paths.push_back(paths.back());
            }
        }
        return paths;
    }

    yield_action action_;
};

// Test access to the fixture's helpers from the table below.
struct overlap_case;

class OverlapCases : public Overlap, public ::testing::WithParamInterface<overlap_case> {
public:
    using Overlap::action_;
    using Overlap::make_source;
    using Overlap::many_sources;
    using Overlap::other;
    using Overlap::source;
    using Overlap::target;
    using Overlap::to;
    void list(const std::vector<std::string>& paths) { list_files(paths); }

    // The case's handler, run once the target folder holds that many entries.
    void on_yield_after(std::size_t entries, std::function<void()> act) {
        action_ = yield_action{to(), entries, std::move(act), false};
        pending_action = &action_;
        set_yield_hook(&run_pending_action);
    }
};

struct overlap_case {
    const char* name;
    std::function<void(OverlapCases&)> arrange;
};

const overlap_case overlap_cases[] = {
    {"TakenNames",
     [](OverlapCases& t) {
         const std::string a = t.make_source("a.txt", "A");
         const std::string b = t.make_source("b.txt", "B");
         for (const char* taken : {"a0.txt", "a1.txt", "a3.txt", "b0.txt"}) {
             write_file(t.target(taken), "taken");
         }
         fs::create_directory(t.target("a4.txt"));
         fs::create_symlink(t.source("nowhere"), t.target("a5.txt")); // dangling: taken
         va_num_AddText_Figure = 1;
         t.list({a, b, a, a, b, a});
     }},
    {"TakenNamesFreedDuringTheRun",
     [](OverlapCases& t) {
         va_num_AddText_Figure = 1;
         std::vector<std::string> paths;
         for (int i = 0; i < 60; ++i) {
             const std::string base = "s" + std::to_string(i) + "_";
             paths.push_back(t.make_source(base + ".txt", base));
             for (int n = 0; n < 3; ++n) {
                 write_file(t.target(base + std::to_string(n) + ".txt"), "taken");
             }
         }
         t.list(paths);
         // Once 20 copies are made, the later sources' lower names are freed, removed or
         // moved away, after the workers looked them up: the copies take them.
         const std::string to = t.to();
         const std::string other = t.other();
         t.on_yield_after(180 + 20, [to, other] {
             for (int i = 30; i < 60; ++i) {
                 const std::string base = "/s" + std::to_string(i) + "_";
                 fs::remove(to + base + "1.txt");
                 fs::rename(to + base + "0.txt", other + base + "0.txt");
             }
         });
     }},
    {"RepeatedSourcesUntilNoNameIsLeft",
     [](OverlapCases& t) {
         const std::string a = t.make_source("a.txt", "A");
         va_num_AddText_Figure = 1;
         t.list(std::vector<std::string>(13, a));
     }},
    {"EmptyFolderMissingAndFifoElements",
     [](OverlapCases& t) {
         const std::string a = t.make_source("a.txt", "A");
         const std::string b = t.make_source("b.txt", "B");
         ::mkfifo(t.source("fifo").c_str(), 0600);
         t.list({"", a, t.source(""), "", t.source("missing.txt"), t.source("fifo"), b, ""});
     }},
    {"FailingSourcesInTheMiddle",
     [](OverlapCases& t) {
         const std::string a = t.make_source("a.txt", "A");
         // A file that opens but cannot be read; under the name "mem" every name is taken,
         // so that one fails without reading and only its own line.
         fs::create_symlink("/proc/self/mem", t.source("broken.bin"));
         fs::create_symlink("/proc/self/mem", t.source("mem"));
         va_num_AddText_Figure = 1;
         for (int n = 0; n < 10; ++n) {
             write_file(t.target("mem" + std::to_string(n)), "taken");
         }
         t.list({a, t.source("broken.bin"), a, t.source("mem"), a, t.source("broken.bin"), a});
     }},
    {"DateTimeNames",
     [](OverlapCases& t) {
         const std::string a = t.make_source("a.txt", "A");
         const std::string b = t.make_source("b.txt", "B");
         va_num_AddText_Type = add_text_type::date_time;
         va_str_DateTimeStrings = "15/03/01 12:34";
         write_file(t.target("b15_03_01 12_34.txt"), "taken");
         t.list({a, b, a, t.make_source("c.txt", "C")});
     }},
    {"ManyFilesOfMixedSizes",
     [](OverlapCases& t) {
         va_num_AddText_Figure = 2;
         t.list(t.many_sources(200));
     }},
    {"AHandlerChangesTheFrontText",
     [](OverlapCases& t) {
         va_num_AddText_Figure = 2;
         t.list(t.many_sources(120));
         t.on_yield_after(30, [] {
             va_bln_Use_Front = true;
             va_str_AddText_Front = "_new_";
         });
     }},
    {"AHandlerChangesTheTargetFolder",
     [](OverlapCases& t) {
         va_num_AddText_Figure = 2;
         t.list(t.many_sources(120));
         const std::string other = t.other();
         t.on_yield_after(30, [other] { va_str_Path_To = other; });
     }},
    {"AHandlerReplacesTheFileList",
     [](OverlapCases& t) {
         va_num_AddText_Figure = 2;
         std::vector<std::string> sources = t.many_sources(120);
         t.list(sources);
         std::vector<std::string> replacement(sources.rbegin(), sources.rend());
         replacement.resize(100); // the run ends where the list now ends
         t.on_yield_after(30, [replacement] { list_files(replacement); });
     }},
};

TEST_P(OverlapCases, GivesWhatTheRunOneByOneGives) {
    const overlap_case& c = GetParam();
    expect_same_as_one_by_one([&] { c.arrange(*this); });
}

INSTANTIATE_TEST_SUITE_P(Runs, OverlapCases, ::testing::ValuesIn(overlap_cases),
                         [](const ::testing::TestParamInfo<overlap_case>& info) {
                             return std::string(info.param.name);
                         });

// On a full disk the files that fail are those that fail one by one, however many files
// the workers had written ahead when the space ran out.
TEST_F(Overlap, AFullDiskFailsTheFilesThatFailOneByOne) {
    if (!running_as_root()) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    tmpfs_mount small(to(), 0, "size=256k");
    if (!small.mounted()) {
        GTEST_SKIP() << "running as root but cannot mount a tmpfs";
    }
    const auto arrange = [this] {
        va_num_AddText_Figure = 2;
        std::vector<std::string> paths;
        for (int i = 0; i < 60; ++i) {
            const std::size_t size = i % 3 == 0 ? 40000 : (i % 3 == 1 ? 9000 : 10);
            paths.push_back(make_source("f" + std::to_string(i) + ".bin",
                                        std::string(size, static_cast<char>('0' + i % 10))));
        }
        list_files(paths);
    };
    const outcome alone = run_with(0, arrange);
    ASSERT_FALSE(alone.lines.empty()) << "the disk never filled: the case shows nothing";
    const outcome overlapped = run_with(4, arrange);
    EXPECT_EQ(overlapped.files, alone.files);
    EXPECT_EQ(overlapped.lines, alone.lines);
    EXPECT_EQ(overlapped.events, alone.events);
}

// The run holds its target folder from one entry to the next, but only while the path
// leads to it: once another folder stands at the path, the later copies go there, one by
// one and written ahead alike.
TEST_F(Overlap, AFolderPutInPlaceOfTheTargetReceivesTheLaterCopies) {
    for (const int workers : {0, 4}) {
        const std::string moved = work_ / "moved";
        fs::remove_all(moved);
        const outcome result = run_with(workers, [&] {
            va_num_AddText_Figure = 2;
            list_files(many_sources(60));
            action_ = yield_action{to(), 20, [&] {
                                       fs::rename(to(), moved);
                                       fs::create_directory(to());
                                   }};
            pending_action = &action_;
            set_yield_hook(&run_pending_action);
        });
        ASSERT_TRUE(action_.done) << workers << " workers";
        EXPECT_TRUE(result.lines.empty()) << workers << " workers";
        std::size_t before = 0;
        for (const auto& entry : fs::directory_iterator(moved)) {
            before += entry.is_regular_file() ? 1 : 0;
        }
        EXPECT_GE(before, 20u) << workers << " workers";
        EXPECT_FALSE(result.files.empty()) << workers << " workers: nothing in the new folder";
        // 60 sources, every tenth listed twice: 66 copies in all, each in one folder.
        EXPECT_EQ(before + result.files.size(), 66u) << workers << " workers";
    }
}

// A run keeps no more descriptors open than its scope allows, and by default (the window's
// runs) no more than 256, far below 1024, the reach of select(), whatever the process's
// limit; the batch's scope allows more.
TEST_F(Overlap, ARunHoldsNoMoreDescriptorsThanItsScopeAllows) {
    const auto arrange = [this] {
        va_num_AddText_Figure = 1;
        std::vector<std::string> paths;
        for (int i = 0; i < 700; ++i) {
            paths.push_back(make_source("t" + std::to_string(i) + ".txt", "small"));
        }
        list_files(paths);
    };
    for (const std::optional<int> allowed : {std::optional<int>(), std::optional<int>(64)}) {
        overlap_stats stats;
        copy_scope_settings reading;
        reading.stats = &stats;
        const copy_scope figures(reading);
        const outcome result = run_with(4, arrange, allowed);
        EXPECT_TRUE(result.lines.empty());
        EXPECT_EQ(result.files.size(), 700u);
        EXPECT_LE(stats.peak_descriptors, allowed.value_or(default_descriptors_in_flight));
    }
}

// A run started by a handler while another run waits (a copy command pressed during a
// copy) takes only what the first left of the process's share of descriptors.
TEST_F(Overlap, ARunInsideAnothersWaitSharesTheDescriptors) {
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit limit = saved;
    limit.rlim_cur = 1024; // a quarter: 256 for all runs
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    std::vector<std::string> outer_list;
    std::vector<std::string> inner_list;
    for (int i = 0; i < 300; ++i) {
        outer_list.push_back(make_source("o" + std::to_string(i) + ".txt", "outer"));
        inner_list.push_back(make_source("i" + std::to_string(i) + ".txt", "inner"));
    }
    list_files(outer_list);
    va_num_AddText_Figure = 1;
    std::optional<overlap_stats> inner;
    action_ = yield_action{to(), 10, [&] {
                               overlap_stats figures;
                               copy_scope_settings more;
                               more.descriptors = 1024;
                               more.stats = &figures;
                               const copy_scope nested(more);
                               list_files(inner_list);
                               Copy_FileList();
                               inner = figures;
                               list_files(outer_list);
                           }};
    pending_action = &action_;
    set_yield_hook(&run_pending_action);
    copy_scope_settings settings;
    settings.workers = 2;
    settings.descriptors = 64;
    {
        const copy_scope scope(settings);
        EXPECT_TRUE(Copy_FileList());
    }
    set_yield_hook(nullptr);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_TRUE(inner.has_value()) << "the handler never ran";
    EXPECT_EQ(inner->descriptors, 256 - 64);
    EXPECT_LE(inner->peak_descriptors, inner->descriptors);
    EXPECT_TRUE(error_lines().empty());
    const auto copies = std::distance(fs::directory_iterator(to()), fs::directory_iterator());
    EXPECT_EQ(copies, 600);
}

} // namespace
} // namespace brimtag::testing
