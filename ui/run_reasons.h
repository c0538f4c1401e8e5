// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Why the files of a run in the window were not copied. The error view keeps the run's
// lines exactly as they are; each line's reason goes beside it as the tooltip of that line
// and into the view's accessible description.
//
// Tooltips, not a second column or detail lines: the view is a small box at the top of
// the window whose lines are the run's error lines and nothing else (what is selected and
// copied from it stays those lines); pointing at a line shows its reason whole, however
// long its path, and a screen reader reads every line with its reason.

#include "engine/copy_observer.h"
#include "state/text_table.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QPlainTextEdit;

namespace brimtag {

class run_reasons : public copy_observer {
public:
    void file_not_copied(std::string_view source, const copy_failure& why, int error_line) override;

    // The reason for each non-empty line of the error list, in order ("" for a line
    // without one): a "can't Copy [" line takes its file's reason, and the
    // "ERROR can't FileCopy" line before it the same one. Shown escaped.
    std::vector<std::string> line_reasons(const text_table& error_list) const;

    // Why the run's files were not copied, for its summary: the one reason they share
    // ("Permission denied"), or the most common one with its count and how many others
    // there are ("Permission denied (3 files) and 1 other reason"). Empty when every file
    // was copied.
    std::string summed_up() const;

private:
    struct failure {
        int error_line; // the index of the file's last line in the error list (0: none)
        std::string reason;
        copy_failure why;
    };
    std::vector<failure> failures_;
};

// Puts the reasons on the view's lines (one per line of its text, "" for none): the
// tooltip of the line under the pointer, and the accessible description. As the view's
// text cursor moves from line to line, reached tells the line's reason ("" for a line
// without one), so the keyboard reaches the reasons as well as the pointer.
void show_line_reasons(QPlainTextEdit& view, const std::vector<std::string>& reasons,
                       std::function<void(const std::string&)> reached = {});

// For lines that carry their own reason (the undo's report: "kept '<path>': changed since
// the copy"): the line under the pointer shows whole as its tooltip, and the line the text
// cursor reaches is told whole to reached, however narrow the view.
void show_lines_whole(QPlainTextEdit& view, std::function<void(const std::string&)> reached);

} // namespace brimtag
