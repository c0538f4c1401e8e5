// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Putting a folder's entries on stable storage: the names created in it survive a power
// cut once this has answered without an error.

#include <system_error>

namespace brimtag {

// fsync of the folder open as `fd`. A descriptor opened with O_PATH (as a held target
// folder is) cannot be synced itself: the folder is opened again through it for the sync.
// The system's answer where it refused.
std::error_code sync_folder(int fd);

} // namespace brimtag
