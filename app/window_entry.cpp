// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of the window library (app/window_library.h): the window branch of Main and
// the batch's result box. Everything else they use lives in the program that loads them.

#include "app/show_batch_result.h"
#include "app/window_library.h"
#include "ui/window_mode.h"

extern "C" {

__attribute__((visibility("default"))) int brimtag_window_run() {
    return brimtag::run_window_mode();
}

__attribute__((visibility("default"))) void
brimtag_window_show_result(const brimtag::batch_result* result) {
    brimtag::show_batch_result(*result);
}

} // extern "C"
