// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Photos for the tests, written by the metadata library itself: a small image of each kind
// with the EXIF date fields a test asks for, so that what the program reads is what a
// writer of that format puts there.

#include <string>

namespace brimtag::testing {

enum class photo_kind {
    jpeg, // a blank JPEG with an APP1 EXIF segment
    tiff, // a TIFF whose first directory holds the EXIF fields
    cr2,  // a Canon raw: TIFF under the raw's own header
    orf,  // an Olympus raw, with its own byte-order mark
};

// The three date fields, in the camera's "YYYY:MM:DD HH:MM:SS"; an empty one is left out,
// and a JPEG without any has no EXIF at all.
struct exif_dates {
    std::string original{};  // Exif.Photo.DateTimeOriginal
    std::string digitized{}; // Exif.Photo.DateTimeDigitized
    std::string changed{};   // Exif.Image.DateTime
};

// The bytes of such a photo.
std::string photo_bytes(photo_kind kind, const exif_dates& dates);

// The photo written to the path (replacing).
void write_photo(const std::string& path, photo_kind kind, const exif_dates& dates);

} // namespace brimtag::testing
