// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_procedure.h"
#include "platform/command_line.h"
#include "platform/standard_output.h"

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, ""); // day and month names, separators: the user's locale
    brimtag::set_command_line_arguments(argc - 1, argv + 1);
    return brimtag::finish_standard_output(brimtag::Main());
}
