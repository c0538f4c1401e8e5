// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/copy_name_claimer.h"

#include "engine/copy_engine.h"

#include <cstdint>
#include <sys/types.h>

namespace brimtag {
namespace {

// Whether the folder of an attempt is the very folder a prepared copy was written in.
bool same_folder(const target_folder& at, const overlap_folder& folder) {
    dev_t device = 0;
    ino_t inode = 0;
    return at.path() == folder.path && at.identity(device, inode) && device == folder.device &&
           inode == folder.inode;
}

} // namespace

// A copy written ahead is taken over in the folder it was written in, once the run knows
// that folder to take the unnamed way.
bool copy_name_claimer::adopt(const target_folder& at, copy_way strongest) {
    if (!prepared_ || !same_folder(at, *prepared_->folder) ||
        !ways_.known_unnamed(prepared_->folder->device, prepared_->folder->inode, strongest)) {
        return false;
    }
    const auto size = static_cast<std::uint64_t>(prepared_->made.source.st_size);
    run_turn& turn = turn_;
    copy_.adopt_unnamed(prepared_->made.fd, at.path(), prepared_->made.file, prepared_->durable,
                        [&turn](int fd) { turn.close_prepared(fd); });
    if (prepared_->read_back) {
        copy_.read_back_already(std::move(prepared_->differs));
    }
    if (prepared_->made.acl_refused) {
        events_.acl_refused(at.path());
    }
    prepared_.reset();
    adopted_ = true;
    events_.bytes_done(0, size);
    events_.bytes_done(size, size);
    return true;
}

// A copy taken over tries each name by linking at once: the link that never replaces is
// the entry test.
bool copy_name_claimer::tests_names(const target_folder& at) {
    if (adopted_) {
        untested_ = copy_.prepared() && copy_.folder() == at.path();
    } else {
        untested_ = prepared_.has_value() && adopt(at, current_strongest_way());
    }
    return untested_;
}

std::optional<copy_failure> copy_name_claimer::claim(const target_folder& at,
                                                     const std::string& name,
                                                     const copy_options& options,
                                                     claim_result& result) {
    copy_way way = copy_way::unnamed_file;
    if (std::optional<copy_failure> failure =
            ways_.way_for(at, options.strongest_way, events_, way)) {
        return failure;
    }
    // The data is written once, into the first folder a free name turns up in; should that
    // name be taken before the copy can bear it, the same data waits for the next name.
    if (!copy_.prepared() || copy_.folder() != at.path() || copy_.way() != way) {
        if (!adopt(at, options.strongest_way)) {
            if (std::optional<copy_failure> failure = copy_.prepare(source_, at, options, way)) {
                return failure;
            }
        }
    }
    // A copy to be read back from the disk must be on it first, also without a durable run.
    if ((options.durable || options.verify) && !copy_.durable()) {
        if (std::optional<copy_failure> failure = copy_.make_durable()) {
            return failure;
        }
    }
    if (options.verify) {
        if (std::optional<copy_failure> failure = copy_.verify(source_)) {
            return failure;
        }
    }
    take_result taken = take_result::name_in_use;
    {
        const std::unique_lock<std::mutex> giving = turn_.giving_name();
        if (std::optional<copy_failure> failure = copy_.take_name(at, name, taken, !untested_)) {
            return failure;
        }
    }
    if (taken == take_result::taken) {
        turn_.named(at);
    }
    result = taken == take_result::taken ? claim_result::claimed : claim_result::name_in_use;
    return std::nullopt;
}

} // namespace brimtag
