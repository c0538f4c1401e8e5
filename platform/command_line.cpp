#include "platform/command_line.h"

namespace brimtag {
namespace {
std::vector<std::string>& stored_arguments() {
    static std::vector<std::string> arguments;
    return arguments;
}
} // namespace

void set_command_line_arguments(std::vector<std::string> arguments) {
    stored_arguments() = std::move(arguments);
}

const std::vector<std::string>& command_line_arguments() {
    return stored_arguments();
}

std::string command_line_text() {
    std::string text;
    const std::vector<std::string>& arguments = stored_arguments();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += arguments[i];
    }
    return text;
}

} // namespace brimtag
