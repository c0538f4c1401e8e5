// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/caption_file.h"

#include <map>
#include <string>

namespace brimtag {

class control;
class frm_Main;

// The fourteen controls whose captions the caption file may replace, by caption key.
class window_captions final : public caption_controls {
public:
    explicit window_captions(frm_Main& form);
    bool set_caption(const std::string& key, const std::string& caption) override;

private:
    std::map<std::string, control*> controls_;
};

} // namespace brimtag
