// SPDX-License-Identifier: GPL-3.0-or-later
// A second process creates the very names a batch is about to give its copies, at the
// worst moment it can find: it watches the sources, and as soon as the batch opens one
// (it has just found a free name and starts writing the data), it creates that name and
// the next one itself. The batch must never replace or change such a file, must copy
// every source under some free name or list it, and must leave nothing else behind.

#include "tests/faults/faults_fixture.h"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <set>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

constexpr int file_count = 1000;
constexpr int runs = 10;
constexpr std::size_t source_size = 64 * 1024;
// How many names, from the first one on, the racer tries for each source it sees opened.
constexpr int racer_depth = 2;

std::string extension_of(int k) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%04d", k);
    return text.data();
}

std::string counter_of(int n) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "%03d", n);
    return text.data();
}

// Every source has its own content, so a copy tells which source it came from.
std::string make_source_content(int k) {
    const std::string head = "source " + extension_of(k) + "\n";
    std::string content(source_size, static_cast<char>('a' + k % 26));
    content.replace(0, head.size(), head);
    return content;
}

std::string racer_content(const std::string& name) {
    return "racer " + name;
}

struct race_figures {
    long attempts = 0;   // names the racer tried to create
    long won = 0;        // names it created
    long collisions = 0; // names it created after the batch had found them free
};

// The racer, in a process of its own. It reports ready on ready_fd, runs until stop_fd
// becomes readable, then writes the names it created to log_path and its figures to
// report_fd.
[[noreturn]] void run_racer(const std::string& sources, const std::string& target, int ready_fd,
                            int stop_fd, int report_fd, const std::string& log_path) {
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, sources.c_str(), IN_OPEN) < 0) {
        ::_exit(2);
    }
    race_figures figures;
    std::string log;
    (void)!::write(ready_fd, "r", 1);
    alignas(inotify_event) std::array<char, 65536> events{};
    for (;;) {
        std::array<pollfd, 2> wait{{{watch, POLLIN, 0}, {stop_fd, POLLIN, 0}}};
        if (::poll(wait.data(), wait.size(), -1) < 0) {
            continue;
        }
        if ((wait[0].revents & POLLIN) == 0) {
            break; // told to stop, every event handled
        }
        const ssize_t got = ::read(watch, events.data(), events.size());
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events.data() + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::string source = event->len > 0 ? event->name : "";
            if (source.rfind("f.", 0) != 0) {
                continue;
            }
            const std::string ext = source.substr(2);
            for (int n = 0; n < racer_depth; ++n) {
                const std::string name = "f" + counter_of(n) + "." + ext;
                ++figures.attempts;
                const int fd = ::open((target + "/" + name).c_str(),
                                      O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
                if (fd < 0) {
                    break; // the batch was first
                }
                const std::string content = racer_content(name);
                (void)!::write(fd, content.data(), content.size());
                ::close(fd);
                ++figures.won;
                // The batch tests a name before it opens the source: the first name was
                // free when the batch chose it, so its link must now meet this file.
                figures.collisions += n == 0 ? 1 : 0;
                log += name + "\n";
            }
        }
    }
    write_file(log_path, log);
    (void)!::write(report_fd, &figures, sizeof figures);
    ::_exit(0);
}

class RacingCreators : public faults_test {
protected:
    void SetUp() override {
        faults_test::SetUp();
        contents_.push_back({});
        for (int k = 1; k <= file_count; ++k) {
            contents_.push_back(make_source_content(k));
            write_file(source(k), contents_.back());
        }
    }

    const std::string& source_content(int k) const {
        return contents_.at(static_cast<std::size_t>(k));
    }

    std::string source(int k) const { return work("src/f." + extension_of(k)); }

    // One batch run of every source into a fresh target folder, with the racer beside it.
    void race_once(int run, race_figures& total, long& copied, long& listed) {
        const std::string target = work("dst" + std::to_string(run));
        fs::create_directories(target);
        std::array<int, 2> ready{};
        std::array<int, 2> stop{};
        std::array<int, 2> report{};
        ASSERT_EQ(::pipe2(ready.data(), O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(stop.data(), O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(report.data(), O_CLOEXEC), 0);
        const std::string log_path = work("racer.log");
        const pid_t racer = ::fork();
        ASSERT_GE(racer, 0);
        if (racer == 0) {
            run_racer(work("src"), target, ready[1], stop[0], report[1], log_path);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the racer did not start";

        std::vector<std::string> arguments{"-f3", "-t0", "-p" + target};
        for (int k = 1; k <= file_count; ++k) {
            arguments.push_back(source(k));
        }
        const batch_run batch = run_batch(arguments);

        (void)!::write(stop[1], "s", 1);
        race_figures figures;
        EXPECT_EQ(::read(report[0], &figures, sizeof figures),
                  static_cast<ssize_t>(sizeof figures));
        int status = 0;
        ::waitpid(racer, &status, 0);
        for (int fd : {ready[0], ready[1], stop[0], stop[1], report[0], report[1]}) {
            ::close(fd);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the racer failed";
        EXPECT_TRUE(batch.status) << batch.errors;

        check_outcome(target, batch, log_path, copied, listed);
        total.attempts += figures.attempts;
        total.won += figures.won;
        total.collisions += figures.collisions;
        fs::remove_all(target);
    }

    std::vector<std::string> contents_; // of source k at k

    void check_outcome(const std::string& target, const batch_run& batch,
                       const std::string& log_path, long& copied, long& listed) {
        // The failures the batch listed.
        std::set<std::string> failed;
        for (const std::string& line : output_lines(batch.output)) {
            if (line == "Error" || line == "BrimTag done...") {
                continue;
            }
            ASSERT_EQ(line.rfind("can't Copy [", 0), 0u) << "unexpected line: " << line;
            failed.insert(line.substr(12, line.size() - 13));
        }
        // Every file the racer made is there, untouched.
        std::set<std::string> racer_names;
        for (const std::string& name : output_lines(read_file(log_path))) {
            racer_names.insert(name);
            EXPECT_EQ(read_file(target + "/" + name), racer_content(name))
                << name << " was replaced or changed";
        }
        // Everything else in the folder is the one copy of one source.
        std::set<int> copies;
        for (const auto& entry : fs::directory_iterator(target)) {
            const std::string name = entry.path().filename().string();
            if (racer_names.count(name) > 0) {
                continue;
            }
            ASSERT_EQ(name.size(), 9u) << "not a composed name: " << name;
            const int k = std::atoi(name.substr(5).c_str());
            ASSERT_TRUE(k >= 1 && k <= file_count) << name;
            ASSERT_EQ(name, "f" + name.substr(1, 3) + "." + extension_of(k)) << name;
            EXPECT_EQ(read_file(entry.path().string()), source_content(k)) << name;
            EXPECT_TRUE(copies.insert(k).second) << "source " << k << " copied twice";
        }
        for (int k = 1; k <= file_count; ++k) {
            const bool is_copied = copies.count(k) > 0;
            const bool is_listed = failed.count(source(k)) > 0;
            EXPECT_NE(is_copied, is_listed) << source(k) << " must be copied or listed, once";
        }
        copied += static_cast<long>(copies.size());
        listed += static_cast<long>(failed.size());
    }
};

TEST_F(RacingCreators, NoFileOfTheOtherProcessIsReplacedAndEverySourceIsAccountedFor) {
    race_figures total;
    long copied = 0;
    long listed = 0;
    for (int run = 0; run < runs && !HasFatalFailure(); ++run) {
        race_once(run, total, copied, listed);
    }
    std::printf("figure: racing creators: %d runs of %d files, %ld racing attempts, %ld names "
                "created by the racer, %ld collisions (name taken between the batch's test and "
                "its link), %ld sources copied, %ld listed as not copied\n",
                runs, file_count, total.attempts, total.won, total.collisions, copied, listed);
    EXPECT_GE(total.attempts, 10000);
}

} // namespace
} // namespace brimtag::testing
