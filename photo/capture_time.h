// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// When a photo was taken, read from its metadata by the metadata library: EXIF
// DateTimeOriginal, else DateTimeDigitized, else DateTime, each as the camera wrote it
// (its local time; EXIF keeps no time zone with them). The photo formats the library
// reads are asked: JPEG, TIFF and the raw formats built on it (DNG, NEF, CR2, ORF, RW2 and
// others), CRW, RAF, MRW, PNG, WebP and HEIF. Anything else, a file without those fields,
// a damaged or shortened file: nothing, and no message anywhere. Nothing here throws.

#include "platform/clock.h"

#include <optional>
#include <string>

namespace brimtag {

// From an open descriptor of a regular file; read with pread, its offset left as it is.
std::optional<local_date_time> read_capture_time(int fd);

// From the file at the path, opened for reading without waiting (a FIFO or device in its
// place gives nothing).
std::optional<local_date_time> read_capture_time(const std::string& path);

} // namespace brimtag
