// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The overlap of one copy run: before each entry's turn, the run offers the entries after
// it to the workers of prepared_copies (engine/prepared_copies.h); at the turn it hands
// the entry's prepared copy to the copy, when the source is still the file that was read
// and the folder still the one it was written in. At the end, the target folders are
// synced, so that the names given are on stable storage too.

#include "engine/copy_options.h"
#include "engine/prepared_copies.h"
#include "engine/run_turn.h"
#include "engine/taken_names.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace brimtag {

class overlap_run final : public run_turn {
public:
    // Workers and durability as the options of the run's start say.
    explicit overlap_run(const copy_options& options);
    ~overlap_run() override; // syncs the folders that received names, when durable

    // Offers the entries after `index`, up to `upper`, as far as there is room. Reads the
    // file list and the target folder as they stand now.
    void look_ahead(int index, int upper);

    // The turn of that entry, whose file test just found `source` as `info`: this run,
    // holding the entry's prepared copy when it still fits the source.
    run_turn& turn(int index, const std::string& source, const struct stat& info);

    std::optional<prepared_copy> take_prepared() override;
    std::unique_lock<std::mutex> giving_name() override;
    bool known_taken(const target_folder& folder, const std::string& name) override {
        ++attempts_;
        return known_.known_taken(folder, name);
    }
    void named(const target_folder& folder) override;
    bool out_of_space() override;
    void close_prepared(int fd) override;

private:
    const bool durable_;
    const std::int64_t started_ns_;
    const std::int64_t started_cpu_ns_;
    const int descriptors_; // taken from the process's share for runs, given back at the end
    overlap_stats* const report_to_;
    overlap_stats stats_;
    int workers_ = 0;
    // Declared first, so that it outlives every folder and copy of it below.
    std::unique_ptr<prepared_copies> pool_;
    std::shared_ptr<const overlap_folder> folder_; // where offers go now
    std::string unsupported_;                      // a folder without unnamed files
    int offered_upto_ = 0;
    int refill_ = 1; // the room that makes the run offer more
    std::vector<std::string> named_folders_;
    std::optional<prepared_copy> prepared_; // the turn's, until its copy takes it
    known_taken_names known_;               // the turn's names found taken ahead
    int attempts_ = 0;                      // the names the turn's search tried
};

} // namespace brimtag
