// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_permissions.h"

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace brimtag {
namespace {

constexpr std::string_view access_acl = "system.posix_acl_access";
constexpr std::string_view user_prefix = "user.";

struct attribute_names {
    bool access_acl = false;
    bool user = false;
};

// One look at the names the source carries, so that a source with neither an ACL nor a
// user.* attribute (most files) costs no further call.
attribute_names names_of(int fd) {
    attribute_names names;
    std::vector<char> list(1024);
    ssize_t size = ::flistxattr(fd, list.data(), list.size());
    if (size < 0 && errno == ERANGE) {
        size = ::flistxattr(fd, nullptr, 0);
        if (size > 0) {
            list.resize(static_cast<std::size_t>(size));
            size = ::flistxattr(fd, list.data(), list.size());
        }
    }
    for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size);) {
        const std::string_view name(list.data() + at);
        names.access_acl = names.access_acl || name == access_acl;
        names.user = names.user || name.substr(0, user_prefix.size()) == user_prefix;
        at += name.size() + 1;
    }
    return names;
}

int only_user_attributes(const char* name, struct error_context*) {
    return std::string_view(name).substr(0, user_prefix.size()) == user_prefix ? 1 : 0;
}

// The rights of one kind of entry, as three permission bits; -1 when the ACL has none.
int permissions_of(acl_t acl, acl_tag_t wanted) {
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions = nullptr;
        if (acl_get_tag_type(entry, &tag) != 0 || tag != wanted ||
            acl_get_permset(entry, &permissions) != 0) {
            continue;
        }
        return (acl_get_perm(permissions, ACL_READ) == 1 ? 4 : 0) |
               (acl_get_perm(permissions, ACL_WRITE) == 1 ? 2 : 0) |
               (acl_get_perm(permissions, ACL_EXECUTE) == 1 ? 1 : 0);
    }
    return -1;
}

// The bits of a copy that cannot bear the ACL: the owner's and the others' as they are,
// the group's those of the owning group within the mask. With an ACL the group bits of
// the mode are the mask, which may grant a named user far more than the owning group.
mode_t narrowed_mode(acl_t acl, mode_t mode) {
    int group = permissions_of(acl, ACL_GROUP_OBJ);
    const int mask = permissions_of(acl, ACL_MASK);
    if (group < 0) {
        group = 0;
    }
    if (mask >= 0) {
        group &= mask;
    }
    return (mode & 0707) | (static_cast<mode_t>(group) << 3);
}

} // namespace

acl_outcome keep_acl_and_attributes(int source_fd, int target_fd, mode_t mode) {
    const attribute_names source = names_of(source_fd);
    acl_outcome outcome = acl_outcome::kept;
    if (source.access_acl) {
        if (acl_t acl = acl_get_fd(source_fd)) {
            if (acl_set_fd(target_fd, acl) != 0) {
                ::fchmod(target_fd, narrowed_mode(acl, mode));
                outcome = acl_outcome::narrowed;
            }
            acl_free(acl);
        }
    } else if (::fgetxattr(target_fd, access_acl.data(), nullptr, 0) >= 0 &&
               ::fremovexattr(target_fd, access_acl.data()) == 0) {
        // The copy was handed the folder's default ACL on creation; the source has none,
        // so neither has the copy, and its bits are the source's again. Asked first: the
        // removal answers success also where there was nothing to remove, and costs a
        // journal transaction either way.
        ::fchmod(target_fd, mode);
    }
    if (source.user) {
        attr_copy_fd("", source_fd, "", target_fd, only_user_attributes, nullptr);
    }
    return outcome;
}

} // namespace brimtag
