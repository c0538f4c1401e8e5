// SPDX-License-Identifier: GPL-3.0-or-later
#include "photo/capture_time.h"

#include "photo/descriptor_io.h"
#include "photo/exif_date_time.h"
#include "platform/unique_fd.h"

#include <array>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>

// The library's 0.27 interface hands its objects over in std::auto_ptr, deprecated since
// C++11; its successor takes std::unique_ptr. The warning says nothing about this code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>

namespace brimtag {
namespace {

// Once per process: the library writes no warnings of its own to standard error (a batch
// owns it), its XMP parser is set up before any thread could race to do so, and HEIF,
// which the library leaves off by default, is read.
void prepare_library() {
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize();
        Exiv2::enableBMFF(true);
    });
}

// The photo formats: only these carry the EXIF fields, and the library's readers of other
// kinds (video containers, PostScript, sidecar files) are left out of reach of whatever
// file a run meets.
bool photo_type(int type) {
    namespace t = Exiv2::ImageType;
    static constexpr std::array types{t::jpeg, t::exv, t::crw, t::tiff, t::mrw,  t::cr2,
                                      t::raf,  t::orf, t::png, t::rw2,  t::bmff, t::webp};
    for (const int known : types) {
        if (type == known) {
            return true;
        }
    }
    return false;
}

std::optional<local_date_time> from_exif(const Exiv2::ExifData& exif) {
    static const char* const keys[] = {"Exif.Photo.DateTimeOriginal",
                                       "Exif.Photo.DateTimeDigitized", "Exif.Image.DateTime"};
    for (const char* key : keys) {
        const auto found = exif.findKey(Exiv2::ExifKey(key));
        if (found == exif.end()) {
            continue;
        }
        if (std::optional<local_date_time> value = read_exif_date_time(found->toString())) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<local_date_time> read_from(int fd, std::int64_t size) {
    Exiv2::BasicIo::AutoPtr io(new descriptor_io(fd, size));
    const int type = Exiv2::ImageFactory::getType(*io);
    if (!photo_type(type)) {
        return std::nullopt;
    }
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
    if (image.get() == nullptr) {
        return std::nullopt;
    }
    image->readMetadata();
    return from_exif(image->exifData());
}

} // namespace

std::optional<local_date_time> read_capture_time(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    try {
        prepare_library();
        return read_from(fd, info.st_size);
    } catch (...) {
        // the library's errors on a damaged file, or no memory for what it asked
        return std::nullopt;
    }
}

std::optional<local_date_time> read_capture_time(const std::string& path) {
    const unique_fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.is_open()) {
        return std::nullopt;
    }
    return read_capture_time(fd.get());
}

} // namespace brimtag

#pragma GCC diagnostic pop
