// SPDX-License-Identifier: GPL-3.0-or-later
// Copies onto FUSE FAT and exFAT file systems, which have no unnamed files, no rename without
// replacing and no hard links: the run finds the weakest way, says so once, and still
// copies; what the file system refuses and what others create at a name come out as on
// any disk.

#include "engine/error_lines.h"
#include "engine/taken_names.h"
#include "platform/unique_fd.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/engine_fixture_fuse.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace brimtag::testing {
namespace {

namespace fs = std::filesystem;

class way_watch final : public copy_observer {
public:
    void way_chosen(const std::string& folder, copy_way way) override {
        chosen.emplace_back(folder, way);
    }
    void file_not_copied(std::string_view, const copy_failure& why, int) override {
        causes.push_back(why.cause);
    }
    std::vector<std::pair<std::string, copy_way>> chosen;
    std::vector<copy_cause> causes;

private:
    copy_scope scope_{this};
};

class FuseTarget : public EngineTest, public ::testing::WithParamInterface<fuse_kind> {
protected:
    // exFAT takes 8 MiB at least. A test that cannot mount is skipped: it returns when
    // IsSkipped() says so after the call, as a skip in a helper ends only the helper.
    void mount(int size_kib = 8192) {
        size_kib_ = GetParam() == fuse_kind::exfat ? std::max(size_kib, 8192) : size_kib;
        fuse_ = std::make_unique<fuse_mount>(to(), GetParam(), size_kib_);
        if (!fuse_->mounted()) {
            GTEST_SKIP() << fuse_->skip_reason();
        }
    }
    void TearDown() override {
        fuse_.reset();
        EngineTest::TearDown();
    }

    int size_kib_ = 0;
    std::unique_ptr<fuse_mount> fuse_;
};

INSTANTIATE_TEST_SUITE_P(Drivers, FuseTarget, ::testing::Values(fuse_kind::fat, fuse_kind::exfat),
                         [](const ::testing::TestParamInfo<fuse_kind>& info) {
                             return std::string(info.param == fuse_kind::fat ? "Fat" : "Exfat");
                         });

TEST_P(FuseTarget, ARunTakesTheWeakestWaySaysSoOnceAndCopies) {
    mount();
    if (IsSkipped()) {
        return;
    }
    const std::string a = make_source("a.txt", "alpha");
    const std::string b = make_source("b.txt", "beta");
    va_var_FileList.reset_to_one_empty();
    for (const std::string& path : {a, b, a}) {
        va_var_FileList.append(path);
    }
    way_watch watch;
    EXPECT_TRUE(Copy_FileList());
    EXPECT_TRUE(error_lines().empty());
    ASSERT_EQ(watch.chosen.size(), 1u);
    EXPECT_EQ(watch.chosen[0].first, to());
    EXPECT_EQ(watch.chosen[0].second, copy_way::in_place);
    EXPECT_EQ(folder_listing(to()), "a0.txt a1.txt b0.txt");
    EXPECT_EQ(read_file(target("a1.txt")), "alpha");
    EXPECT_EQ(read_file(target("b0.txt")), "beta");
}

// What a FUSE file system holds changes behind the kernel's back: its folders get no watch
// for names freed, so no name there is ever counted as taken without a try.
TEST_P(FuseTarget, AFolderHereGetsNoWatchForNamesFreed) {
    mount();
    if (IsSkipped()) {
        return;
    }
    const unique_fd held(::open(to().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(held.is_open());
    EXPECT_FALSE(names_freed_watch::of_folder(held.get()));
}

TEST_P(FuseTarget, NamesTheFileSystemRefusesFailWithTheirCause) {
    mount();
    if (IsSkipped()) {
        return;
    }
    struct row {
        const char* what;
        std::string front;
    };
    const std::vector<row> rows{
        {"a character FAT forbids", ":"},
        {"bytes that are no UTF-8", "\xff\xfe"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        va_var_ErrorList.reset_to_one_empty();
        va_bln_Use_Front = true;
        va_str_AddText_Front = r.front;
        way_watch watch;
        EXPECT_FALSE(Copy_OneFile(make_source("n.txt")));
        EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
        EXPECT_EQ(watch.causes, std::vector<copy_cause>{copy_cause::name_refused});
        EXPECT_EQ(folder_listing(to()), "");
    }
}

TEST_P(FuseTarget, ANameTakenByAFolderOrACaseVariantIsNeverReplaced) {
    mount();
    if (IsSkipped()) {
        return;
    }
    // The racer takes each name just before the copy would: a folder, then the same name
    // in other letter case (the same entry on FAT).
    const name_watch watch([](const std::string& folder, const std::string& name) {
        if (name == "r0.txt") {
            fs::create_directory(folder + "/" + name);
        } else if (name == "r1.txt") {
            write_file(folder + "/R1.TXT", "racer");
        }
    });
    EXPECT_TRUE(Copy_OneFile(make_source("r.txt", "mine")));
    EXPECT_TRUE(fs::is_directory(target("r0.txt")));
    EXPECT_EQ(read_file(target("R1.TXT")), "racer");
    EXPECT_EQ(read_file(target("r2.txt")), "mine");
    EXPECT_TRUE(error_lines().empty());
}

TEST_P(FuseTarget, ASparseSourceIsCopiedWholeWhereTheTargetKeepsNoHoles) {
    mount(8192); // the holes may take room
    if (IsSkipped()) {
        return;
    }
    const std::string path = source("s.img");
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "data", 4, 3 << 20), 4);
    ASSERT_EQ(::ftruncate(fd, 4 << 20), 0);
    ::close(fd);
    EXPECT_TRUE(Copy_OneFile(path));
    EXPECT_TRUE(read_file(target("s0.img")) == read_file(path));
}

TEST_P(FuseTarget, AFullFileSystemLeavesNothingUnderTheName) {
    mount(1024);
    if (IsSkipped()) {
        return;
    }
    const std::size_t too_big = (static_cast<std::size_t>(size_kib_) + 1024) << 10;
    EXPECT_FALSE(Copy_OneFile(make_source("big.bin", std::string(too_big, 'b'))));
    EXPECT_EQ(error_lines(), std::vector<std::string>{std::string(error_file_copy)});
    EXPECT_EQ(folder_listing(to()), "");
    EXPECT_TRUE(Copy_OneFile(make_source("small.txt", "fits")));
    EXPECT_EQ(read_file(target("small0.txt")), "fits");
}

} // namespace
} // namespace brimtag::testing
