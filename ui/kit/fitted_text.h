// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A one-line text made of parts that give way in turn when the text is wider than its
// room: a summary, a counter or an outcome never gives way; a path or a base name gives up
// its middle; a remark after the summary is cut at its end. So a long folder name costs
// its middle, never the count of files copied or the counter of a name.

#include <QString>
#include <string>
#include <vector>

class QFontMetrics;

namespace brimtag {

struct text_part {
    enum class gives_way {
        never,     // shown whole whatever the room
        in_middle, // a path or a name: its start and end stay, its middle becomes "…"
        at_end,    // a remark: cut at its end, after every part that gives way in the middle
    };
    std::string text;
    gives_way way = gives_way::never;
};

using parted_text = std::vector<text_part>;

// The parts joined.
std::string whole_text(const parted_text& text);

// The text in parts: each place where one of the paths occurs gives way in the middle, the
// rest of the text as rest says. An empty path is passed over.
parted_text text_with_paths(const std::string& text, const std::vector<std::string>& paths,
                            text_part::gives_way rest = text_part::gives_way::never);

// The text as it fits room pixels in the font of metrics. The parts that give way in the
// middle shrink first, the widest first, down to a few characters each; then the remarks
// are cut from the last one back; only then do the paths shrink on, down to "…". The parts
// that never give way are shown whole even when they alone are wider than the room.
QString fitted_text(const parted_text& text, const QFontMetrics& metrics, int room);

// The width the text needs when every part that can give way has given all it can before
// its last resort: the paths at a few characters, the remarks gone.
int least_width(const parted_text& text, const QFontMetrics& metrics);

} // namespace brimtag
