// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace brimtag {

// While it lives, a second start of the program without arguments brings the window to
// the front (platform/window_raise.h): the requests are taken in the event loop, and the
// action runs on the user-interface thread. A QCoreApplication must exist.
class raise_on_request {
public:
    raise_on_request(std::string base_name, std::function<void()> raise);
    ~raise_on_request();
    raise_on_request(const raise_on_request&) = delete;
    raise_on_request& operator=(const raise_on_request&) = delete;

private:
    struct listener;
    std::unique_ptr<listener> listener_;
};

// Brings a top-level window to the front: shown, no longer minimised, raised and active.
void bring_to_front(QWidget& window);

} // namespace brimtag
