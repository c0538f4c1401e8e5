#include "ui/window_mode.h"

#include <cstdio>

namespace brimtag {

int run_window_mode() {
    std::puts("BrimTag: the window is not built yet.");
    return 0;
}

} // namespace brimtag
