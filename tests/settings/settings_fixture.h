// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Each settings test gets a home of its own (HOME and the XDG folders inside it) and a
// program folder of its own, home/prog, with the executable's base name "brimtag": the
// settings file is then home/prog/brimtag.ini and the caption file home/prog/Label.ini.

#include "platform/clock.h"
#include "platform/program_location.h"
#include "platform/yield.h"
#include "state/mod_brimtag.h"
#include "tests/support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace brimtag::testing {

inline local_date_time pinned_clock() {
    return {2024, 3, 9, 14, 5, 6};
}

class settings_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        isolate_environment(home);
        std::filesystem::create_directories(program);
        override_program_location(program, "brimtag");
        set_clock_source(pinned_clock);
        reset_program_state();
        Init_Tables();
    }

    void TearDown() override {
        set_yield_hook(nullptr);
        set_clock_source(nullptr);
        override_program_location("", "");
        reset_program_state();
    }

    temp_folder home;
    const std::string program = home / "prog";
    const std::string settings_path = program + "/brimtag.ini";
    const std::string label_path = program + "/Label.ini";
    // Where the files go when they cannot live beside the program.
    const std::string config = home / "config/BrimTag";
};

} // namespace brimtag::testing
