// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a photo: the capture-time read ends, throws nothing out, and whatever it
// answers is a real date and time.

#include "fuzz/fuzz_input.h"
#include "photo/capture_time.h"
#include "platform/calendar.h"
#include "platform/unique_fd.h"

#include <sys/mman.h>

using brimtag::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A file in memory: the read takes a descriptor of a regular file.
    const brimtag::unique_fd fd(::memfd_create("photo", MFD_CLOEXEC));
    if (!fd.is_open() || ::write(fd.get(), data, size) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    const std::optional<brimtag::local_date_time> taken = brimtag::read_capture_time(fd.get());
    if (taken) {
        check(taken->year >= 1 && taken->month >= 1 && taken->month <= 12 && taken->day >= 1 &&
                  taken->day <= brimtag::days_in_month(taken->year, taken->month),
              "a capture date is a real date");
        check(taken->hour >= 0 && taken->hour <= 23 && taken->minute >= 0 && taken->minute <= 59 &&
                  taken->second >= 0 && taken->second <= 59,
              "a capture time is a real time");
    }
    return 0;
}
