// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fresh program state, its own home and a source and target folder for every engine test.

#include "engine/copy_engine.h"
#include "platform/clock.h"
#include "platform/yield.h"
#include "state/mod_brimtag.h"
#include "tests/support/copy_watch.h"
#include "tests/support/test_support.h"
#include "text/file_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brimtag::testing {

inline local_date_time pinned_now() {
    return {2015, 3, 1, 12, 34, 56};
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        isolate_environment(home_);
        set_clock_source(&pinned_now);
        reset_program_state();
        Init_Tables();
        std::filesystem::create_directories(from());
        std::filesystem::create_directories(to());
        va_str_Path_To = to();
    }

    void TearDown() override {
        set_yield_hook(nullptr);
        reset_program_state();
        set_clock_source(nullptr);
    }

    std::string from() const { return work_ / "from"; }
    std::string to() const { return work_ / "to"; }
    std::string source(const std::string& name) const { return from() + "/" + name; }
    std::string target(const std::string& name) const { return to() + "/" + name; }

    // A source file with the content, its path returned.
    std::string make_source(const std::string& name, const std::string& content = "data") {
        write_file(source(name), content);
        return source(name);
    }

    // The error list from index 1 on.
    static std::vector<std::string> error_lines() {
        std::vector<std::string> lines;
        for (int i = 1; i <= va_var_ErrorList.upper(); ++i) {
            lines.push_back(va_var_ErrorList[i]);
        }
        return lines;
    }

    // How often the path helpers yield while they split this source into name and ext;
    // the engine's own yields come on top.
    static int helper_yields(const std::string& path) {
        static int count = 0;
        count = 0;
        set_yield_hook([] { ++count; });
        File_Extension(File_NameOnly(path));
        set_yield_hook(nullptr);
        return count;
    }

    temp_folder home_;
    temp_folder work_;
};

} // namespace brimtag::testing
