// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the program's photo library (photo_library.h).

#include "photo/photo_entry.h"
#include "photo/capture_time.h"

#include <optional>
#include <type_traits>

extern "C" {

// Offers read_capture_time to a program that loads this library at run time: C linkage and default
// visibility let dlsym find it by its plain name, and `taken` is written only on success.
__attribute__((visibility("default"))) bool
brimtag_photo_read_capture_time(int fd, brimtag::local_date_time* taken) {
    // The loader casts the address unchecked, so a differing signature must stop the build.
    static_assert(std::is_same_v<decltype(brimtag_photo_read_capture_time),
                                 brimtag::photo_capture_time_entry>);
    const std::optional<brimtag::local_date_time> read = brimtag::read_capture_time(fd);
    if (!read) {
        return false;
    }
    *taken = *read;
    return true;
}

} // extern "C"
