#include "app/main/existence_tests.h"

#include <cerrno>
#include <sys/stat.h>

namespace brimtag {
namespace {

// The file type of whatever the path leads to, 0 when it leads nowhere, nothing when the
// system could not tell.
std::optional<mode_t> file_type(const std::string& path) {
    if (path.empty()) {
        return mode_t{0};
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        return static_cast<mode_t>(info.st_mode & S_IFMT);
    }
    switch (errno) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EACCES:
        return mode_t{0};
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<bool> is_existing_file(const std::string& path) {
    const std::optional<mode_t> type = file_type(path);
    if (!type) {
        return std::nullopt;
    }
    return *type == S_IFREG;
}

std::optional<bool> is_existing_folder(const std::string& path) {
    const std::optional<mode_t> type = file_type(path);
    if (!type) {
        return std::nullopt;
    }
    return *type == S_IFDIR;
}

} // namespace brimtag
