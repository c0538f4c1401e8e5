// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A batch test of the real program: its own home and XDG folders (so its own journals), a
// source folder with a.txt and b.txt, an empty target folder, and arguments in which
// "{src}" and "{dst}" stand for the two folders.

#include "tests/e2e/run_process.h"
#include "tests/support/test_support.h"
#include "text/str_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brimtag::testing {

class batch_test : public ::testing::Test {
protected:
    void SetUp() override {
        isolate_environment(home_);
        write_file(src("a.txt"), "alpha");
        write_file(src("b.txt"), "beta");
        std::filesystem::create_directories(dst());
    }

    std::string src(const std::string& name = {}) const {
        return work_ / ("src" + (name.empty() ? "" : "/" + name));
    }
    std::string dst(const std::string& name = {}) const {
        return work_ / ("dst" + (name.empty() ? "" : "/" + name));
    }
    std::string filled(const std::string& text) const {
        return Str_Replace(Str_Replace(text, "{src}", src()), "{dst}", dst());
    }
    process_result run(const std::vector<std::string>& arguments,
                       const std::string& program = brimtag_executable()) const {
        std::vector<std::string> all;
        for (const std::string& argument : arguments) {
            all.push_back(filled(argument));
        }
        return run_process(program, all);
    }

    temp_folder home_;
    temp_folder work_;
};

} // namespace brimtag::testing
