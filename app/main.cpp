#include "app/main_procedure.h"
#include "platform/command_line.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, ""); // day and month names, separators: the user's locale
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    brimtag::set_command_line_arguments(std::move(arguments));
    return brimtag::Main();
}
