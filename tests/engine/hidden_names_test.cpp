// SPDX-License-Identifier: GPL-3.0-or-later
// Hidden temporary names say who writes them, and only the files of writers that are
// provably dead on this machine are removed by a later run.

#include "engine/hidden_names.h"
#include "tests/engine/engine_fixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimtag::testing {
namespace {

std::string name_of(const writer_identity& writer, const std::string& random = "0123456789abcdef") {
    return ".brimtag-" + writer.boot_id + "-" + std::to_string(writer.pid_namespace) + "-" +
           std::to_string(writer.pid) + "-" + std::to_string(writer.start_ticks) + "-" + random +
           ".part";
}

// The id of a process that has ended (and was waited for).
std::uint64_t ended_pid() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<std::uint64_t>(child);
}

using HiddenNames = EngineTest;

TEST_F(HiddenNames, ANameCarriesItsWriterAndReadsBack) {
    const std::optional<writer_identity> me = this_writer();
    if (!me) {
        GTEST_SKIP() << "/proc cannot tell this process's boot id, namespace or start";
    }
    const std::string name = hidden_temp_name();
    EXPECT_EQ(name.rfind(".brimtag-", 0), 0u);
    EXPECT_EQ(writer_of(name), me);
    EXPECT_NE(hidden_temp_name(), name) << "the random part";
    for (const char* other : {".brimtag-0123456789abcdef.part", "a.txt", ".brimtag-.part",
                              ".brimtag-zz-1-2-3-0123456789abcdef.part"}) {
        EXPECT_FALSE(writer_of(other)) << other;
    }
}

TEST_F(HiddenNames, OnlyProvablyDeadWritersFilesAreRemoved) {
    const std::optional<writer_identity> me = this_writer();
    if (!me) {
        GTEST_SKIP() << "/proc cannot tell this process's boot id, namespace or start";
    }
    writer_identity dead = *me;
    dead.pid = ended_pid();
    writer_identity reused = *me; // our own id, but a process started at another moment
    reused.start_ticks += 1;
    writer_identity other_boot = dead;
    other_boot.boot_id = std::string(32, '0');
    writer_identity other_namespace = dead;
    other_namespace.pid_namespace += 1;
    struct row {
        std::string name;
        bool removed;
    };
    const std::vector<row> rows{
        {name_of(dead), true},
        {name_of(reused), true},
        {name_of(*me), false},
        {name_of(other_boot), false},
        {name_of(other_namespace), false},
        {".brimtag-0123456789abcdef.part", false},
        {"dead.txt", false},
    };
    for (const row& r : rows) {
        write_file(target(r.name), "left");
    }
    // A folder of a dead writer's name is no file of ours either.
    std::filesystem::create_directory(target(name_of(dead, "fedcba9876543210")));
    EXPECT_EQ(remove_dead_writers_files(::open(to().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), 2);
    for (const row& r : rows) {
        EXPECT_EQ(entry_exists(target(r.name)), !r.removed) << r.name;
    }
    EXPECT_TRUE(entry_exists(target(name_of(dead, "fedcba9876543210"))));
}

TEST_F(HiddenNames, TheFirstCopyIntoAFolderRemovesDeadWritersFiles) {
    const std::optional<writer_identity> me = this_writer();
    if (!me) {
        GTEST_SKIP() << "/proc cannot tell this process's boot id, namespace or start";
    }
    writer_identity dead = *me;
    dead.pid = ended_pid();
    write_file(target(name_of(dead)), "left by a kill");
    EXPECT_TRUE(Copy_OneFile(make_source("a.txt")));
    EXPECT_EQ(folder_listing(to()), "a0.txt");
}

} // namespace
} // namespace brimtag::testing
