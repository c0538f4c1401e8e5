// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_engine.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace brimtag {
namespace {

using testing::temp_folder;

constexpr local_date_time at(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0) {
    return {year, month, day, hour, minute, second};
}

constexpr local_date_time sample = at(2003, 1, 15, 9, 5, 7); // a Wednesday morning

local_date_time pinned_clock() {
    return sample;
}

// Every case runs in its own environment and in the C locale, with the clock pinned so
// that nothing here can depend on the day the tests run.
class FormatDateTime : public ::testing::Test {
protected:
    void SetUp() override {
        testing::isolate_environment(home_);
        std::setlocale(LC_ALL, "C");
        set_clock_source(pinned_clock);
    }
    void TearDown() override { set_clock_source(nullptr); }

private:
    temp_folder home_;
};

struct format_case {
    local_date_time value;
    const char* format;
    const char* expected;
};

void expect_cases(const std::vector<format_case>& cases) {
    for (const format_case& c : cases) {
        EXPECT_EQ(Format_DateTime(c.value, c.format), c.expected)
            << "format \"" << c.format << "\" at " << c.value.year << "-" << c.value.month << "-"
            << c.value.day << " " << c.value.hour << ":" << c.value.minute << ":" << c.value.second;
    }
}

TEST_F(FormatDateTime, TokensOfTheTable) {
    expect_cases({
        {sample, "_yymmdd_hhnnss_", "_030115_090507_"},
        {sample, "yyyy/mm/dd", "2003/01/15"},
        {sample, "yyyy yy y q m mm d dd w ww", "2003 03 15 1 1 01 15 15 4 3"},
        {sample, "h hh n nn s ss", "9 09 5 05 7 07"},
        {sample, "h:n:s", "9:5:7"},
        {at(2003, 11, 28, 23, 59, 58), "yyyymmddhhnnss", "20031128235958"},
        {at(7, 3, 4), "yyyy yy", "0007 07"},
        {sample, "YYYY-MM-DD HH:NN:SS Q W", "2003-01-15 09:05:07 1 4"},
    });
}

TEST_F(FormatDateTime, MonthOrMinuteByTheTokenBefore) {
    expect_cases({
        {sample, "hhmm", "0905"},
        {sample, "yymm", "0301"},
        {sample, "hh:mm", "09:05"},
        {sample, "h:m", "9:5"},
        {sample, "Hh:Mm", "09:05"},
        // Literals and separators between the hour and the m keep it the minute ...
        {sample, "hh_mm", "09_05"},
        {sample, "hh\"h\"mm", "09h05"},
        // ... another value token in between makes it the month again.
        {sample, "hh dd mm", "09 15 01"},
        {sample, "mm hh", "01 09"},
        // Month names are never minutes.
        {sample, "hhmmm", "09Jan"},
        {sample, "hhmmmm", "09January"},
    });
}

TEST_F(FormatDateTime, TwelveHourClockForTheWholeFormat) {
    expect_cases({
        {sample, "hh AM/PM", "09 AM"},
        {at(2003, 1, 15, 13, 0, 0), "hh AM/PM", "01 PM"},
        {at(2003, 1, 15, 13, 0, 0), "AM/PM hh:nn", "PM 01:00"},
        {at(2003, 1, 15, 0, 30, 0), "h:nn am/pm", "12:30 am"},
        {at(2003, 1, 15, 12, 0, 0), "h am/pm", "12 pm"},
        {at(2003, 1, 15, 11, 59, 59), "h A/P", "11 A"},
        {at(2003, 1, 15, 18, 0, 0), "h a/p", "6 p"},
        {at(2003, 1, 15, 18, 0, 0), "h Am/pM", "6 pM"},
        {at(2003, 1, 15, 18, 0, 0), "h AMPM", "6 PM"},
        {at(2003, 1, 15, 18, 0, 0), "h \"AM/PM\"", "18 AM/PM"},
        {at(2003, 1, 15, 18, 0, 0), "hh a", "18 a"},
    });
}

TEST_F(FormatDateTime, Literals) {
    expect_cases({
        {sample, "\\y", "y"},
        {sample, "\\h\\h:nn", "hh:05"},
        {sample, "\"yyyy\"-yyyy", "yyyy-2003"},
        {sample, "\"\"yy", "03"},
        {sample, "\"a\\b\"", "a\\b"},
        // An unclosed quote keeps the rest of the format as text.
        {sample, "yy\"mm dd", "03mm dd"},
        // A backslash at the very end has nothing to protect and stays.
        {sample, "yy\\", "03\\"},
        {sample, "\"/\":\\:", "/::"},
        {sample, "x_-.+ ttt", "x_-.+ ttt"},
    });
}

TEST_F(FormatDateTime, LongerRunsOfOneLetter) {
    expect_cases({
        {sample, "ddd dddd", "Wed Wednesday"},
        {sample, "mmm mmmm", "Jan January"},
        {sample, "ddddd", "01/15/2003"},
        {sample, "dddddd", "Wednesday, January 15, 2003"},
        {sample, "ttttt", "09:05:07"},
        {sample, "c", "01/15/2003 09:05:07"},
        // Past the longest token of a letter the run starts over.
        {sample, "yyy", "0315"},
        {sample, "yyyyy", "200315"},
        {sample, "ddddddd", "Wednesday, January 15, 200315"},
        {sample, "mmmmm", "January1"},
        {sample, "hhh nnn sss www qq", "099 055 077 34 11"},
    });
}

// A run is read a token at a time however long it is: the formats below once took
// minutes, each token counting the whole rest of its run.
TEST_F(FormatDateTime, VeryLongRunsOfOneCharacter) {
    const std::string percents(100'000, '%');
    EXPECT_EQ(Format_DateTime(sample, percents), percents);
    std::string years;
    for (int i = 0; i < 25'000; ++i) {
        years += "2003";
    }
    EXPECT_EQ(Format_DateTime(sample, std::string(100'000, 'y')), years);
}

TEST_F(FormatDateTime, WeekOfTheYearBeginsOnSunday) {
    expect_cases({
        // 1 January 2000 was a Saturday: alone in week 1.
        {at(2000, 1, 1), "ww w", "1 7"},
        {at(2000, 1, 2), "ww w", "2 1"},
        {at(2000, 1, 8), "ww w", "2 7"},
        {at(2000, 12, 31), "ww", "54"}, // leap year that starts on a Saturday
        {at(2003, 12, 31), "ww", "53"},
        // 1 January 2006 was a Sunday: the whole first week is week 1.
        {at(2006, 1, 7), "ww", "1"},
        {at(2006, 1, 8), "ww", "2"},
    });
}

TEST_F(FormatDateTime, DayOfTheYearAndQuarter) {
    expect_cases({
        {at(2000, 12, 31), "y", "366"},
        {at(2003, 12, 31), "y", "365"},
        {at(2004, 3, 1), "y", "61"},
        {at(2003, 3, 1), "y", "60"},
        {at(1900, 3, 1), "y", "60"}, // 1900 was no leap year
        {at(2003, 3, 31), "q", "1"},
        {at(2003, 4, 1), "q", "2"},
        {at(2003, 9, 30), "q", "3"},
        {at(2003, 12, 1), "q", "4"},
    });
}

TEST_F(FormatDateTime, GeneralTextOfTheCLocale) {
    expect_cases({
        {sample, "", "01/15/2003 09:05:07"},
        {at(2003, 1, 15, 0, 0, 0), "", "01/15/2003"},
        {at(2003, 1, 15, 0, 0, 1), "", "01/15/2003 00:00:01"},
        {at(2003, 1, 15, 0, 0, 0), "c", "01/15/2003"},
    });
}

TEST_F(FormatDateTime, JapaneseCharactersCopiedWhole) {
    expect_cases({
        {sample, "yyyy年mm月dd日", "2003年01月15日"},
        {sample, "\\日hh時", "日09時"},
        {sample, "\"ＭＳ\"_nn分", "ＭＳ_05分"},
        {sample, "写真ww", "写真3"},
    });
}

// A clock that could not be read gives all zeros; no token may fail on it.
TEST_F(FormatDateTime, ZeroValueFormatsHarmlessly) {
    expect_cases({
        {local_date_time{}, "yyyy-mm-dd hh:nn:ss", "0000-00-00 00:00:00"},
        {local_date_time{}, "mmm|mmmm|h AM/PM", "||12 AM"},
    });
    const std::string names = Format_DateTime(local_date_time{}, "ddd dddd ddddd dddddd c ww y");
    EXPECT_FALSE(names.empty());
}

// Locale facts of locales that a machine may have; the test uses each one present.
struct locale_case {
    const char* name;
    const char* general;    // sample as the empty format gives it
    const char* midnight;   // 15 January 2003 at midnight
    const char* separators; // "dd/mm hh:nn"
    const char* names;      // "mmmm dddd"
    const char* ampm;       // "AMPM" at 18:00
};

const std::vector<locale_case> locale_cases = {
    {"de_DE.UTF-8", "15.01.2003 09:05:07", "15.01.2003", "15.01 09:05", "Januar Mittwoch", "PM"},
    {"fr_FR.UTF-8", "15/01/2003 09:05:07", "15/01/2003", "15/01 09:05", "janvier mercredi", "PM"},
    {"en_GB.UTF-8", "15/01/2003 09:05:07", "15/01/2003", "15/01 09:05", "January Wednesday", "pm"},
    {"en_US.UTF-8", "01/15/2003 09:05:07 AM", "01/15/2003", "15/01 09:05", "January Wednesday",
     "PM"},
    {"ja_JP.UTF-8", "2003年01月15日 09時05分07秒", "2003年01月15日", "15/01 09:05", "1月 水曜日",
     "午後"},
};

// The system's locale of that name, else the one ./test.sh generated into the build.
locale_t open_locale(const char* name) {
    const locale_t system = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (system != static_cast<locale_t>(0)) {
        return system;
    }
    const char* before = std::getenv("LOCPATH");
    const std::string kept = before != nullptr ? before : "";
    ::setenv("LOCPATH", testing::generated_locales_folder(), 1);
    const locale_t generated = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(0));
    if (before != nullptr) {
        ::setenv("LOCPATH", kept.c_str(), 1);
    } else {
        ::unsetenv("LOCPATH");
    }
    return generated;
}

TEST_F(FormatDateTime, TextsOfTheUsersLocale) {
    int tried = 0;
    for (const locale_case& c : locale_cases) {
        const locale_t pinned = open_locale(c.name);
        if (pinned == static_cast<locale_t>(0)) {
            continue;
        }
        ++tried;
        const locale_t previous = uselocale(pinned);
        EXPECT_EQ(Format_DateTime(sample, ""), c.general) << c.name;
        EXPECT_EQ(Format_DateTime(at(2003, 1, 15), ""), c.midnight) << c.name;
        EXPECT_EQ(Format_DateTime(sample, "dd/mm hh:nn"), c.separators) << c.name;
        EXPECT_EQ(Format_DateTime(sample, "mmmm dddd"), c.names) << c.name;
        EXPECT_EQ(Format_DateTime(at(2003, 1, 15, 18, 0, 0), "AMPM"), c.ampm) << c.name;
        // The table's numeric tokens do not depend on the locale.
        EXPECT_EQ(Format_DateTime(sample, "_yymmdd_hhnnss_"), "_030115_090507_") << c.name;
        uselocale(previous);
        freelocale(pinned);
    }
    if (tried == 0) {
        GTEST_SKIP() << "none of the table's locales is installed, nor generated into "
                     << testing::generated_locales_folder() << " (./test.sh does that)";
    }
}

} // namespace
} // namespace brimtag
