// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace brimtag {

// The window's side of the caption file: the control that a caption key names takes the
// caption. Returns false when setting it failed, which ends Load_Labels.
class caption_controls {
public:
    virtual ~caption_controls() = default;
    // key is one of the fourteen caption keys ("Copy", "Move", "Figure", "Number", "A",
    // "a", "DateTime", "Front_Text", "Rear_Text", "Normal", "ReadOnly", "Archive",
    // "System", "Hidden").
    virtual bool set_caption(const std::string& key, const std::string& caption) = 0;
};

// Replaces captions from the caption file's section for this executable.
void Load_Labels(caption_controls& controls);

} // namespace brimtag
