// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/photo_files.h"

#include "tests/support/test_support.h"

// The library's 0.27 interface hands out std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace brimtag::testing {
namespace {

// Builds small photos in memory with Exiv2 and returns their bytes or writes them to a file. The
// dates first become EXIF data, which is then encoded in the wanted format, and the finished bytes
// are read back out of the library's io object. A JPEG comes from an image object with its own io,
// while the three TIFF-based kinds are encoded into a local one.
Exiv2::ExifData exif_of(const exif_dates& dates) {
    Exiv2::ExifData exif;
    if (dates.original.empty() && dates.digitized.empty() && dates.changed.empty()) {
        return exif; // a photo without EXIF
    }
    exif["Exif.Image.Make"] = "BrimTag test";
    if (!dates.original.empty()) {
        exif["Exif.Photo.DateTimeOriginal"] = dates.original;
    }
    if (!dates.digitized.empty()) {
        exif["Exif.Photo.DateTimeDigitized"] = dates.digitized;
    }
    if (!dates.changed.empty()) {
        exif["Exif.Image.DateTime"] = dates.changed;
    }
    return exif;
}

std::string contents(Exiv2::BasicIo& io) {
    // Reading starts at the current position, which writing may have moved, so it is set back to
    // the start first.
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf data = io.read(static_cast<long>(io.size()));
    // The size is passed along because image data contains zero bytes, which would otherwise end
    // the string early.
    return std::string(reinterpret_cast<const char*>(data.pData_),
                       static_cast<std::size_t>(data.size_));
}

} // namespace

std::string photo_bytes(photo_kind kind, const exif_dates& dates) {
    const Exiv2::ExifData exif = exif_of(dates);
    // The encoders below take IPTC and XMP data as well; empty sets add nothing to the photo.
    const Exiv2::IptcData iptc;
    const Exiv2::XmpData xmp;
    Exiv2::MemIo io;
    switch (kind) {
    case photo_kind::jpeg: {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::create(Exiv2::ImageType::jpeg);
        image->setExifData(exif);
        image->writeMetadata();
        return contents(image->io());
    }
    case photo_kind::tiff:
        // The null pointer and size 0 mean there is no earlier image to update, so the structure
        // is built from the metadata alone.
        Exiv2::TiffParser::encode(io, nullptr, 0, Exiv2::littleEndian, exif, iptc, xmp);
        break;
    case photo_kind::cr2:
        Exiv2::Cr2Parser::encode(io, nullptr, 0, Exiv2::littleEndian, exif, iptc, xmp);
        break;
    case photo_kind::orf:
        Exiv2::OrfParser::encode(io, nullptr, 0, Exiv2::littleEndian, exif, iptc, xmp);
        break;
    }
    return contents(io);
}

void write_photo(const std::string& path, photo_kind kind, const exif_dates& dates) {
    write_file(path, photo_bytes(kind, dates));
}

} // namespace brimtag::testing

#pragma GCC diagnostic pop
