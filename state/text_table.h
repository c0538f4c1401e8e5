// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace brimtag {

// A list of texts with a fixed lowest index, as the program state keeps them: the
// letter tables run from 1 to 26, the histories and the two run lists from 0. An element
// that was never set reads as an empty text. A table that was never built does not exist
// (exists() is false) and has no elements.
class text_table {
public:
    text_table() = default;

    // A table with the indices lower to upper, all empty.
    text_table(int lower, int upper);

    bool exists() const { return exists_; }
    int lower() const { return lower_; }
    int upper() const { return lower_ + static_cast<int>(items_.size()) - 1; }
    int count() const { return static_cast<int>(items_.size()); }
    bool has(int index) const { return exists_ && index >= lower_ && index <= upper(); }

    // Precondition: has(index). Callers that read indices they did not check themselves
    // (the copy run after a nested handler replaced the list) test has() first.
    const std::string& operator[](int index) const { return items_[slot(index)]; }
    std::string& operator[](int index) { return items_[slot(index)]; }

    // The reset of the run lists: one empty element, index 0.
    void reset_to_one_empty();

    // Grows the table by one element at its end and stores the text there.
    void append(std::string text);

    // Room for count more elements at the end, so that a table grown by append to a length
    // known beforehand is built in one piece, never moved to a larger one on the way.
    void reserve_more(std::size_t count);

private:
    std::size_t slot(int index) const { return static_cast<std::size_t>(index - lower_); }

    bool exists_ = false;
    int lower_ = 0;
    std::vector<std::string> items_;
};

} // namespace brimtag
