// The program as main.cpp builds it, with the one difference that every copy takes the
// hidden-name path of file systems without unnamed temporary files (FAT, some network and
// FUSE file systems), so the fault tests can run that path end to end on any disk.

#include "app/main_procedure.h"
#include "engine/copy_scope.h"
#include "platform/command_line.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    brimtag::set_command_line_arguments(std::move(arguments));
    const brimtag::copy_scope forced(nullptr, nullptr, brimtag::copy_way::hidden_name);
    return brimtag::Main();
}
