// SPDX-License-Identifier: GPL-3.0-or-later
// Settings and caption files that are no profile files at all, or profile files of a
// size nobody writes by hand: loading neither crashes nor hangs, and whatever proper
// lines they hold still count. How long each load takes is printed as a figure. The same
// content serves as both files; section names match in any case, so the caption
// section "brimtag" is the settings section "BrimTag".

#include "platform/program_location.h"
#include "settings/caption_file.h"
#include "settings/settings_file.h"
#include "state/mod_brimtag.h"
#include "tests/support/test_support.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace brimtag::testing {
namespace {

struct garbage_case {
    const char* name;
    std::string (*content)();
    int figure;               // the counter width after loading; 0: unchanged
    std::size_t path_length;  // length of Path_To after loading
    const char* copy_caption; // the "Copy" caption set, or nothing
};

std::string random_bytes(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

std::string binary_garbage() {
    return random_bytes(64 * 1024);
}

std::string ten_megabytes() {
    return random_bytes(10 * 1024 * 1024);
}

std::string nul_bytes() {
    using namespace std::string_literals;
    return "[BrimTag]\nAddText_Figure=3\n\0\0\0rubbish\0\nPath_To=/to\0hidden\n"
           "\0\0Copy=Dup\0licate\n"s;
}

std::string very_long_lines() {
    return "[BrimTag]\nPath_To=" + std::string(5 * 1024 * 1024, 'p') + "\nAddText_Figure=4\n" +
           std::string(3 * 1024 * 1024, '[') +
           "\n[brimtag]\nCopy=" + std::string(1024 * 1024, 'c') + "\n";
}

std::string thousands_of_sections() {
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "[Section" + std::to_string(i) + "]\nkey=value\n0=history\n";
    }
    return text + "[BrimTag]\nAddText_Figure=5\nPath_To=/last\nCopy=Dup\n";
}

const garbage_case cases[] = {
    {"BinaryGarbage", &binary_garbage, 0, 0, nullptr},
    {"TenMegabytes", &ten_megabytes, 0, 0, nullptr},
    {"NulBytes", &nul_bytes, 3, 3, "Dup"},
    {"VeryLongLines", &very_long_lines, 4, 254, nullptr},
    {"ThousandsOfSections", &thousands_of_sections, 5, 5, "Dup"},
};

class recorded_captions : public caption_controls {
public:
    bool set_caption(const std::string& key, const std::string& caption) override {
        captions[key] = caption;
        return true;
    }
    std::map<std::string, std::string> captions;
};

class GarbageFiles : public ::testing::TestWithParam<garbage_case> {
protected:
    void SetUp() override {
        isolate_environment(home_);
        std::filesystem::create_directories(program_);
        override_program_location(program_, "brimtag");
        reset_program_state();
        Init_Tables();
    }
    void TearDown() override {
        override_program_location("", "");
        reset_program_state();
    }

    temp_folder home_;
    const std::string program_ = home_ / "prog";
};

INSTANTIATE_TEST_SUITE_P(Kinds, GarbageFiles, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<garbage_case>& info) {
                             return std::string(info.param.name);
                         });

long long milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

TEST_P(GarbageFiles, LoadingNeitherCrashesNorHangsAndKeepsTheProperLines) {
    const std::string content = GetParam().content();
    write_file(program_ + "/brimtag.ini", content);
    write_file(program_ + "/Label.ini", content);
    va_num_AddText_Figure = 1;

    auto start = std::chrono::steady_clock::now();
    Load_Settings();
    const long long settings_time = milliseconds_since(start);
    EXPECT_EQ(va_num_AddText_Figure, GetParam().figure == 0 ? 1 : GetParam().figure);
    EXPECT_EQ(va_str_Path_To.size(), GetParam().path_length);

    recorded_captions captions;
    start = std::chrono::steady_clock::now();
    Load_Labels(captions);
    const long long labels_time = milliseconds_since(start);
    if (GetParam().copy_caption != nullptr) {
        EXPECT_EQ(captions.captions["Copy"], GetParam().copy_caption);
    }
    std::printf("figure: %s (%zu bytes): Load_Settings %lld ms, Load_Labels %lld ms\n",
                GetParam().name, content.size(), settings_time, labels_time);
}

} // namespace
} // namespace brimtag::testing
