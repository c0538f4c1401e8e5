// SPDX-License-Identifier: GPL-3.0-or-later
// Any format with any real date and time: formatting ends, and a format without a single
// letter, digit-free separator token or quote comes back as it stands.

#include "engine/copy_engine.h"
#include "fuzz/fuzz_input.h"

#include <clocale>

using brimtag::fuzz::check;

namespace {

int days_in(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Characters that may start a token or change how the next ones read.
bool plain_text(const std::string& format) {
    for (const char c : format) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || c == '/' || c == ':' || c == '"' || c == '\\' ||
            static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brimtag::fuzz::input in(data, size);
    brimtag::local_date_time value;
    value.year = 1 + static_cast<int>(in.number(2) % 9999);
    value.month = 1 + in.byte() % 12;
    value.day = 1 + in.byte() % days_in(value.year, value.month);
    value.hour = in.byte() % 24;
    value.minute = in.byte() % 60;
    value.second = in.byte() % 60;
    const std::string format = in.rest();
    const std::string text = brimtag::Format_DateTime(value, format);
    if (!format.empty() && plain_text(format)) {
        check(text == format, "characters that form no token are copied unchanged");
    }
    return 0;
}
