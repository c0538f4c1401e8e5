// SPDX-License-Identifier: GPL-3.0-or-later
// The program as main.cpp builds it, with the one difference that every copy is forced
// onto a weaker way than the target file system offers (BRIMTAG_FORCED_WAY: hidden_rename,
// hidden_link or in_place), so the fault tests can run each way end to end on any disk,
// as file systems without unnamed files (FAT, some network and FUSE file systems) take
// them.

#include "app/main_procedure.h"
#include "engine/copy_scope.h"
#include "platform/command_line.h"

#include <clocale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    brimtag::set_command_line_arguments(argc - 1, argv + 1);
    const brimtag::copy_scope forced(nullptr, nullptr, brimtag::copy_way::BRIMTAG_FORCED_WAY);
    return brimtag::Main();
}
