// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a copy run is to the copy of one of its entries, at that entry's turn: it may hand
// over a copy of the entry written ahead, and it hears what becomes of the copy. The
// overlap run (engine/overlap_run.h) is one; a copy made on its own has the lone turn.

#include "engine/prepared_copies.h"
#include "engine/target_folder.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace brimtag {

class run_turn {
public:
    run_turn() = default;
    virtual ~run_turn() = default;
    run_turn(const run_turn&) = delete;
    run_turn& operator=(const run_turn&) = delete;

    // The copy of this entry that a worker wrote ahead, handed over once; nothing when there
    // is none. The copy takes it over when the folder of the first free name is the one it
    // was written in, on the unnamed way, and writes the data itself otherwise.
    virtual std::optional<prepared_copy> take_prepared() = 0;
    // Held while the copy takes its name and the observers hear of it: a run whose flushes
    // make names durable on other threads keeps them from doing so meanwhile, so that what
    // records the names (engine/durable_names.h) holds every name a flush commits. Empty
    // where nothing else makes names durable.
    virtual std::unique_lock<std::mutex> giving_name() { return {}; }
    // Whether the name, about to be tried in that folder, is known to be taken: one that
    // was there when the run looked ahead, with nothing freed in the folder since
    // (engine/taken_names.h). Never true for a name that may be free.
    virtual bool known_taken(const target_folder& /*folder*/, const std::string& /*name*/) {
        return false;
    }
    // The copy has received its name in that folder.
    virtual void named(const target_folder& folder) = 0;
    // The copy failed for want of space: true when the run freed space that files written
    // ahead held, and the copy then gets the chance it would have had one by one.
    virtual bool out_of_space() = 0;
    // A prepared file the copy is done with, whether it bears its name or was never taken
    // over: the run closes it, off the thread that takes the names.
    virtual void close_prepared(int fd) = 0;
};

// The turn of a copy made on its own, outside a run: nothing is written ahead and no space
// can be freed. When durable, the copy is on stable storage with its name when the call
// returns: the folder is synced once the name is given, and a failure is told.
class lone_turn final : public run_turn {
public:
    // The source text must outlive this object.
    lone_turn(std::string_view source, bool durable) : source_(source), durable_(durable) {}

    std::optional<prepared_copy> take_prepared() override { return std::nullopt; }
    void named(const target_folder& folder) override;
    bool out_of_space() override { return false; }
    void close_prepared(int fd) override;

private:
    std::string_view source_;
    bool durable_;
};

} // namespace brimtag
