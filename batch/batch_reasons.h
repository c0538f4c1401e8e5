// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a batch run did not copy, and why, on standard error in the manner of GNU tools:
// one line a file, as it happens, and a summary at the end. Standard output keeps the
// result lines alone, so scripts that read them read what they always did.

#include "batch/copies_per_folder.h"
#include "engine/copy_observer.h"

#include <string>

namespace brimtag {

class batch_reasons : public copy_observer {
public:
    // "brimtag: cannot copy '<path>': <reason>"
    void file_not_copied(std::string_view source, const copy_failure& why, int error_line) override;
    // Counted by the folder it went into (copies_per_folder.h).
    void copy_named(const named_copy& copy) override;
    // "brimtag: cannot sync the folder '<path>': <reason>; after a power cut its newest names
    // may be missing"
    void folder_not_synced(const std::string& folder, const std::error_code& error) override;

    // "brimtag: 12 copied into '<folder>', 3 not copied" ("12 copied and verified" when
    // each copy was read back); nothing when no file was named. When the folder's path led
    // to another folder during the run: "brimtag: 2000 copied, 0 not copied: 387 into
    // '<folder moved away>', 1613 into '<the folder there now>'".
    void print_summary(const std::string& folder, bool verified = false) const;

    // Why the run has no target folder, when an argument named one that cannot be used
    // ("the target folder 'nowhere' does not exist"): said instead of "no target folder
    // is chosen".
    void set_no_target_reason(std::string reason) { no_target_reason_ = std::move(reason); }

private:
    std::string no_target_reason_;
    copies_per_folder folders_;
    int copied_ = 0;
    int not_copied_ = 0;
};

} // namespace brimtag
